// The KJV's word tag file: its lines read and written, long verses over several lines,
// and the lines it refuses.
#include "text/word_tags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/data_dir.h"

namespace {

// Holds the word tag code to its own round trip: VerseTags values are written with WordTagLines,
// read back with ParseWordTags and compared whole. The look-up tests take that whole reading as
// the measure: ManyVerses builds the verses, TagFileOf makes them a text, and the two helpers
// after it require LookUpVerseTags to agree with FindVerseTags, over memory first and then over a
// file on disk. VersesWithNumber is checked on short texts with known answers and on one long text
// whose answers are gathered from the ManyVerses data.
const VerseTags kJohn316 = {
    {43, 3, 16},
    {{{0, 3}, {{'G', 1063}}}, {{11, 5}, {{'G', 25}}}, {{45, 13}, {{'G', 3439}, {'G', 1}}}},
    {{20, 4}},
    {{0, 140}}};

TEST(WordTags, LinesReadBackAsWritten) {
  const std::vector<std::string> lines = WordTagLines(kJohn316);
  // An item is an offset and a length joined by a plus sign, so {11, 5} with G 25 becomes
  // 11+5=G25, and a second number for the same words follows a comma. The three lists go out on
  // lines of their own, in the order S, A, J.
  EXPECT_EQ(lines, (std::vector<std::string>{"JOH 3:16 S 0+3=G1063 11+5=G25 45+13=G3439,G1",
                                             "JOH 3:16 A 20+4", "JOH 3:16 J 0+140"}));
  const VerseTags genesis = {{1, 1, 1}, {{{7, 9}, {{'H', 7225}}}}, {}, {}};
  // The comment, the blank line and the CR LF line ends must leave no trace in the verses read
  // back.
  std::string text = "; a comment\r\n\r\n";
  for (const VerseTags& v : {genesis, kJohn316})
    for (const std::string& l : WordTagLines(v)) text += l + "\r\n";
  std::vector<VerseTags> back;
  std::string error;
  ASSERT_TRUE(ParseWordTags(text, back, error)) << error;
  EXPECT_EQ(back, (std::vector<VerseTags>{genesis, kJohn316}));
  ASSERT_NE(FindVerseTags(back, {43, 3, 16}), nullptr);
  EXPECT_EQ(*FindVerseTags(back, {43, 3, 16}), kJohn316);
  EXPECT_EQ(FindVerseTags(back, {43, 3, 17}), nullptr);
  // A verse whose three lists are empty gives no line at all, so a file cannot hold it.
  EXPECT_TRUE(WordTagLines({{1, 1, 2}, {}, {}, {}}).empty());
}

TEST(WordTags, AVerseWithManyTagsTakesSeveralShortLines) {
  VerseTags v{{19, 119, 176}, {}, {}, {}};
  // Offsets 10 apart with a length of 5 keep the items in order and clear of each other, as the
  // parser demands.
  for (uint32_t i = 0; i < 60; ++i)
    v.numbered.push_back({{i * 10, 5}, {{'H', 1000 + static_cast<int>(i)}}});
  const std::vector<std::string> lines = WordTagLines(v);
  ASSERT_GT(lines.size(), 1u);
  std::string text;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), kMaxTagLine);
    // Searching backwards from position 0 can match only at the start, so every line, not just the
    // first, must repeat the reference and the kind.
    EXPECT_EQ(l.rfind("PSA 119:176 S ", 0), 0u) << l;
    text += l + "\n";
  }
  std::vector<VerseTags> back;
  std::string error;
  ASSERT_TRUE(ParseWordTags(text, back, error)) << error;
  // The several lines must merge into one verse again, not one entry a line.
  EXPECT_EQ(back, std::vector<VerseTags>{v});
}

struct BadTags {
  const char* name;
  std::string text;
  int line = 2;  // the line refused
};

// GoogleTest finds this overload through the argument's namespace and shows the case by its name
// in its messages.
void PrintTo(const BadTags& c, std::ostream* os) {
  *os << c.name;
}

class WordTagsRefusal : public testing::TestWithParam<BadTags> {};

TEST_P(WordTagsRefusal, NamesTheLine) {
  std::vector<VerseTags> verses;
  std::string error;
  EXPECT_FALSE(ParseWordTags("GEN 1:1 S 7+9=H7225\n" + GetParam().text + "\n", verses, error));
  EXPECT_EQ(error.rfind("line " + std::to_string(GetParam().line) + ": ", 0), 0u) << error;
}

