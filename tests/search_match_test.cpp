// The search's matcher on the lines a verse is shown in: the bytes it marks for each
// kind of search word, as a table of cases written with the marks in brackets.
#include "navigation/search_match.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "find_fixture.h"
#include "navigation/book_picker.h"

namespace {

struct MarkCase {
  const char* search;
  std::vector<std::string> lines;   // one verse as a document shows it
  std::vector<std::string> marked;  // the same with "[" and "]" around each span
};

// The lines with brackets around the spans.
std::vector<std::string> Bracketed(const std::vector<std::string>& lines,
                                   const std::vector<MarkedSpan>& spans) {
  std::vector<std::string> out = lines;
  // From the last span back, so that the earlier ones keep their places.
  for (auto s = spans.rbegin(); s != spans.rend(); ++s) {
    EXPECT_LT(s->line, lines.size());
    EXPECT_LE(s->end, lines[s->line].size());
    EXPECT_LT(s->start, s->end);
    if (s->line >= lines.size() || s->end > lines[s->line].size()) continue;
    out[s->line].insert(s->end, "]");
    out[s->line].insert(s->start, "[");
  }
  return out;
}

// clang-format off
const MarkCase kMarkCases[] = {
    {"water", {"JOH 7:38 He that believeth on me, out of", "his belly shall flow rivers of living water."},
     {"JOH 7:38 He that believeth on me, out of", "his belly shall flow rivers of living [water]."}},
    // A phrase over two lines, word by word; the reference is never marked.
    {"\"living water\" joh", {"JOH 4:10 he would have given thee living", "water."},
     {"JOH 4:10 he would have given thee [living]", "[water]."}},
    {"faith*", {"ROM 1:17 from faith to faith: the faithful"},
     {"ROM 1:17 from [faith] to [faith]: the [faithful]"}},
    // Case kept with "=", ignored without.
    {"=LORD", {"PSA 23:1 The LORD is my shepherd, the Lord"},
     {"PSA 23:1 The [LORD] is my shepherd, the Lord"}},
    {"lord", {"PSA 23:1 The LORD is my shepherd, the Lord"},
     {"PSA 23:1 The [LORD] is my shepherd, the [Lord]"}},
    // A possessive: its "'s" marked when the search wrote it.
    {"God's", {"GEN 28:17 this is God's house, the house of God"},
     {"GEN 28:17 this is [God's] house, the house of God"}},
    {"god", {"GEN 28:17 this is God's house, the house of God"},
     {"GEN 28:17 this is [God]'s house, the house of [God]"}},
    // A compound, found with or without its hyphen, marked whole; its parts one by one.
    {"lovingkindness", {"PSA 63:3 Because thy loving-kindness is better"},
     {"PSA 63:3 Because thy [loving-kindness] is better"}},
    {"loving-kindness", {"PSA 63:3 Because thy lovingkindness is better"},
     {"PSA 63:3 Because thy [lovingkindness] is better"}},
    {"kindness", {"PSA 63:3 Because thy loving-kindness is better"},
     {"PSA 63:3 Because thy loving-[kindness] is better"}},
    {"loving lovingkindness", {"PSA 63:3 Because thy loving-kindness is better"},
     {"PSA 63:3 Because thy [loving-kindness] is better"}},
    // Either of two; an excluded word is never marked.
    {"faith | hope", {"1CO 13:13 And now abideth faith, hope, charity"},
     {"1CO 13:13 And now abideth [faith], [hope], charity"}},
    {"hope -charity", {"1CO 13:13 And now abideth faith, hope, charity"},
     {"1CO 13:13 And now abideth faith, [hope], charity"}},
    // A line that is no verse line is all text.
    {"find", {"[Sorvel Find: find -- 1 verse found]"}, {"[Sorvel [Find]: [find] -- 1 verse found]"}},
};
// clang-format on

// The reference is told by the book list's codes.
class SearchMatchMarks : public FindScenario {
 protected:
  void SetUp() override {
    FindScenario::SetUp();
    LoadBookList();
  }
};

TEST_F(SearchMatchMarks, TableOfCases) {
  for (const MarkCase& c : kMarkCases) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(c.search, query)) << c.search;
    std::vector<std::string_view> views(c.lines.begin(), c.lines.end());
    EXPECT_EQ(Bracketed(c.lines, MatchedSpans(query, views)), c.marked) << c.search;
  }
}

}  // namespace
