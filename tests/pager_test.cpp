// The reading screen in whole runs: both bars with their colours, every paging key on
// documents of 23, 30 and 100 lines, the refused keys, one-row scrolling, the nested
// screens' return, and a page that starts near the end of a book (the index search
// can leave one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

const std::string kBottomBar =
    " \x18\x19 PgUp/Down, Home/End, Esc=Books, I=Index, S=Study, W=Write, Alt-X Exit";

std::string Line(int k) {
  return "GEN 1:" + std::to_string(k) + " Line " + std::to_string(k);
}

std::string Repeat(std::string_view keys, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += keys;
  return all;
}

class PagerTest : public ScenarioTest {
 protected:
  // The standard data with Genesis replaced by a book of the given number of verse
  // lines; the configuration opens book 1.
  void PutBook(int lines) {
    PutStandardData();
    std::vector<std::string> file;
    for (int k = 1; k <= lines; ++k) file.push_back("\x1f" + Line(k));
    Put("kjv/GEN.txt", DosLines(file));
  }

  // Rows 2 on show lines first..last, the rows below are blank, and the page pointers
  // name the lines on the first and the lowest written row.
  void ExpectPage(int first, int last) {
    for (int k = first; k <= last; ++k) EXPECT_EQ(Row(k - first + 2), Line(k)) << "line " << k;
    for (int row = last - first + 3; row <= 24; ++row) EXPECT_EQ(Row(row), "") << "row " << row;
    ASSERT_NE(PageTop, nullptr);
    ASSERT_NE(PageBottom, nullptr);
    EXPECT_EQ(PageTop->text, Line(first));
    EXPECT_EQ(PageBottom->text, Line(last));
    EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
    EXPECT_EQ(Row(25), kBottomBar);
  }
};