// In the overlapping case 0+5 covers offsets 0 to 4, so 3+2 begins inside it. The names become
// part of the test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordTagsRefusal,
    testing::Values(BadTags{"noItems", "GEN 1:2 S"}, BadTags{"unknownBook", "XYZ 1:2 A 0+3"},
                    BadTags{"unknownKind", "GEN 1:2 X 0+3"}, BadTags{"noNumbers", "GEN 1:2 S 0+3"},
                    BadTags{"badNumber", "GEN 1:2 S 0+3=Q7"},
                    BadTags{"emptyNumber", "GEN 1:2 S 0+3=H1,"},
                    BadTags{"zeroLength", "GEN 1:2 A 4+0"}, BadTags{"noLength", "GEN 1:2 A 4"},
                    BadTags{"overlapping", "GEN 1:2 A 0+5 3+2"},
                    BadTags{"outOfOrderItems", "GEN 1:2 J 9+2 0+3"},
                    BadTags{"linesOfAVerseApart", "GEN 1:2 A 0+3\nEXO 1:1 A 0+3\nGEN 1:2 J 0+3", 4},
                    BadTags{"earlierVerse", "EXO 1:1 A 0+3\nGEN 1:2 A 0+3", 3},
                    BadTags{"noVerse", "GEN 1 A 0+3"}),
    [](const testing::TestParamInfo<BadTags>& p) { return std::string(p.param.name); });

// A tag file of many verses, over many blocks of the disk: each verse of Genesis 1 to 30
// with a few numbered words, some with added words or words of Christ, one verse of many
// lines, and comments between them.
std::vector<VerseTags> ManyVerses() {
  std::vector<VerseTags> verses;
  // The step of 1 to 3 leaves gaps for look-ups that must find nothing: chapter 1 gets verses 1,
  // 4, 7 and so on to 19, chapter 2 gets 1, 2, 4, 5, 7. Chapter 12 runs 1, 3, 4, so the long verse
  // 12:4 is really made; another step could lose it without notice.
  for (int c = 1; c <= 30; ++c)
    for (int v = 1; v <= 20; v += 1 + (c + v) % 3) {
      VerseTags t{{1, c, v}, {}, {}, {}};
      // Gives 2 to 6 items of length 4, 7 apart. The last begins at 35 at most, so the long
      // verse's further items, from 100 on, still follow in order.
      for (uint32_t i = 0; i < static_cast<uint32_t>(2 + v % 5); ++i)
        t.numbered.push_back({{i * 7, 4}, {{'H', 1 + c * 100 + v + static_cast<int>(i)}}});
      if (v % 4 == 0) t.added.push_back({3, 2});
      if (c % 7 == 0) t.christ.push_back({0, 20});
      if (c == 12 && v == 4)
        for (uint32_t i = 0; i < 80; ++i) t.numbered.push_back({{100 + i * 6, 3}, {{'H', 25}}});
      verses.push_back(std::move(t));
    }
  return verses;
}

std::string TagFileOf(const std::vector<VerseTags>& verses) {
  std::string text = "; word tags\r\n\r\n";
  for (size_t i = 0; i < verses.size(); ++i) {
    for (const std::string& l : WordTagLines(verses[i])) text += l + "\r\n";
    if (i % 17 == 0) text += "; between verses\r\n";
  }
  return text;
}

// Looks every verse up, and the places around them that have no tags, and holds the
// answers to the whole file read at once.
void ExpectLookUpsAsParsed(TextPieces& pieces, const std::vector<VerseTags>& verses) {
  for (const VerseTags& v : verses) {
    const std::optional<VerseTags> found = LookUpVerseTags(pieces, v.place);
    ASSERT_TRUE(found.has_value()) << v.place.chapter << ":" << v.place.verse;
    EXPECT_EQ(*found, v);
    // A neighbour may have tags of its own, so only those that the parsed list lacks are expected
    // to be missing. For verse 1 the place before is verse 0.
    for (const VersePlace& near : {VersePlace{1, v.place.chapter, v.place.verse + 1},
                                   VersePlace{1, v.place.chapter, v.place.verse - 1}})
      if (FindVerseTags(verses, near) == nullptr) {
        EXPECT_FALSE(LookUpVerseTags(pieces, near).has_value())
            << near.chapter << ":" << near.verse;
      }
  }
  // One place before the first verse of the file and one after its last, where a search runs off
  // either end.
  EXPECT_FALSE(LookUpVerseTags(pieces, {1, 0, 1}).has_value());
  EXPECT_FALSE(LookUpVerseTags(pieces, {66, 22, 21}).has_value());
}

