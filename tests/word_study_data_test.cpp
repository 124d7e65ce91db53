// Checks the built word tags and lexicon (SORVEL_BUILD_DIR/data/sorvel.tag, sorvel.lex)
// against the KJV book files they belong to: every tagged piece is whole words of its
// verse, known words carry their numbers, and a lexicon entry's renderings are what a
// count over the tags gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/built_data.h"
#include "text/lexicon.h"
#include "text/number_index.h"
#include "text/reference.h"
#include "text/word_tags.h"

namespace {

struct WordStudy {
  std::vector<VerseTags> tags;
  std::string lexicon;
  std::map<int, BookVerses> books;
};

const WordStudy& Data() {
  static const WordStudy data = [] {
    WordStudy d;
    std::string error;
    EXPECT_TRUE(ParseWordTags(WholeFile(BuiltData() / "sorvel.tag"), d.tags, error)) << error;
    d.lexicon = WholeFile(BuiltData() / "sorvel.lex");
    for (int b = 1; b <= 66; ++b)
      d.books[b] = ReadBuiltBook("kjv", std::string(ReferenceBookCode(b)));
    return d;
  }();
  return data;
}

std::string Ref(const VersePlace& p) {
  return std::string(ReferenceBookCode(p.book)) + " " + std::to_string(p.chapter) + ":" +
         std::to_string(p.verse);
}

const std::string& VerseText(const VersePlace& p) {
  return Data().books.at(p.book).text.at(Ref(p));
}

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// True when text[at] would carry a word on: a letter, or an apostrophe or hyphen before one
// ("LORD's", "Beth-el"; not the plural's "sons' wives").
bool GoesOn(const std::string& text, size_t at) {
  if (at >= text.size()) return false;
  if (IsLetter(text[at])) return true;
  return (text[at] == '\'' || text[at] == '-') && at + 1 < text.size() && IsLetter(text[at + 1]);
}

TEST(WordStudyData, EveryTaggedPieceIsWholeWordsOfItsVerse) {
  ASSERT_FALSE(Data().tags.empty());
  for (const VerseTags& v : Data().tags) {
    ASSERT_TRUE(Data().books.at(v.place.book).text.count(Ref(v.place))) << Ref(v.place);
    const std::string& text = VerseText(v.place);
    std::vector<TextPiece> pieces = v.added;
    pieces.insert(pieces.end(), v.christ.begin(), v.christ.end());
    for (const NumberedWords& w : v.numbered) pieces.push_back(w.piece);
    for (const TextPiece& p : pieces) {
      ASSERT_LE(p.start + p.length, text.size()) << Ref(v.place);
      EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(text[p.start])) &&
                  std::isalpha(static_cast<unsigned char>(text[p.start + p.length - 1])))
          << Ref(v.place) << ": " << text.substr(p.start, p.length);
      const size_t b = p.start;  // nothing before it that carries a word on to it
      EXPECT_TRUE(b == 0 ||
                  (!IsLetter(text[b - 1]) && !((text[b - 1] == '\'' || text[b - 1] == '-') &&
                                               b >= 2 && IsLetter(text[b - 2]))))
          << Ref(v.place);
      EXPECT_FALSE(GoesOn(text, p.start + p.length)) << Ref(v.place);
    }
  }
}

struct Tagged {
  VersePlace place;
  std::string words;
  std::string number;  // "" for an added word, "J" for the words of Christ
};

void PrintTo(const Tagged& t, std::ostream* os) {
  *os << Ref(t.place) << " " << t.words;
}

class WordStudyPlaces : public testing::TestWithParam<Tagged> {};

TEST_P(WordStudyPlaces, CarryTheirTags) {
  const Tagged& t = GetParam();
  const VerseTags* v = FindVerseTags(Data().tags, t.place);
  ASSERT_NE(v, nullptr);
  const std::string& text = VerseText(t.place);
  std::vector<std::string> found;
  if (t.number.empty()) {
    for (const TextPiece& p : v->added) found.push_back(text.substr(p.start, p.length));
  } else if (t.number == "J") {
    for (const TextPiece& p : v->christ) found.push_back(text.substr(p.start, p.length));
  } else {
    for (const NumberedWords& w : v->numbered)
      for (StrongsNumber n : w.numbers)
        if (StrongsText(n) == t.number) found.push_back(text.substr(w.piece.start, w.piece.length));
  }
  EXPECT_NE(std::find(found.begin(), found.end(), t.words), found.end()) << text;
}

INSTANTIATE_TEST_SUITE_P(Known, WordStudyPlaces,
                         testing::Values(Tagged{{1, 1, 1}, "beginning", "H7225"},
                                         Tagged{{43, 3, 16}, "loved", "G25"},
                                         Tagged{{43, 3, 16}, "only begotten", "G3439"},
                                         // The edition's stray marker stands before this word.
                                         Tagged{{2, 6, 3}, "JEHOVAH", "H3068"},
                                         Tagged{{2, 6, 3}, "the name of", ""},
                                         Tagged{{1, 1, 2}, "was", ""},
                                         // A compound the edition writes as two words.
                                         Tagged{{40, 26, 53}, "cannot", "G1410"},
                                         Tagged{{40, 26, 53}, "cannot", "G3756"}));

