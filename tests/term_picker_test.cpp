// Tests of the index term list reader and the index term picker: the key table with its
// scrolling, lists of exactly 66 terms, fewer and none, Esc and Enter, and the grid.
#include "navigation/term_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

class TermPickerTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    NormalColor = 11;
    // An index without blocks: Enter then runs a search that finds nothing and changes
    // nothing, so the picker's state after Enter is what the keys left.
    Put("sorvel.idx", "");
  }

  // A list of n terms "Term 1" to "Term n" with the picker at (selected, scroll).
  void Terms(int n, int selected = 1, int scroll = 0) {
    for (int k = 1; k <= n; ++k) IndexTermTable[k] = "Term " + std::to_string(k);
    TermCount = n;
    SelectedTerm = selected;
    SavedTerm = selected;
    TermScroll = scroll;
  }

  void Open(const std::string& keys) {
    con->Keys(keys);
    IndexTermPicker();
    EXPECT_EQ(con->KeysLeft(), 0u) << "the picker ended before the last key";
  }

  static uint8_t Reverse() { return static_cast<uint8_t>((NormalColor & 7) << 4); }
  static uint8_t Normal() { return static_cast<uint8_t>(NormalColor); }
};

struct TermKeyCase {
  int count;
  int selected, scroll;
  const char* keys;
  int expectSelected, expectScroll;
};

class TermPickerKeys : public TermPickerTest, public ::testing::WithParamInterface<TermKeyCase> {};

TEST_P(TermPickerKeys, KeysMoveTheHighlightAndTheView) {
  const TermKeyCase& c = GetParam();
  Terms(c.count, c.selected, c.scroll);
  Open(std::string(c.keys) + "<Enter>");
  const std::string what = std::to_string(c.count) + " terms from " + std::to_string(c.selected) +
                           "/" + std::to_string(c.scroll) + " with " + c.keys;
  EXPECT_EQ(SelectedTerm, c.expectSelected) << what;
  EXPECT_EQ(SavedTerm, c.expectSelected) << what;
  EXPECT_EQ(TermScroll, c.expectScroll) << what;
  EXPECT_TRUE(con->Tones().empty()) << what;
}

INSTANTIATE_TEST_SUITE_P(
    HundredTerms, TermPickerKeys,
    ::testing::Values(
        // Home and End: the cell at the view's edge first, then the list's end.
        TermKeyCase{100, 1, 0, "<End>", 66, 0}, TermKeyCase{100, 1, 0, "<End><End>", 100, 34},
        TermKeyCase{100, 1, 0, "<End><End><Home>", 35, 34},
        TermKeyCase{100, 1, 0, "<End><End><Home><Home>", 1, 0},
        TermKeyCase{100, 100, 34, "<End>", 100, 34}, TermKeyCase{100, 1, 0, "<Home>", 1, 0},
        TermKeyCase{100, 40, 20, "<Home>", 21, 20},
        // Up and Down scroll by one at the view's edges.
        TermKeyCase{100, 66, 0, "<Down>", 67, 1}, TermKeyCase{100, 1, 0, "<Down>", 2, 0},
        TermKeyCase{100, 100, 34, "<Down>", 100, 34}, TermKeyCase{100, 35, 34, "<Up>", 34, 33},
        TermKeyCase{100, 1, 0, "<Up>", 1, 0}, TermKeyCase{100, 50, 10, "<Up>", 49, 10},
        // PgUp: tops of the columns, then up to 22 terms back.
        TermKeyCase{100, 60, 10, "<PgUp>", 55, 10}, TermKeyCase{100, 50, 10, "<PgUp>", 33, 10},
        TermKeyCase{100, 30, 10, "<PgUp>", 11, 10}, TermKeyCase{100, 11, 10, "<PgUp>", 1, 0},
        TermKeyCase{100, 35, 34, "<PgUp>", 13, 12}, TermKeyCase{100, 1, 0, "<PgUp>", 1, 0},
        // PgDn: bottoms of the columns, then up to 22 terms on.
        TermKeyCase{100, 1, 0, "<PgDn>", 22, 0}, TermKeyCase{100, 22, 0, "<PgDn>", 44, 0},
        TermKeyCase{100, 44, 0, "<PgDn>", 66, 0}, TermKeyCase{100, 66, 0, "<PgDn>", 88, 22},
        TermKeyCase{100, 90, 34, "<PgDn>", 100, 34}, TermKeyCase{100, 100, 34, "<PgDn>", 100, 34},
        // Left: one column back, scrolling a column back from the first column.
        TermKeyCase{100, 30, 9, "<Left>", 8, 0}, TermKeyCase{100, 5, 0, "<Left>", 5, 0},
        TermKeyCase{100, 70, 34, "<Left>", 48, 34}, TermKeyCase{100, 40, 34, "<Left>", 18, 12},
        // Right: one column on, scrolling a column on from the third column, and at the end
        // of the list onto the last term.
        TermKeyCase{100, 23, 0, "<Right>", 45, 0}, TermKeyCase{100, 45, 0, "<Right>", 67, 22},
        TermKeyCase{100, 80, 34, "<Right>", 100, 34}, TermKeyCase{100, 79, 34, "<Right>", 100, 34},
        TermKeyCase{100, 100, 34, "<Right>", 100, 34},
        // Other keys change nothing.
        TermKeyCase{100, 7, 0, "a<F1><Ins><Del><Tab>", 7, 0},
        // Opening brings the view to the selection, moving it no further than needed.
        TermKeyCase{100, 1, 50, "", 1, 0}, TermKeyCase{100, 90, 0, "", 90, 24},
        TermKeyCase{100, 50, 0, "", 50, 0}, TermKeyCase{100, 20, 30, "", 20, 19}));