// The places of the verses' chapters looked up in Bible order, each from where the last
// look-up ended, as a page's rows are: the same answers as a search for each, verses
// without tags among them. Every place, and then every second or third, so that the
// verse after the last one looked up is not always the one wanted.
void ExpectInOrderLookUpsAsParsed(TextPieces& pieces, const std::vector<VerseTags>& verses) {
  // The places start over in each pass, so the position carried between look-ups must go back to 0
  // too. The stride changes only in odd chapters: 1, 2 or 3 verses by the pass, while even
  // chapters are walked verse by verse.
  for (int skip = 0; skip <= 2; ++skip) {
    uint64_t from = 0;
    // Chapters 0 and 31 and the verses from 21 to 25 lie outside the data, so the walk also
    // crosses places before, between and after the tagged verses.
    for (int chapter = 0; chapter <= verses.back().place.chapter + 1; ++chapter)
      for (int verse = 0; verse <= 25; verse += 1 + skip * (chapter % 2)) {
        const VersePlace place{1, chapter, verse};
        const VerseTags* expected = FindVerseTags(verses, place);
        const std::optional<VerseTags> found = LookUpVerseTags(pieces, place, from);
        // Ends the helper on a mismatch, since the comparison below reads through both results.
        ASSERT_EQ(found.has_value(), expected != nullptr) << chapter << ":" << verse;
        if (expected != nullptr) {
          EXPECT_EQ(*found, *expected);
        }
      }
  }
}

TEST(WordTagLookUp, FindsEachVerseAsTheWholeFileReads) {
  const std::vector<VerseTags> verses = ManyVerses();
  const std::string text = TagFileOf(verses);
  ASSERT_GT(text.size(), 20000u);  // several blocks
  std::vector<VerseTags> parsed;
  std::string error;
  ASSERT_TRUE(ParseWordTags(text, parsed, error)) << error;
  // From here on the built verses serve as the parsed ones, which the helpers rely on.
  ASSERT_EQ(parsed, verses);
  MemoryPieces memory(text);
  ExpectLookUpsAsParsed(memory, verses);
  ExpectInOrderLookUpsAsParsed(memory, verses);

  ScratchDir dir("tags");
  ASSERT_TRUE(WriteFile(dir / "sorvel.tag", text));
  // The tag file is opened by its bare name, so the scratch directory has to be the current one
  // while the block below runs.
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  {
    FilePieces file(kWordTagsFile);
    EXPECT_TRUE(file.IsOpen());
    ExpectLookUpsAsParsed(file, verses);
    ExpectInOrderLookUpsAsParsed(file, verses);
    // A directory or a missing file is an empty text.
    std::filesystem::create_directory(dir / "kjv");
    FilePieces directory("kjv");
    FilePieces missing("none.tag");
    EXPECT_FALSE(directory.IsOpen());
    EXPECT_FALSE(LookUpVerseTags(directory, {1, 1, 1}).has_value());
    EXPECT_FALSE(LookUpVerseTags(missing, {1, 1, 1}).has_value());
  }
  // A failed ASSERT inside the helpers leaves only the helper, so the old directory is still
  // restored for the tests that follow.
  std::filesystem::current_path(old);
}

TEST(WordTagLookUp, BrokenLinesOfTheVerseGiveNothing) {
  // The second line has a good item before the bad number Q7. The look-up must not hand out that
  // good half, yet the verses on either side stay readable, whereas ParseWordTags refuses a whole
  // text for one such line.
  MemoryPieces pieces("GEN 1:1 S 0+3=H1\r\nGEN 1:2 S 0+3=H1 9+2=Q7\r\nGEN 1:3 A 0+2\r\n");
  EXPECT_TRUE(LookUpVerseTags(pieces, {1, 1, 1}).has_value());
  EXPECT_FALSE(LookUpVerseTags(pieces, {1, 1, 2}).has_value());
  EXPECT_TRUE(LookUpVerseTags(pieces, {1, 1, 3}).has_value());
}

