// Tests of the book list reader and the book picker: every row of the picker's key
// table, the grid's layout and highlight widths, and the book list's field rules.
#include "navigation/book_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

// Drives the book picker through a scripted console: the fixture puts a data set in place and
// loads its book list, each test queues keys, runs the picker, then looks at the number returned
// or at the characters and attributes left on the screen. Book list tests write their own
// sorvel.bkl over the standard one and load again, so they reset the globals first. The table and
// colours are globals shared with the code under test.
class BookPickerTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    NormalColor = 11;
    // Needs the data set already in place, since a missing list ends the program by throwing
    // ProgramEnd.
    LoadBookList();
  }

  // Opens the picker on `start` with the keys, and returns what it returned.
  int Pick(int start, const std::string& keys) {
    // The whole script is queued before the call, so it must hold a key that ends the picker. The
    // check for leftover keys catches a picker that returned too early, even if its result happens
    // to be right.
    con->Keys(keys);
    const int chosen = BookPicker(start);
    EXPECT_EQ(con->KeysLeft(), 0u) << "the picker ended before the last key";
    return chosen;
  }

  // The attribute of a highlighted cell: black on the NormalColor background.
  static uint8_t Reverse() { return static_cast<uint8_t>((NormalColor & 7) << 4); }
  static uint8_t Normal() { return static_cast<uint8_t>(NormalColor); }
};

// One row of the key table: the book the picker opens on, which may lie outside 1 to 66, the keys
// without their closing Enter, and the book Enter should return.
struct BookKeyCase {
  int start;
  const char* keys;
  int expected;
};

class BookPickerKeys : public BookPickerTest, public ::testing::WithParamInterface<BookKeyCase> {};

TEST_P(BookPickerKeys, EnterReturnsTheSelectionTheKeysLeft) {
  const BookKeyCase& c = GetParam();
  EXPECT_EQ(Pick(c.start, std::string(c.keys) + "<Enter>"), c.expected)
      << "from " << c.start << " with " << c.keys;
  EXPECT_TRUE(con->Tones().empty()) << "keys that cannot act are silent";
}

// Left and Right move by 22, one column, and do nothing where that would leave 1 to 66: 44 goes to
// 66, but 45 stays because 67 does not exist. With no highlight, Right counts from 0 and lands on
// 22. A start above 66 opens on book 1, so 67 then Down gives 2, while a negative start behaves as
// 0.
INSTANTIATE_TEST_SUITE_P(
    KeyTable, BookPickerKeys,
    ::testing::Values(
        // Opened with 0: no cell highlighted.
        BookKeyCase{0, "", 0}, BookKeyCase{0, "<Home>", 1}, BookKeyCase{0, "<End>", 66},
        BookKeyCase{0, "<Down>", 1}, BookKeyCase{0, "<PgDn>", 22}, BookKeyCase{0, "<Right>", 22},
        BookKeyCase{0, "<Up>", 0}, BookKeyCase{0, "<Left>", 0}, BookKeyCase{0, "<PgUp>", 0},
        // Opened past the table, or below it.
        BookKeyCase{67, "", 1}, BookKeyCase{300, "", 1}, BookKeyCase{-4, "", 0},
        BookKeyCase{67, "<Down>", 2},
        // Home and End.
        BookKeyCase{40, "<Home>", 1}, BookKeyCase{1, "<Home>", 1}, BookKeyCase{3, "<End>", 66},
        BookKeyCase{66, "<End>", 66},
        // Up and Down pass between columns.
        BookKeyCase{23, "<Up>", 22}, BookKeyCase{22, "<Down>", 23}, BookKeyCase{1, "<Up>", 1},
        BookKeyCase{66, "<Down>", 66}, BookKeyCase{21, "<Down><Down><Down>", 24},
        // Left and Right keep the row.
        BookKeyCase{44, "<Right>", 66}, BookKeyCase{1, "<Right>", 23},
        BookKeyCase{23, "<Right>", 45}, BookKeyCase{45, "<Right>", 45},
        BookKeyCase{50, "<Right>", 50}, BookKeyCase{66, "<Right>", 66}, BookKeyCase{1, "<Left>", 1},
        BookKeyCase{22, "<Left>", 22}, BookKeyCase{23, "<Left>", 1}, BookKeyCase{66, "<Left>", 44},
        BookKeyCase{66, "<Left><Left><Left>", 22},
        // PgUp: top of the column, then the top of the column on the left.
        BookKeyCase{45, "<PgUp>", 23}, BookKeyCase{23, "<PgUp>", 1}, BookKeyCase{1, "<PgUp>", 1},
        BookKeyCase{50, "<PgUp>", 45}, BookKeyCase{24, "<PgUp>", 23}, BookKeyCase{2, "<PgUp>", 1},
        BookKeyCase{66, "<PgUp><PgUp><PgUp>", 1},
        // PgDn: bottom of the column, then the bottom of the column on the right.
        BookKeyCase{22, "<PgDn>", 44}, BookKeyCase{44, "<PgDn>", 66}, BookKeyCase{66, "<PgDn>", 66},
        BookKeyCase{30, "<PgDn>", 44}, BookKeyCase{1, "<PgDn>", 22}, BookKeyCase{45, "<PgDn>", 66},
        BookKeyCase{65, "<PgDn>", 66},
        // Other keys do nothing.
        BookKeyCase{5, "x<F1><Ins><Del><Tab>", 5}, BookKeyCase{5, "<0;30>", 5}));