INSTANTIATE_TEST_SUITE_P(SixtySixTerms, TermPickerKeys,
                         ::testing::Values(TermKeyCase{66, 45, 0, "<Right>", 66, 0},
                                           TermKeyCase{66, 50, 0, "<Right>", 66, 0},
                                           TermKeyCase{66, 65, 0, "<Right>", 66, 0},
                                           TermKeyCase{66, 66, 0, "<Right>", 66, 0},
                                           TermKeyCase{66, 66, 0, "<Down>", 66, 0},
                                           TermKeyCase{66, 66, 0, "<PgDn>", 66, 0},
                                           TermKeyCase{66, 1, 0, "<End><End>", 66, 0},
                                           TermKeyCase{66, 66, 0, "<Home><Home>", 1, 0}));

INSTANTIATE_TEST_SUITE_P(
    TenTerms, TermPickerKeys,
    ::testing::Values(
        TermKeyCase{10, 1, 0, "<End>", 10, 0}, TermKeyCase{10, 1, 0, "<End><End>", 10, 0},
        TermKeyCase{10, 1, 0, "<PgDn>", 10, 0}, TermKeyCase{10, 10, 0, "<PgDn>", 10, 0},
        TermKeyCase{10, 5, 0, "<Right>", 10, 0}, TermKeyCase{10, 10, 0, "<Down>", 10, 0},
        TermKeyCase{10, 3, 0, "<PgUp>", 1, 0}, TermKeyCase{10, 10, 0, "<Left>", 10, 0},
        TermKeyCase{10, 10, 0, "<Home>", 1, 0}, TermKeyCase{10, 1, 0, "<Up>", 1, 0},
        TermKeyCase{10, 4, 0, "<Down><Down>", 6, 0},
        // A view left off the list, or a selection beyond it, comes back.
        TermKeyCase{10, 3, 5, "", 3, 0}, TermKeyCase{10, 40, 0, "", 10, 0}));

TEST_F(TermPickerTest, FirstOpeningHighlightsTermOneAtTheTop) {
  Terms(100);
  Open("<Esc>");
  EXPECT_EQ(Attr(1, 2), Reverse());
  EXPECT_EQ(Attr(26, 2), Reverse());
  EXPECT_EQ(Attr(27, 2), Normal());
  EXPECT_EQ(Row(2).substr(0, 8), " Term 1 ");
}

TEST_F(TermPickerTest, DrawsTheHelpLineAndThreeColumnsOfTwentySixWithoutABox) {
  Terms(100, 50, 10);
  Open("<Esc>");
  auto cell = [](int k) {
    const std::string text = " Term " + std::to_string(k);
    return text + std::string(26 - text.size(), ' ');
  };
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Row(25),
            std::string(14, ' ') + "\x18\x19 PgUp/Down, Home/End, Enter=Select, Esc, Alt-X");
  EXPECT_EQ(Row(2), cell(11) + cell(33) + " Term 55");
  EXPECT_EQ(Row(23), cell(32) + cell(54) + " Term 76");
  // Term 50 is the eighteenth cell of the second column: row 19, columns 27 to 52.
  for (int x = 1; x <= 80; ++x)
    EXPECT_EQ(Attr(x, 19) == Reverse(), x >= 27 && x <= 52) << "column " << x;
}

TEST_F(TermPickerTest, ThirdColumnHighlightEndsAtColumn78) {
  Terms(100, 48, 0);
  Open("<Esc>");
  // Term 48 is the fourth cell of the third column.
  for (int x = 1; x <= 80; ++x)
    EXPECT_EQ(Attr(x, 5) == Reverse(), x >= 53 && x <= 78) << "column " << x;
  EXPECT_EQ(TextAttribute(), Normal());
}

TEST_F(TermPickerTest, TermsAreShownWithTheirTrailingBlanks) {
  Terms(100, 2);
  IndexTermTable[2] = "Ab  ";
  Open("<Esc>");
  EXPECT_EQ(Row(3).substr(0, 26), " Ab" + std::string(23, ' '));
  for (int x = 1; x <= 26; ++x) EXPECT_EQ(Attr(x, 3), Reverse()) << x;
}

