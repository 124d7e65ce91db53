// The KJV's word tag file: its lines read and written, long verses over several lines,
// and the lines it refuses.
#include "text/word_tags.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

const VerseTags kJohn316 = {
    {43, 3, 16},
    {{{0, 3}, {{'G', 1063}}}, {{11, 5}, {{'G', 25}}}, {{45, 13}, {{'G', 3439}, {'G', 1}}}},
    {{20, 4}},
    {{0, 140}}};

TEST(WordTags, LinesReadBackAsWritten) {
  const std::vector<std::string> lines = WordTagLines(kJohn316);
  EXPECT_EQ(lines, (std::vector<std::string>{"JOH 3:16 S 0+3=G1063 11+5=G25 45+13=G3439,G1",
                                             "JOH 3:16 A 20+4", "JOH 3:16 J 0+140"}));
  const VerseTags genesis = {{1, 1, 1}, {{{7, 9}, {{'H', 7225}}}}, {}, {}};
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
  EXPECT_TRUE(WordTagLines({{1, 1, 2}, {}, {}, {}}).empty());
}

TEST(WordTags, AVerseWithManyTagsTakesSeveralShortLines) {
  VerseTags v{{19, 119, 176}, {}, {}, {}};
  for (uint32_t i = 0; i < 60; ++i)
    v.numbered.push_back({{i * 10, 5}, {{'H', 1000 + static_cast<int>(i)}}});
  const std::vector<std::string> lines = WordTagLines(v);
  ASSERT_GT(lines.size(), 1u);
  std::string text;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), kMaxTagLine);
    EXPECT_EQ(l.rfind("PSA 119:176 S ", 0), 0u) << l;
    text += l + "\n";
  }
  std::vector<VerseTags> back;
  std::string error;
  ASSERT_TRUE(ParseWordTags(text, back, error)) << error;
  EXPECT_EQ(back, std::vector<VerseTags>{v});
}

struct BadTags {
  const char* name;
  std::string text;
  int line = 2;  // the line refused
};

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

}  // namespace
