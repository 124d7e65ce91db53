// The terminal model that the tests of the real program read its screen through: the
// sequences full-screen programs send, one case each, and the renderer's own output on
// screens of random text and colours, which the model must show as the screen model
// has it.
#include "support/terminal_screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/ansi_output.h"
#include "console/cp437.h"

namespace {

// One row of the table below. Text and cursor are both checked after all the bytes are in, so a
// sequence that draws correctly but leaves the cursor wrong still fails. Rows are written without
// their trailing blanks.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;  // the first rows of a 5x10 screen
  // Both count from 1. After a character in the last column the cursor still reports that column:
  // ten characters on this ten-column screen give column 10, and the eleventh lands on row 2 and
  // leaves column 2.
  int cursorRow, cursorColumn;
};

// A line feed moves down without returning to column 1, which is why "cd\nef" puts "ef" at column
// 3. In the relative moves, x at column 5 leaves the cursor on 6, two left puts y on 4, one up
// puts z on 5, two right puts w on 8, and one down puts v on 9, ending at column 10.
const Case kCases[] = {
    {"text and line ends", "ab\r\ncd\nef", {"ab", "cd", "  ef"}, 3, 5},
    {"the last column waits for the next character to wrap",
     "0123456789",
     {"0123456789", ""},
     1,
     10},
    {"a wrap", "0123456789x", {"0123456789", "x"}, 2, 2},
    {"autowrap off overwrites the last column", "\e[?7l0123456789xy", {"012345678y", ""}, 1, 10},
    {"cursor position, clamped",
     "\e[2;3Ha\e[9;99Hb\e[Hc",
     {"c", "  a", "", "", "         b"},
     1,
     2},
    {"relative moves", "\e[3;5Hx\e[2Dy\e[Az\e[2Cw\e[Bv", {"", "    z  w", "   yx   v"}, 3, 10},
    {"column and row absolute", "\e[4Ga\e[3db", {"   a", "", "    b"}, 3, 6},
    {"erase to the end of the row", "abcdef\e[1;3H\e[K", {"ab"}, 1, 3},
    {"erase to the start of the row", "abcdef\e[1;3H\e[1K", {"   def"}, 1, 3},
    {"erase the screen from the cursor", "aa\r\nbb\r\ncc\e[2;2H\e[J", {"aa", "b", ""}, 2, 2},
    {"erase the whole screen", "aa\r\nbb\e[2J", {"", ""}, 2, 3},
    {"erase characters", "abcdef\e[1;2H\e[3X", {"a   ef"}, 1, 2},
    {"delete and insert characters", "abcdef\e[1;2H\e[2P\e[1;1H\e[@", {" adef"}, 1, 1},
    {"a line feed on the last row scrolls",
     "1\r\n2\r\n3\r\n4\r\n5\r\n6",
     {"2", "3", "4", "5", "6"},
     5,
     2},
    {"index and reverse index in a scroll region",
     "1\r\n2\r\n3\r\n4\r\n5\e[2;4r\e[4H\eDx\e[2H\eMy",
     {"1", "y", "3", "4", "5"},
     2,
     2},
    {"insert and delete lines", "1\r\n2\r\n3\e[2H\e[L\e[1H\e[M", {"", "2", "3"}, 1, 1},
    {"backspace and tab", "abc\b\bX\tY", {"aXc     Y"}, 1, 10},
    {"the line-drawing set", "\e(0lqk\e(Bq\r\n\e(0x\e(B x", {"┌─┐q", "│ x"}, 2, 4},
    {"UTF-8", "♥ é", {"♥ é"}, 1, 4},
    {"OSC strings, tones and cursor shapes show nothing",
     "\e]0;title\a\e]2;t\e\\a\e[10;700]\e[2 qb",
     {"ab"},
     1,
     3},
    {"save and restore the cursor", "\e[2;2H\e7\e[4;4Hx\e8y", {"", " y", "", "   x"}, 2, 3},
};