TEST_F(TermPickerTest, ShortListShowsBlankCellsPastTheLastTerm) {
  Terms(10, 10);
  Open("<Down><Right><Esc>");
  EXPECT_EQ(Row(2), " Term 1");
  EXPECT_EQ(Row(11), " Term 10");
  for (int row = 12; row <= 23; ++row) EXPECT_EQ(Row(row), "") << row;
  for (int row = 2; row <= 23; ++row) {
    for (int x = 1; x <= 80; ++x) {
      const bool lit = row == 11 && x <= 26;
      ASSERT_EQ(Attr(x, row) == Reverse(), lit) << x << "," << row;
    }
  }
}

TEST_F(TermPickerTest, EmptyListShowsAnEmptyGridAndEnterDoesNothing) {
  Terms(0, 1);
  Remove("sorvel.idx");  // a search would stop the run for the missing file
  LineNode page{"page", nullptr, nullptr};
  PageTop = &page;
  PageStart = nullptr;
  // Enter is ignored like the movement keys: the picker is still waiting afterwards.
  con->Keys("<Down><End><PgDn><Right><Enter>");
  EXPECT_THROW(IndexTermPicker(), ScriptExhausted);
  EXPECT_EQ(Row(25),
            std::string(14, ' ') + "\x18\x19 PgUp/Down, Home/End, Enter=Select, Esc, Alt-X");
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(Row(row), "") << row;
  for (int row = 2; row <= 23; ++row)
    for (int x = 1; x <= 80; ++x) ASSERT_NE(Attr(x, row), Reverse()) << x << "," << row;
  EXPECT_TRUE(con->Tones().empty());
  EXPECT_EQ(TermScroll, 0);

  // Esc leaves, and the old page comes back.
  Open("<Enter><Esc>");
  EXPECT_EQ(PageStart, &page);
  EXPECT_EQ(PageTop, &page);
  EXPECT_TRUE(con->Tones().empty());
  PageTop = PageStart = nullptr;
}

TEST_F(TermPickerTest, EscRestoresTheTermOfTheLastEnterAndKeepsTheScroll) {
  Terms(100, 7);
  LineNode page{"page", nullptr, nullptr};
  PageTop = &page;
  PageStart = nullptr;
  Open("<End><End><Esc>");
  EXPECT_EQ(SelectedTerm, 7);
  EXPECT_EQ(SavedTerm, 7);
  EXPECT_EQ(TermScroll, 34);
  EXPECT_EQ(PageStart, &page);
  // The screen still shows where the highlight was when Esc came.
  EXPECT_EQ(Attr(60, 23), Reverse());

  // The next opening moves the view back only as far as the restored term needs.
  Open("<Esc>");
  EXPECT_EQ(TermScroll, 6);
  EXPECT_EQ(Attr(1, 2), Reverse());
  EXPECT_EQ(Row(2).substr(0, 8), " Term 7 ");
  PageTop = PageStart = nullptr;
}

TEST_F(TermPickerTest, EscWithoutAnEarlierEnterGoesBackToTermOne) {
  Terms(100);
  Open("<Down><Down><Esc>");
  EXPECT_EQ(SelectedTerm, 1);
  Open("<Down><Down><Enter>");
  EXPECT_EQ(SavedTerm, 3);
  Open("<Down><Esc>");
  EXPECT_EQ(SelectedTerm, 3);
}

TEST_F(TermPickerTest, AltXEndsTheProgramWithCodeZero) {
  PutStandardData();
  Terms(100);
  con->Keys("<Down><Alt-X>");
  try {
    IndexTermPicker();
    ADD_FAILURE() << "Alt-X returned to the pager";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 0);
  }
}

// The term list file.

TEST_F(TermPickerTest, TermListKeepsBlanksCountsEmptyLinesAndCutsAt25) {
  Put("sorvel.idl", DosLines({"Alpha", "", "Beta  ", std::string(30, 'x'), "Last"}));
  IndexTermTable[6] = "stale";
  LoadIndexTerms();
  EXPECT_EQ(TermCount, 5);
  EXPECT_EQ(IndexTermTable[1], "Alpha");
  EXPECT_EQ(IndexTermTable[2], "");
  EXPECT_EQ(IndexTermTable[3], "Beta  ");
  EXPECT_EQ(IndexTermTable[4], std::string(25, 'x'));
  EXPECT_EQ(IndexTermTable[5], "Last");
  EXPECT_EQ(IndexTermTable[6], "");
}

TEST_F(TermPickerTest, TermListStopsAtThreeHundredAndAtCtrlZ) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 310; ++n) lines.push_back("T" + std::to_string(n));
  Put("sorvel.idl", DosLines(lines));
  LoadIndexTerms();
  EXPECT_EQ(TermCount, 300);
  EXPECT_EQ(IndexTermTable[300], "T300");
  EXPECT_EQ(IndexTermTable[0], "");

  Put("sorvel.idl", "One\r\nTwo\r\n\x1aThree\r\n");
  LoadIndexTerms();
  EXPECT_EQ(TermCount, 2);
  EXPECT_EQ(IndexTermTable[3], "");
}

TEST_F(TermPickerTest, MissingTermListIsAnIoErrorStop) {
  try {
    LoadIndexTerms();
    ADD_FAILURE() << "a missing term list was read";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 2);
  }
}

}  // namespace