struct NumberCase {
  const char* name;
  const char* text;
  StrongsNumber number;
  std::vector<VersePlace> verses;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name;
}

class VersesWithNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(VersesWithNumberTest, FindsTheVersesOfTheNumber) {
  MemoryPieces pieces(GetParam().text);
  EXPECT_EQ(VersesWithNumber(pieces, GetParam().number), GetParam().verses);
}

// Numbers are compared by value: G0025 and g00025 are both G25, while G250, G125 and G2525 merely
// contain its digits and 25+5 is an offset. A verse is listed once however many of its words or
// lines carry the number, and a line with an unknown book code gives no verse.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersesWithNumberTest,
    testing::Values(
        NumberCase{"oneWord", "JOH 3:16 S 0+3=G1063 11+5=G25\r\n", {'G', 25}, {{43, 3, 16}}},
        NumberCase{"padded",
                   "JOH 3:16 S 11+5=G0025\r\nJOH 3:17 S 1+5=g00025\r\n",
                   {'G', 25},
                   {{43, 3, 16}, {43, 3, 17}}},
        NumberCase{"amongSeveral", "JOH 3:16 S 45+13=G3439,G25,G1\r\n", {'G', 25}, {{43, 3, 16}}},
        NumberCase{"longerNumbersAndOffsetsAreNot",
                   "JOH 3:16 S 25+5=G250 30+3=G125 40+2=G2525\r\nJOH 3:17 A 25+3\r\n",
                   {'G', 25},
                   {}},
        NumberCase{"otherLanguage", "GEN 1:1 S 0+3=H25\r\n", {'G', 25}, {}},
        NumberCase{"onceAVerseOverItsLines",
                   "ROM 8:28 S 0+3=G25 9+4=G25\r\nROM 8:28 S 99+4=G25\r\nROM 8:29 S 0+3=G25",
                   {'G', 25},
                   {{45, 8, 28}, {45, 8, 29}}},
        NumberCase{"commentsAreNoVerses", "; =G25\r\nXYZ 1:1 S 0+3=G25\r\n", {'G', 25}, {}},
        NumberCase{"hebrew", "GEN 1:1 S 7+9=H7225 17+3=H430\r\n", {'H', 7225}, {{1, 1, 1}}}),
    [](const testing::TestParamInfo<NumberCase>& p) { return std::string(p.param.name); });

TEST(VersesWithNumberPass, ReadsAFileOfManyPieces) {
  // Comments between the verses make the file several pieces of the pass long, so that
  // piece boundaries fall among the verses' lines.
  const std::vector<VerseTags> verses = ManyVerses();
  // With its semicolon and line end each comment takes 8003 bytes, so the 340 verses come to over
  // 2.7 million bytes, above the 2097152 required below.
  const std::string filler(8000, 'x');
  std::string text;
  for (const VerseTags& v : verses) {
    for (const std::string& l : WordTagLines(v)) text += l + "\r\n";
    text += ";" + filler + "\r\n";
  }
  ASSERT_GT(text.size(), size_t{2} << 20);
  MemoryPieces pieces(text);
  // H25 fills several lines of 12:4 alone, and H102 is only in 1:1, the first verse. H1207 is 1 +
  // 1200 + verse + item, so verse and item add up to 6: verses 3, 4 and 6 of chapter 12. H3011
  // likewise falls in 30:7, 30:9 and 30:10.
  for (const StrongsNumber number : {StrongsNumber{'H', 25}, StrongsNumber{'H', 1207},
                                     StrongsNumber{'H', 3011}, StrongsNumber{'H', 102}}) {
    std::vector<VersePlace> expected;
    for (const VerseTags& v : verses)
      for (const NumberedWords& w : v.numbered)
        if (w.numbers[0] == number && (expected.empty() || expected.back() != v.place))
          expected.push_back(v.place);
    // Without this, a number that no verse carries would pass by comparing two empty lists.
    EXPECT_FALSE(expected.empty()) << StrongsText(number);
    EXPECT_EQ(VersesWithNumber(pieces, number), expected) << StrongsText(number);
  }
}

}  // namespace
