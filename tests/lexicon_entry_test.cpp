// The lexicon entry as the pager shows it: the fields in the screen's code page, the
// Greek and Hebrew words left out, long texts wrapped within a row, empty fields
// without their heading; and the entry's document id.
#include "reader/lexicon_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(LexiconEntryText, TheFieldsInTheCodePageWithoutTheOriginalScript) {
  LexiconEntry entry;
  entry.number = {'G', 25};
  entry.word = "\xE1\xBC\x80\xCE\xB3\xCE\xB1\xCF\x80\xCE\xAC\xCF\x89";  // ἀγαπάω
  entry.transliteration = "agap\xC3\xA1\xC5\x8D";                       // agapáō
  entry.pronunciation = "ag-ap-ah'-o";
  // "from ἄγαν ágan (much)": the Greek word goes, its transliteration stays; the alpha
  // alone has a code page glyph, but is Greek too.
  entry.definition =
      "perhaps from \xE1\xBC\x84\xCE\xB3\xCE\xB1\xCE\xBD \xC3\xA1gan (much) or "
      "\xCE\xB1 to love";
  entry.renderings = "love 51, loved 29";
  const std::vector<std::string> lines = Lines(LexiconEntryText(entry));
  ASSERT_GE(lines.size(), 8u);
  // Every line has its marker column; a blank one a no-break space, so it stays a line.
  for (const std::string& line : lines) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line[0], ' ');
    EXPECT_LE(line.size(), 80u) << line;
  }
  const std::string head = lines[0].substr(1);
  EXPECT_EQ(head.rfind("Strong's G25 (Greek)   agap\xA0", 0), 0u) << head;
  EXPECT_NE(head.find("[ag-ap-ah'-o]"), std::string::npos) << head;
  EXPECT_EQ(lines[1], " \xFF");
  EXPECT_EQ(lines[2], " Definition:");
  EXPECT_EQ(lines[3], "    perhaps from \xA0gan (much) or to love");
  EXPECT_EQ(lines[5], " In the King James Version:");
  EXPECT_EQ(lines[6], "    love 51, loved 29");
  EXPECT_EQ(lines.back(), " F finds every verse where a word stands for G25.");
}

TEST(LexiconEntryText, LongTextsWrapAndEmptyFieldsGo) {
  LexiconEntry entry;
  entry.number = {'H', 7225};
  std::string definition;
  for (int i = 0; i < 40; ++i) definition += "beginning ";
  entry.definition = definition + "end";
  const std::vector<std::string> lines = Lines(LexiconEntryText(entry));
  EXPECT_EQ(lines[0], " Strong's H7225 (Hebrew)");
  std::string joined;
  size_t definitionLines = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u);
    EXPECT_EQ(line.find("In the King James Version"), std::string::npos);
    if (line.rfind("    ", 0) == 0) {
      ++definitionLines;
      joined += (joined.empty() ? "" : " ") + line.substr(4);
    }
  }
  EXPECT_GE(definitionLines, 5u);
  EXPECT_EQ(joined, entry.definition);
}

TEST(LexiconEntryId, ReadsBackAsTheNumber) {
  EXPECT_EQ(LexiconEntryId({'G', 25}), "LEX G25");
  EXPECT_EQ(LexiconEntryOfId("LEX G25"), (StrongsNumber{'G', 25}));
  EXPECT_EQ(LexiconEntryOfId("LEX h07225"), (StrongsNumber{'H', 7225}));
  EXPECT_EQ(LexiconEntryOfId("KJV 43"), std::nullopt);
  EXPECT_EQ(LexiconEntryOfId("LEX G0"), std::nullopt);
}

}  // namespace