TEST_F(BookPickerTest, EscReturnsZeroEvenAfterTheHighlightMoved) {
  // The highlight goes from 10 to 11 to 33 before Esc, yet the result is 0, the same value Enter
  // gives when no cell is highlighted.
  EXPECT_EQ(Pick(10, "<Down><Right><Esc>"), 0);
  EXPECT_EQ(Pick(10, "<Esc>"), 0);
}

TEST_F(BookPickerTest, EnterOnTheCurrentBookReturnsIt) {
  CurrentBook = 12;
  EXPECT_EQ(Pick(CurrentBook, "<Enter>"), 12);
  EXPECT_EQ(CurrentBook, 12) << "the picker neither changes CurrentBook nor loads";
}

TEST_F(BookPickerTest, AltXEndsTheProgramWithCodeZero) {
  // Calls BookPicker directly because Alt-X leaves it by an exception, so there is no return value
  // for Pick to hand back.
  con->Keys("<Down><Alt-X>");
  try {
    BookPicker(3);
    ADD_FAILURE() << "Alt-X returned to the picker's caller";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 0);
  }
}

TEST_F(BookPickerTest, DrawsTheBoxHelpLineAndGrid) {
  Pick(5, "<Esc>");
  // Eleven blanks put the corner in column 12, and 54 line characters fill columns 13 to 66, so
  // the right corner falls in column 67.
  EXPECT_EQ(Row(1), std::string(11, ' ') + "\xda" + std::string(54, '\xc4') + "\xbf");
  EXPECT_EQ(Row(24), std::string(11, ' ') + "\xc0" + std::string(54, '\xc4') + "\xd9");
  for (int row = 2; row <= 23; ++row) {
    EXPECT_EQ(con->CharAt(12, row), 179) << "row " << row;
    EXPECT_EQ(con->CharAt(67, row), 179) << "row " << row;
  }
  EXPECT_EQ(Row(25), std::string(14, ' ') + "\x18\x19 PgUp/Down, Home/End, Enter=Load, Esc, Alt-X");

  // Row r of the grid holds books r, 22 + r and 44 + r, 17 columns apart from column 14.
  auto cell = [](const std::string& name, int width) {
    return " " + name + std::string(static_cast<size_t>(width - 1) - name.size(), ' ');
  };
  EXPECT_EQ(Row(2), std::string(11, ' ') + "\xb3 " + cell("Genesis", 17) + cell("Isaiah", 17) +
                        cell("Romans", 18) + " \xb3");
  EXPECT_EQ(Row(23), std::string(11, ' ') + "\xb3 " + cell("Song of Solomon", 17) +
                         cell("Acts", 17) + cell("Revelation", 18) + " \xb3");
}