TEST_F(PagerTest, FirstPageAndBars) {
  PutBook(100);
  RunToPrompt("");
  ExpectPage(1, 23);
  for (int column = 1; column <= 79; ++column) {
    EXPECT_EQ(Attr(column, 1), 0x30) << column;  // black on cyan
    EXPECT_EQ(Attr(column, 25), 0x30) << column;
  }
  EXPECT_EQ(Attr(80, 1), 0x0B);  // as the clear left it
  EXPECT_EQ(Attr(80, 25), 0x0B);
  EXPECT_EQ(Attr(1, 2), 0x0B);
  EXPECT_EQ(Attr(80, 24), 0x0B);
  EXPECT_EQ(con->ShownCursor(), CursorShape::kHidden);
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(PagerTest, MonochromeBarsAreBlackOnLightGrey) {
  PutBook(30);
  con = std::make_unique<HeadlessConsole>(true);
  UseBackend(con.get());
  RunToPrompt("");
  EXPECT_EQ(Attr(1, 1), 0x70);
  EXPECT_EQ(Attr(79, 25), 0x70);
  EXPECT_EQ(Attr(1, 2), 0x0F);
}

struct PagerCase {
  int lines;  // in the book
  std::string keys;
  int first, last;  // the page shown afterwards
  int beeps;
};

void PrintTo(const PagerCase& c, std::ostream* os) {
  *os << c.lines << " lines, keys " << c.keys;
}

class PagerKeyTest : public PagerTest, public ::testing::WithParamInterface<PagerCase> {};

TEST_P(PagerKeyTest, KeyMovesThePage) {
  const PagerCase& c = GetParam();
  PutBook(c.lines);
  RunToPrompt(c.keys);
  ExpectPage(c.first, c.last);
  EXPECT_EQ(con->ErrorBeeps(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PagerKeyTest,
    ::testing::Values(
        // A document of exactly one page: no key can move it.
        PagerCase{23, "<Home>", 1, 23, 1}, PagerCase{23, "<PgUp>", 1, 23, 1},
        PagerCase{23, "<Up>", 1, 23, 1}, PagerCase{23, "<End>", 1, 23, 1},
        PagerCase{23, "<PgDn>", 1, 23, 1}, PagerCase{23, "<Down>", 1, 23, 1},
        // Keys without a meaning here.
        PagerCase{30, "<Enter>", 1, 23, 1}, PagerCase{30, "<Bksp>", 1, 23, 1},
        PagerCase{30, "<F1>", 1, 23, 1}, PagerCase{30, "x", 1, 23, 1},
        PagerCase{30, "<Left>", 1, 23, 1}, PagerCase{30, "<Ins>", 1, 23, 1},
        // A move stopped by either end.
        PagerCase{30, "<PgDn>", 8, 30, 0}, PagerCase{30, "<PgDn><PgUp>", 1, 23, 0},
        PagerCase{30, "<PgDn><PgDn>", 8, 30, 1}, PagerCase{30, "<PgDn><Down>", 8, 30, 1},
        PagerCase{30, "<PgDn><End>", 8, 30, 1}, PagerCase{30, "<End>", 8, 30, 0},
        PagerCase{30, "<PgDn><Home>", 1, 23, 0}, PagerCase{30, "<PgDn><Up>", 7, 29, 0},
        // Full page moves keep one line of the old page.
        PagerCase{100, "<PgDn>", 23, 45, 0}, PagerCase{100, "<PgDn><PgDn><PgUp>", 23, 45, 0},
        PagerCase{100, Repeat("<PgDn>", 4), 78, 100, 0},
        PagerCase{100, Repeat("<PgDn>", 5), 78, 100, 1},
        // PgUp from line 10 stops at the first line; from line 40 it moves 22.
        PagerCase{100, Repeat("<Down>", 9) + "<PgUp>", 1, 23, 0},
        PagerCase{100, "<PgDn><PgDn>" + Repeat("<Up>", 5) + "<PgUp>", 18, 40, 0},
        PagerCase{100, "<PgDn><PgDn><PgUp><PgUp>", 1, 23, 0},
        PagerCase{100, "<PgDn><PgUp><PgUp>", 1, 23, 1},
        // End, then one row each way.
        PagerCase{100, "<End>", 78, 100, 0}, PagerCase{100, "<End><Up>", 77, 99, 0},
        PagerCase{100, "<End><Up><Down>", 78, 100, 0}, PagerCase{100, "<End><End>", 78, 100, 1},
        PagerCase{100, "<End><Home>", 1, 23, 0}, PagerCase{100, "<Down>", 2, 24, 0},
        PagerCase{100, "<Down><Up>", 1, 23, 0}, PagerCase{100, "<Up>", 1, 23, 1},
        PagerCase{100, Repeat("<Down>", 30), 31, 53, 0},
        PagerCase{100, Repeat("<Down>", 30) + Repeat("<Up>", 12), 19, 41, 0},
        PagerCase{100, Repeat("<Down>", 80), 78, 100, 3}));

TEST_F(PagerTest, UpAndDownKeepTheBottomLine22AfterTheTop) {
  PutBook(40);
  for (const char* keys : {"<Down>", "<Down><Down><Down>", "<End><Up><Up>", "<PgDn><Up>"}) {
    ResetGlobals();
    RunToPrompt(keys);
    int distance = 0;
    for (const LineNode* node = PageTop; node != PageBottom; node = node->next) ++distance;
    EXPECT_EQ(distance, 22) << keys;
  }
}

TEST_F(PagerTest, OneRowScrollsTellTheBackendWhichRowsMoved) {
  PutBook(100);
  RunToPrompt("<Down>");
  // The pager moves rows 2..24 up one; the terminal backend may replay this as a scroll.
  // What the headless backend shows is the model, checked by ExpectPage.
  ExpectPage(2, 24);
  EXPECT_EQ(Attr(1, 24), 0x0B);
}

// The nested screens come back to the page they were opened on; a lower-case letter
// acts like the capital.
class NestedScreenTest : public PagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NestedScreenTest, ReturnsToTheSamePage) {
  PutBook(100);
  RunToPrompt(std::string("<PgDn>") + GetParam());
  ExpectPage(23, 45);
  EXPECT_EQ(con->ErrorBeeps(), 0);
  for (int column = 1; column <= 79; ++column) EXPECT_EQ(Attr(column, 1), 0x30) << column;
}

INSTANTIATE_TEST_SUITE_P(Letters, NestedScreenTest,
                         ::testing::Values("I<Esc>", "i<Esc>", "S<Esc>", "s<Esc>", "W<Esc>",
                                           "w<Esc>"));

TEST_F(PagerTest, EscapeThroughTheBookPickerStartsAgainAtTheFirstLine) {
  PutBook(100);
  RunToPrompt("<PgDn><PgDn><Esc><Esc>");
  ExpectPage(1, 23);
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(PagerTest, AltXEndsTheRun) {
  PutBook(30);
  EXPECT_EQ(Run("<PgDn><Alt-X>"), 0);
}

// The index search can put a verse of the last page on the top row. Line 98's verse is
// the index's first entry for "Alpha" here.
class ShortPageTest : public PagerTest {
 protected:
  void SetUp() override {
    PagerTest::SetUp();
    PutBook(100);
    Put("sorvel.idx", DosLines({"index=Alpha", "1: 1: 98", ""}));
  }
};

TEST_F(ShortPageTest, RowsBelowTheLastLineAreBlank) {
  RunToPrompt("I<Enter>");
  ExpectPage(98, 100);
  EXPECT_EQ(PageBottom, LastNode);
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(ShortPageTest, KeysThatWouldGoFurtherDownBeep) {
  RunToPrompt("I<Enter><Down><PgDn><End>");
  ExpectPage(98, 100);
  EXPECT_EQ(con->ErrorBeeps(), 3);
}

TEST_F(ShortPageTest, UpFillsTheWindowWithoutShowingALineTwice) {
  RunToPrompt("I<Enter><Up>");
  ExpectPage(97, 100);
  ResetGlobals();
  RunToPrompt("I<Enter>" + Repeat("<Up>", 20));
  ExpectPage(78, 100);  // the window is full now
  ResetGlobals();
  RunToPrompt("I<Enter>" + Repeat("<Up>", 25));
  ExpectPage(73, 95);  // from there on the bottom line moves back too
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(ShortPageTest, UpThenDownComesBackToTheEnd) {
  RunToPrompt("I<Enter>" + Repeat("<Up>", 25) + Repeat("<Down>", 5));
  ExpectPage(78, 100);
  EXPECT_EQ(con->ErrorBeeps(), 0);
  ResetGlobals();
  RunToPrompt("I<Enter>" + Repeat("<Up>", 3) + "<Down>");
  ExpectPage(95, 100);
  EXPECT_EQ(con->ErrorBeeps(), 1);
}

TEST_F(ShortPageTest, PageUpAndHomeWork) {
  RunToPrompt("I<Enter><PgUp>");
  ExpectPage(76, 98);
  ResetGlobals();
  RunToPrompt("I<Enter><Home>");
  ExpectPage(1, 23);
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

}  // namespace