// "John 11:35 Jesus wept": the evangelist's words, not Christ's; "I am the way" is his.
TEST(WordStudyData, TheWordsOfChristAreHisOnly) {
  EXPECT_EQ(FindVerseTags(Data().tags, {43, 11, 35})->christ.size(), 0u);
  const VerseTags* v = FindVerseTags(Data().tags, {43, 14, 6});
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->christ.size(), 1u);
  EXPECT_EQ(VerseText({43, 14, 6}).substr(v->christ[0].start, v->christ[0].length).substr(0, 12),
            "I am the way");
}

// The renderings line of an entry against a count of the tagged pieces of the book files.
TEST(WordStudyData, RenderingsAreACountOverTheTags) {
  for (const char* asked : {"G25", "G0026", "H07225", "h3068"}) {
    const StrongsNumber number = *ParseStrongsNumber(asked);
    std::map<std::string, int> counted;  // lower-cased piece to count
    for (const VerseTags& v : Data().tags)
      for (const NumberedWords& w : v.numbered)
        if (std::find(w.numbers.begin(), w.numbers.end(), number) != w.numbers.end()) {
          std::string piece = VerseText(v.place).substr(w.piece.start, w.piece.length);
          for (char& c : piece) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          ++counted[piece];
        }
    const std::optional<LexiconEntry> entry = FindLexiconEntry(Data().lexicon, number);
    ASSERT_TRUE(entry) << asked;
    std::map<std::string, int> listed;
    std::string line = entry->renderings;
    int previous = 1 << 30;
    while (!line.empty()) {
      const size_t comma = line.find(", ");
      const std::string item = line.substr(0, comma);
      line = comma == std::string::npos ? "" : line.substr(comma + 2);
      const size_t blank = item.rfind(' ');
      std::string form = item.substr(0, blank);
      const int n = std::stoi(item.substr(blank + 1));
      EXPECT_LE(n, previous) << asked << ": the most first";
      previous = n;
      for (char& c : form) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      listed[form] += n;
    }
    EXPECT_EQ(listed, counted) << asked;
  }
}

TEST(WordStudyData, TheLexiconHasBothDictionariesInOrder) {
  std::vector<LexiconEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseLexicon(Data().lexicon, entries, error)) << error;
  size_t greek = 0, hebrew = 0;
  for (const LexiconEntry& e : entries) (e.number.language == 'G' ? greek : hebrew)++;
  EXPECT_GT(greek, 5000u);
  EXPECT_GT(hebrew, 8000u);
  const std::optional<LexiconEntry> e = FindLexiconEntry(Data().lexicon, {'H', 7225});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->transliteration, "r\xC3\xAA'sh\xC3\xAEyth");
  EXPECT_EQ(e->pronunciation, "ray-sheeth'");
  EXPECT_EQ(e->definition.substr(0, 40), "From the same as H7218; the first, in pl");
  EXPECT_EQ(e->renderings.substr(0, 14), "beginning 18, ");
}

// The lookups of the program, which read a few pieces of the files, against the files
// read whole: a verse's tags, a number's verses (by a pass and by the index), an entry.
TEST(WordStudyData, LookUpsAnswerAsTheWholeFiles) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(BuiltData());
  FilePieces tags(kWordTagsFile);
  FilePieces lexicon(kLexiconFile);
  FilePieces numbers(kNumberIndexFile);
  std::filesystem::current_path(old);
  ASSERT_TRUE(tags.IsOpen() && lexicon.IsOpen() && numbers.IsOpen());
  for (size_t i = 0; i < Data().tags.size(); i += 97) {
    const VerseTags& v = Data().tags[i];
    EXPECT_EQ(LookUpVerseTags(tags, v.place), v) << Ref(v.place);
  }
  EXPECT_EQ(LookUpVerseTags(tags, {1, 50, 27}), std::nullopt);  // Genesis 50 has 26 verses
  for (const char* asked : {"G25", "H7225", "G3439", "H1"}) {
    const StrongsNumber number = *ParseStrongsNumber(asked);
    std::vector<VersePlace> expected;
    for (const VerseTags& v : Data().tags)
      for (const NumberedWords& w : v.numbered)
        if (std::find(w.numbers.begin(), w.numbers.end(), number) != w.numbers.end() &&
            (expected.empty() || expected.back() != v.place))
          expected.push_back(v.place);
    EXPECT_FALSE(expected.empty()) << asked;
    EXPECT_EQ(VersesWithNumber(tags, number), expected) << asked;
    EXPECT_EQ(IndexedVersesWithNumber(numbers, tags.Size(), number), expected) << asked;
    EXPECT_EQ(LookUpLexiconEntry(lexicon, number), FindLexiconEntry(Data().lexicon, number))
        << asked;
  }
}

}  // namespace