TEST(TerminalScreenTest, SequencesLeaveTheScreenTheyShouldWholeOrInPieces) {
  for (const Case& c : kCases) {
    // Fed at once, and one byte at a time: a sequence split across reads acts the same.
    for (const bool bytewise : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (bytewise ? ", byte by byte" : ""));
      // A new screen for each pass, so neither cursor, scroll region nor character set carries
      // over from the pass before.
      TerminalScreen screen(5, 10);
      if (bytewise)
        for (const char b : c.bytes) screen.Feed(std::string(1, b));
      else
        screen.Feed(c.bytes);
      // Only the rows a case lists are compared; content on a later row goes unnoticed, so list
      // every row that matters.
      for (size_t r = 0; r < c.rows.size(); ++r)
        EXPECT_EQ(screen.Row(static_cast<int>(r) + 1), c.rows[r]) << "row " << r + 1;
      EXPECT_EQ(screen.CursorRow(), c.cursorRow);
      EXPECT_EQ(screen.CursorColumn(), c.cursorColumn);
      // The BEL that closes an OSC title is part of that sequence and must not count as a bell.
      EXPECT_EQ(screen.Bells(), 0u);
    }
  }
}

TEST(TerminalScreenTest, ColoursBellsAndModes) {
  TerminalScreen screen(5, 10);
  // The attributes build up from letter to letter: b keeps a's bold because only 0 or an empty
  // parameter list resets. The erase runs from column 5 to 10 and leaves the cursor on 5, where
  // the E fed later is written.
  screen.Feed("\e[1;31;44ma\e[5;96;49mb\e[0;7mc\e[mD\e[43m\e[K\a\e[?25l\e[?1h\e[?7l");
  // At takes column then row, while the constructor takes rows then columns.
  const TerminalScreen::Cell& a = screen.At(1, 1);
  EXPECT_EQ(a.fg, 1);
  EXPECT_EQ(a.bg, 4);
  EXPECT_TRUE(a.bold);
  const TerminalScreen::Cell& b = screen.At(2, 1);
  // 96 is a bright foreground: 96 - 90 + 8 = 14. The 49 sent with it returns the background to the
  // default, shown as -1.
  EXPECT_EQ(b.fg, 14);
  EXPECT_EQ(b.bg, -1);
  EXPECT_TRUE(b.blink);
  EXPECT_TRUE(b.bold) << "the bold of before is not reset by colours";
  EXPECT_TRUE(screen.At(3, 1).reverse);
  EXPECT_FALSE(screen.At(3, 1).blink);
  EXPECT_EQ(screen.At(4, 1).fg, -1);
  EXPECT_FALSE(screen.At(4, 1).reverse);
  // Erasing paints the background in use, as xterm does.
  EXPECT_EQ(screen.At(5, 1).bg, 3);
  EXPECT_EQ(screen.At(10, 1).bg, 3);
  EXPECT_EQ(screen.At(1, 2).bg, -1);
  EXPECT_EQ(screen.Bells(), 1u);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_TRUE(screen.AppCursorKeys());
  EXPECT_FALSE(screen.Autowrap());
  screen.Feed("\e[?25;1;7h");
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_TRUE(screen.AppCursorKeys());
  EXPECT_TRUE(screen.Autowrap());
  // 256 colours name one of the 16; a true colour is passed over, parameters and all.
  screen.Feed("\e[0;38;5;9;48;2;1;2;3;45mE");
  EXPECT_EQ(screen.At(5, 1).fg, 9);
  EXPECT_EQ(screen.At(5, 1).bg, 5);
  // Text ends each of the five rows with a line feed and drops trailing blanks, even those painted
  // with a background.
  EXPECT_EQ(screen.Text(), "abcDE\n\n\n\n\n");
  EXPECT_TRUE(screen.Shows("bcD"));
  EXPECT_FALSE(screen.Shows("abcd"));
}