TEST_F(BookPickerTest, HighlightIsSeventeenWideInTheFirstTwoColumnsAndEighteenInTheThird) {
  struct Case {
    int book, row, first, last;
  };
  // The screen row is the place in the column plus one, as the box's top edge takes row 1: book 27
  // is fifth in the second column (27 - 22), so row 6, and book 50 is sixth in the third, so row
  // 7.
  for (const Case& c : {Case{5, 6, 14, 30}, Case{27, 6, 31, 47}, Case{50, 7, 48, 65}}) {
    Pick(c.book, "<Esc>");
    // Columns 13 and 66 are the blanks beside the border; including them shows that the highlight
    // does not spill past the grid.
    for (int x = 13; x <= 66; ++x) {
      const bool lit = x >= c.first && x <= c.last;
      EXPECT_EQ(Attr(x, c.row) == Reverse(), lit) << "book " << c.book << " column " << x;
    }
    EXPECT_EQ(Attr(c.first, c.row + 1), Normal());
  }
}

TEST_F(BookPickerTest, MovingTheHighlightRedrawsBothCells) {
  // Down from 22 crosses from the foot of the first column, row 23, to the head of the second, row
  // 2, so the two cells share neither row nor column.
  Pick(22, "<Down><Esc>");
  EXPECT_EQ(Attr(20, 23), Normal()) << "book 22 is no longer highlighted";
  EXPECT_EQ(Attr(40, 2), Reverse()) << "book 23 is";
}

TEST_F(BookPickerTest, OpenedWithZeroHighlightsNothing) {
  Pick(0, "<Esc>");
  for (int row = 2; row <= 23; ++row)
    for (int x = 14; x <= 65; ++x) ASSERT_EQ(Attr(x, row), Normal()) << x << "," << row;
}

TEST_F(BookPickerTest, MonochromeHighlightIsBlackOnLightGrey) {
  // 15 & 7 is 7, which makes the highlight 0x70.
  NormalColor = 15;
  Pick(1, "<Esc>");
  EXPECT_EQ(Attr(14, 2), 0x70);
  EXPECT_EQ(Attr(14, 3), 0x0F);
}

TEST_F(BookPickerTest, LeavesTheNormalColoursInForceWhenTheLastCellIsHighlighted) {
  Pick(66, "<Esc>");
  EXPECT_EQ(Attr(60, 23), Reverse());
  // Book 66 is the last cell of the grid, so a highlight colour left set after drawing it would
  // carry over into whatever is written next.
  EXPECT_EQ(TextAttribute(), Normal());
}

// The book list file.

