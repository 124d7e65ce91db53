// The verse map of a translation: its lines read and written, and the lines it refuses.
#include "text/verse_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VerseMap, ReadsEveryKindOfLineAndWritesThemBack) {
  // Line ends are mixed on purpose: CRLF, a bare LF after ROM, and none after JOB. The comment and
  // the blank line yield no entry, so eight lines give six entries.
  const std::string text =
      "; where the text stands\r\n"
      "\r\n"
      "NUM 12:16 13:1\r\n"
      "NUM 13:33 13:33b\r\n"
      "JDG 14:18 14:18 14:19\r\n"
      "LUK 17:36 -\r\n"
      "ROM 16:26 ^\n"
      "JOB 40:5 39:30i";
  std::vector<MapEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseVerseMap(text, entries, error)) << error;
  // The book is a number, so NUM is 4. A target holds chapter, verse and part letter, 0 when there
  // is none: "13:33b" becomes {13, 33, 'b'}.
  const std::vector<MapEntry> expected = {
      {{4, 12, 16}, MapKind::kOther, {{13, 1, 0}}},
      {{4, 13, 33}, MapKind::kOther, {{13, 33, 'b'}}},
      {{7, 14, 18}, MapKind::kOther, {{14, 18, 0}, {14, 19, 0}}},
      {{42, 17, 36}, MapKind::kMissing, {}},
      {{45, 16, 26}, MapKind::kWithPrevious, {}},
      {{18, 40, 5}, MapKind::kOther, {{39, 30, 'i'}}},
  };
  EXPECT_EQ(entries, expected);
  std::vector<std::string> lines;
  for (const MapEntry& e : entries) lines.push_back(VerseMapLine(e));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"NUM 12:16 13:1", "NUM 13:33 13:33b", "JDG 14:18 14:18 14:19",
                                      "LUK 17:36 -", "ROM 16:26 ^", "JOB 40:5 39:30i"}));
  // Fatal on null, since the next line dereferences the result.
  ASSERT_NE(FindMapEntry(entries, {42, 17, 36}), nullptr);
  EXPECT_EQ(FindMapEntry(entries, {42, 17, 36})->kind, MapKind::kMissing);
  EXPECT_EQ(FindMapEntry(entries, {42, 17, 35}), nullptr);
  EXPECT_EQ(FindMapEntry(entries, {45, 17, 36}), nullptr);
}

struct BadLine {
  const char* name;
  std::string line;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine.
void PrintTo(const BadLine& c, std::ostream* os) {
  *os << c.name;
}

class VerseMapRefusal : public testing::TestWithParam<BadLine> {};

TEST_P(VerseMapRefusal, NamesTheLine) {
  std::vector<MapEntry> entries;
  std::string error;
  // A good line goes first, so the refusal must count lines to say 2. Searching backwards from
  // position 0 can match only at the start, which makes this a prefix check.
  EXPECT_FALSE(ParseVerseMap("LUK 17:36 -\r\n" + GetParam().line + "\r\n", entries, error));
  EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerseMapRefusal,
    testing::Values(BadLine{"noSource", "LUK 17:36"}, BadLine{"longCode", "LUKE 17:36 -"},
                    BadLine{"noSuchBook", "XYZ 17:36 -"}, BadLine{"noVerse", "LUK 17 17:35"},
                    BadLine{"zeroChapter", "LUK 0:1 1:1"},
                    BadLine{"partOnTheKjvVerse", "LUK 17:36a 17:36"},
                    BadLine{"twoPartLetters", "LUK 17:36 17:35ab"},
                    BadLine{"capitalPart", "LUK 17:36 17:35A"},
                    BadLine{"moreAfterMissing", "LUK 17:36 - 17:35"},
                    BadLine{"hugeNumber", "LUK 17:36 17:123456"}),
    [](const testing::TestParamInfo<BadLine>& p) { return std::string(p.param.name); });

}  // namespace