// The colours of a screen model's cell as the renderer sends them: ANSI numbers, the
// bright foregrounds 8..15.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The seed is fixed, so a failing round comes back on every run. One renderer and one screen serve
// all 40 rounds, so each round draws over what the last one left.
TEST(TerminalScreenTest, ShowsWhatTheRendererDrawsOfRandomScreens) {
  std::mt19937 random(30);
  for (const bool linuxConsole : {false, true}) {
    SCOPED_TRACE(linuxConsole ? "Linux console" : "xterm");
    AnsiRenderer renderer(linuxConsole);
    TerminalScreen screen;
    screen.Feed(kTerminalStart);
    ScreenModel model;
    for (int round = 0; round < 40; ++round) {
      // Random changes: single cells, whole rows, or the pager's one-row scroll.
      const int kind = static_cast<int>(random() % 3);
      if (kind == 2) {
        const int direction = random() % 2 ? 1 : -1;
        // The copy runs towards the rows still to be read, so no row is overwritten before it is
        // copied. The row at the open end keeps its old content.
        if (direction > 0)
          for (int r = 1; r < 23; ++r) std::copy_n(model.cells[r + 1], kScreenCols, model.cells[r]);
        else
          for (int r = 23; r > 1; --r) std::copy_n(model.cells[r - 1], kScreenCols, model.cells[r]);
        // The hint counts from 1: rows 2 to 24 are the indexes 1 to 23 moved above. The cell
        // changes that follow also hit the scrolled area, so the scroll alone cannot give the
        // right picture.
        model.hints.push_back(ScrollHint{1, 2, kScreenCols, 24, direction});
      }
      const int changes = kind == 0 ? 20 : 3 * kScreenCols;
      for (int k = 0; k < changes; ++k) {
        Cell& cell = model.cells[random() % kScreenRows][random() % kScreenCols];
        // About a quarter of the writes are blanks, to exercise cells whose foreground does not
        // show.
        cell.ch = static_cast<uint8_t>(random() % 4 == 0 ? ' ' : 1 + random() % 254);
        cell.attr = static_cast<uint8_t>(random());
      }
      model.curX = 1 + static_cast<int>(random() % kScreenCols);
      model.curY = 1 + static_cast<int>(random() % kScreenRows);
      model.cursor = random() % 2 ? CursorShape::kHidden : CursorShape::kBlock;
      screen.Feed(renderer.Render(model));
      // A hint kept for the next round would announce a scroll which that round's model did not
      // make.
      model.hints.clear();

      for (int r = 1; r <= kScreenRows; ++r) {
        for (int c = 1; c <= kScreenCols; ++c) {
          const Cell cell = model.cells[r - 1][c - 1];
          const TerminalScreen::Cell& shown = screen.At(c, r);
          std::string glyph;
          // Code 0 is expected to look like a blank.
          AppendCp437Utf8(glyph, cell.ch == 0 ? ' ' : cell.ch);
          const bool blank = glyph == " ";
          ASSERT_EQ(shown.glyph, glyph) << "round " << round << ", cell " << c << "," << r;
          ASSERT_EQ(shown.bg, kAnsi[(cell.attr >> 4) & 7])
              << "round " << round << ", cell " << c << "," << r;
          // A blank shows no foreground, so only its glyph and background are held to the model.
          if (blank) continue;
          // Attribute 0x9C, for example, expects foreground 1 + 8 = 9, background 4 and blink.
          const int fg = kAnsi[cell.attr & 7] + (cell.attr & 8);
          // The Linux console gets a bright colour as bold plus the base colour, so 9 arrives
          // there as 1 with bold, and on xterm as 9 itself.
          ASSERT_EQ(linuxConsole ? shown.fg + (shown.bold ? 8 : 0) : shown.fg, fg)
              << "round " << round << ", cell " << c << "," << r;
          ASSERT_EQ(shown.blink, (cell.attr & 0x80) != 0);
        }
      }
      EXPECT_EQ(screen.CursorVisible(), model.cursor != CursorShape::kHidden);
      // The position of a hidden cursor is left open, so it is compared only when the cursor
      // shows.
      if (model.cursor != CursorShape::kHidden) {
        EXPECT_EQ(screen.CursorRow(), model.curY);
        EXPECT_EQ(screen.CursorColumn(), model.curX);
      }
    }
  }
}

}  // namespace