TEST_F(BookPickerTest, BookListFieldsAreCutButNotTrimmed) {
  // The code is the first three characters, the fourth is dropped whatever it is, and up to 16
  // more form the name. "EX|Exodus  " therefore gives "EX|" and "xodus  ", losing the E and
  // keeping the trailing blanks.
  Put("sorvel.bkl", DosLines({"GEN Genesis", "EX|Exodus  ", "LEV:Leviticus Leviticus Leviticus",
                              "NUM ABCDEFGHIJKLMNOP", "DEU  Deuteronomy", "JOS"}));
  ResetGlobals();
  // Set again after the reset, so that the grid drawn below uses the fixture's colour.
  NormalColor = 11;
  LoadBookList();
  EXPECT_EQ(BookTable[1].code, "GEN");
  EXPECT_EQ(BookTable[1].name, "Genesis");
  EXPECT_EQ(BookTable[2].code, "EX|");
  EXPECT_EQ(BookTable[2].name, "xodus  ");
  EXPECT_EQ(BookTable[3].code, "LEV");
  EXPECT_EQ(BookTable[3].name, "Leviticus Leviti");
  EXPECT_EQ(BookTable[4].name, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(BookTable[5].name, " Deuteronomy");
  EXPECT_EQ(BookTable[6].code, "JOS");
  EXPECT_EQ(BookTable[6].name, "");
  for (int k = 7; k <= 66; ++k) {
    EXPECT_EQ(BookTable[k].code, "") << k;
    EXPECT_EQ(BookTable[k].name, "") << k;
  }

  // A 16-character name keeps one blank behind it; an empty entry is a cell of blanks.
  Pick(0, "<Esc>");
  // Index 13 is screen column 14. The 18 characters take in the 17-wide cell, which the leading
  // blank and 16 letters fill, and the first blank of the next cell.
  EXPECT_EQ(Row(5).substr(13, 18), " ABCDEFGHIJKLMNOP ");
  EXPECT_EQ(Row(9).substr(13, 18), std::string(18, ' '));
}

TEST_F(BookPickerTest, ShortLinesDoNotSwallowTheNextLine) {
  // "AB" is shorter than the code field, so reading must stop at the line's end instead of filling
  // the field from "EXO Exodus".
  Put("sorvel.bkl", DosLines({"AB", "EXO Exodus"}));
  ResetGlobals();
  LoadBookList();
  EXPECT_EQ(BookTable[1].code, "AB");
  EXPECT_EQ(BookTable[1].name, "");
  EXPECT_EQ(BookTable[2].code, "EXO");
  EXPECT_EQ(BookTable[2].name, "Exodus");
}

TEST_F(BookPickerTest, LinesAfterTheSixtySixthAreIgnored) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 70; ++n)
    lines.push_back("B" + std::to_string(n % 100) + " Book " + std::to_string(n));
  Put("sorvel.bkl", DosLines(lines));
  ResetGlobals();
  LoadBookList();
  // Only two-digit entries are compared by name: "B66 Book 66" fits the fixed fields, whereas "B1
  // Book 1" would lose its B to the dropped fourth character.
  EXPECT_EQ(BookTable[66].name, "Book 66");
  EXPECT_EQ(BookTable[65].name, "Book 65");
  EXPECT_EQ(BookTable[0].name, "");
  EXPECT_EQ(BookTable[0].code, "");
}

TEST_F(BookPickerTest, BookListEndsAtCtrlZ) {
  // The literal is split after \x1a because the E of EXO is a hex digit and would otherwise be
  // read as part of the escape.
  Put("sorvel.bkl",
      "GEN Genesis\r\n\x1a"
      "EXO Exodus\r\n");
  ResetGlobals();
  LoadBookList();
  EXPECT_EQ(BookTable[1].name, "Genesis");
  EXPECT_EQ(BookTable[2].code, "");
}

TEST_F(BookPickerTest, EnterOnAnEmptyEntryReturnsItsNumber) {
  Put("sorvel.bkl", DosLines({"GEN Genesis", "EXO Exodus"}));
  ResetGlobals();
  NormalColor = 11;
  LoadBookList();
  // The picker does not check that the entry has a book, so a caller can receive a number whose
  // code is empty; BookFileName gives an empty name for such an entry.
  EXPECT_EQ(Pick(2, "<Down><Enter>"), 3);
}

TEST_F(BookPickerTest, MissingBookListIsAnIoErrorStop) {
  // The fixture has already loaded the list once, so the file is removed here and the load
  // repeated; the stop carries code 2, unlike the 0 of Alt-X.
  Remove("sorvel.bkl");
  try {
    LoadBookList();
    ADD_FAILURE() << "a missing book list was read";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 2);
  }
}

}  // namespace
