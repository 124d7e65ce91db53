// The words of a verse as the data builder compares them.
#include "data/builder/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Folded(const std::string& text) {
  std::vector<std::string> out;
  for (const TextWord& w : SplitWords(text)) out.push_back(w.folded);
  return out;
}

TEST(SplitWords, FoldsCaseAndJoinsAcrossHyphensAndApostrophes) {
  EXPECT_EQ(Folded("In the LORD's house, at Beth-el; the brethren' -- 12 men."),
            (std::vector<std::string>{"in", "the", "lord's", "house", "at", "bethel", "the",
                                      "brethren", "men"}));
  // The curly apostrophe reads as the straight one.
  EXPECT_EQ(Folded("LORD\xE2\x80\x99s"), (std::vector<std::string>{"lord's"}));
  EXPECT_EQ(Folded("\xC3\x86neas and C\xC3\xA6sar"),
            (std::vector<std::string>{"aeneas", "and", "caesar"}));
  // Spanish letters are letters, and their capitals fold.
  EXPECT_EQ(Folded("\xC2\xBF"
                   "C\xC3\x93MO, Se\xC3\xB1or?"),
            (std::vector<std::string>{"c\xC3\xB3mo", "se\xC3\xB1or"}));
}

TEST(SplitWords, GivesWhereEachWordStands) {
  const std::string text =
      "\xE2\x80\x9C"
      "Beth-el,\xE2\x80\x9D he said";
  const std::vector<TextWord> words = SplitWords(text);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(text.substr(words[0].begin, words[0].end - words[0].begin), "Beth-el");
  EXPECT_EQ(text.substr(words[2].begin, words[2].end - words[2].begin), "said");
}

}  // namespace
