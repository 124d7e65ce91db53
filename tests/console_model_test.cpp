// Tests of the console model (window, cursor, wrapping and scrolling, control codes,
// row operations, attributes, keys) and of the headless backend's key scripts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "shell/globals.h"

namespace {

// Drives the console model through free functions that work on the global Screen, then checks the
// outcome in the cells, attributes, tones and key queue of a HeadlessConsole. The fixture resets
// the globals and installs a fresh backend before a test body runs, and detaches it afterwards
// while it still exists. PutScreen lays down content and leaves the window at full size, so a test
// that needs a smaller window sets it after the last PutScreen. Positions passed to the console
// object are screen positions counted from 1, whereas MoveCursor and the cursor getters count from
// the window's corner.
class ConsoleModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before UseBackend so that it cannot undo the state which attaching the
    // backend sets up.
    ResetGlobals();
    con = std::make_unique<HeadlessConsole>();
    UseBackend(con.get());
  }
  // Runs before the fixture's members are destroyed, so the backend is detached while con is still
  // alive.
  void TearDown() override { UseBackend(nullptr); }

  // Writes a text at a screen position without scrolling anything (never at 80,25).
  void PutScreen(int x, int y, const std::string& text) {
    // With the full window, window-relative and screen coordinates are the same, so x and y need
    // no conversion. The window stays that way and the cursor stays behind the text.
    SetWindow(1, 1, kScreenCols, kScreenRows);
    MoveCursor(x, y);
    WriteText(text);
  }
  // Keeps trailing blanks, unlike Row, which is expected to end at the last non-blank cell. Use
  // this where a blank inside or at the edge of a window matters.
  std::string Cells(int x, int y, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(con->CharAt(x + i, y));
    return s;
  }

  std::unique_ptr<HeadlessConsole> con;
};

TEST_F(ConsoleModelTest, UseBackendStartsBlankInTheInitialAttribute) {
  HeadlessConsole mono(true, 0x1F);
  PutScreen(3, 3, "old");
  SetWindow(5, 5, 10, 10);
  // Text, window and cursor were all changed on con beforehand, so the checks below show that
  // attaching a backend starts afresh rather than carrying old state over.
  UseBackend(&mono);
  EXPECT_TRUE(IsMonochrome());
  EXPECT_EQ(Screen.winLeft, 1);
  EXPECT_EQ(Screen.winBottom, kScreenRows);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(TextAttribute(), 0x1F);
  EXPECT_EQ(mono.Row(3), "");
  EXPECT_EQ(mono.AttrAt(80, 25), 0x1F);
  EXPECT_EQ(mono.AttrAt(1, 1), 0x1F);
  // mono is local and dies at the end of this body, before TearDown runs, so con has to be
  // attached again here.
  UseBackend(con.get());
}

TEST_F(ConsoleModelTest, WritingPastTheLastColumnWrapsToTheNextRow) {
  // 85 characters: 80 fill row 1, the wrap puts the cursor at column 1 of row 2, and five more
  // letters leave it at column 6.
  WriteText(std::string(80, 'a') + "bcdef");
  EXPECT_EQ(con->Row(1), std::string(80, 'a'));
  EXPECT_EQ(con->Row(2), "bcdef");
  EXPECT_EQ(CursorColumn(), 6);
  EXPECT_EQ(CursorRow(), 2);
}

TEST_F(ConsoleModelTest, WrappingStaysInsideTheWindow) {
  PutScreen(1, 6, std::string(30, '#'));
  SetWindow(11, 5, 20, 8);
  WriteText("ABCDEFGHIJKL");
  EXPECT_EQ(con->Row(5), std::string(10, ' ') + "ABCDEFGHIJ");
  // The window is 10 columns wide, so K and L land in its second row, screen columns 11 and 12.
  // The 10 marks to the left and the 18 from column 13 on must survive.
  EXPECT_EQ(con->Row(6), std::string(10, '#') + "KL" + std::string(18, '#'));
  EXPECT_EQ(CursorColumn(), 3);
  EXPECT_EQ(CursorRow(), 2);
}

TEST_F(ConsoleModelTest, TheBottomRightCellScrollsTheScreen) {
  PutScreen(1, 1, "first");
  PutScreen(1, 2, "second");
  MoveCursor(80, 25);
  // Filling column 80 wraps at once, and as there is no row 26 the screen scrolls. X therefore
  // ends up in row 24 and the cursor in the new blank row 25.
  WriteChar('X');
  EXPECT_EQ(con->Row(1), "second");
  EXPECT_EQ(con->CharAt(80, 24), 'X');
  EXPECT_EQ(con->Row(25), "");
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 25);
}

TEST_F(ConsoleModelTest, TheBottomRightCellOfAWindowScrollsOnlyTheWindow) {
  // Row y holds the digit y - 1, so row 5 is all 4s. After the scroll a window row shows the digit
  // of the row below it, while columns 1 to 10 and 21 to 30 keep their own.
  for (int y = 1; y <= 10; ++y) PutScreen(1, y, std::string(30, static_cast<char>('0' + y - 1)));
  SetWindow(11, 5, 20, 8);
  SetTextAttribute(0x1E);
  MoveCursor(10, 4);
  WriteChar('X');
  EXPECT_EQ(con->Row(4), std::string(30, '3'));
  EXPECT_EQ(Cells(1, 5, 30), std::string(10, '4') + std::string(10, '5') + std::string(10, '4'));
  EXPECT_EQ(Cells(11, 7, 10), "777777777X");
  EXPECT_EQ(Cells(1, 8, 30), std::string(10, '7') + std::string(10, ' ') + std::string(10, '7'));
  // The row that scrolls in takes the attribute current at that moment. Column 10 lies just
  // outside the window and keeps the 0x07 it was written with.
  EXPECT_EQ(con->AttrAt(11, 8), 0x1E);
  EXPECT_EQ(con->AttrAt(10, 8), 0x07);
  EXPECT_EQ(con->Row(9), std::string(30, '8'));
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 4);
}

struct ControlCase {
  int column, row;  // window-relative start
  uint8_t code;
  int endColumn, endRow;
  bool scrolls;
};

TEST_F(ConsoleModelTest, ControlCodesMoveTheCursorAndShowNoGlyph) {
  const ControlCase cases[] = {
      {5, 2, 8, 4, 2, false},   // back one
      {1, 2, 8, 1, 2, false},   // not past the window's first column
      {5, 2, 10, 5, 3, false},  // next row, same column
      {5, 4, 10, 5, 4, true},   // at the bottom: the window scrolls
      {5, 3, 13, 1, 3, false},  // first column
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "code " << int(c.code) << " at " << c.column << "," << c.row);
    // Refills the four window rows with a, b, c and d on each round, since an earlier case may
    // have scrolled them. After a scroll they read b, c, d, blank.
    for (int y = 5; y <= 8; ++y) PutScreen(11, y, std::string(10, static_cast<char>('a' + y - 5)));
    SetWindow(11, 5, 20, 8);
    MoveCursor(c.column, c.row);
    WriteChar(c.code);
    EXPECT_EQ(CursorColumn(), c.endColumn);
    EXPECT_EQ(CursorRow(), c.endRow);
    EXPECT_EQ(Cells(11, 5, 10), c.scrolls ? "bbbbbbbbbb" : "aaaaaaaaaa");
    EXPECT_EQ(Cells(11, 8, 10), c.scrolls ? "          " : "dddddddddd");
    EXPECT_EQ(Cells(11, 6, 10), c.scrolls ? "cccccccccc" : "bbbbbbbbbb");
  }
  EXPECT_TRUE(con->Tones().empty());
}

TEST_F(ConsoleModelTest, CodeSevenRingsAndLeavesTheScreenAlone) {
  MoveCursor(4, 2);
  WriteText("a\ab");
  EXPECT_EQ(con->Row(2), "   ab");
  // One bell leaves two entries: the start of a sound with a positive frequency, and its end,
  // recorded as 0 Hz.
  ASSERT_EQ(con->Tones().size(), 2u);
  EXPECT_GT(con->Tones()[0].hz, 0);
  EXPECT_EQ(con->Tones()[1].hz, 0);
}

TEST_F(ConsoleModelTest, NewLineGoesToColumnOneOfTheNextRow) {
  SetWindow(11, 5, 20, 8);
  MoveCursor(6, 2);
  NewLine();
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 3);
}

TEST_F(ConsoleModelTest, InsertAndDeleteRowActFromTheCursorRowDownInsideTheWindow) {
  // The marks in columns 10 and 21 stand right beside the window, so a row operation that spills
  // over by one column would disturb them.
  for (int y = 5; y <= 9; ++y) {
    PutScreen(10, y, "<");
    PutScreen(11, y, "R" + std::to_string(y - 4) + std::string(8, '.'));
    PutScreen(21, y, ">");
  }
  SetWindow(11, 5, 20, 9);
  SetTextAttribute(0x4F);
  // Window row 3 is screen row 7. The insert pushes R3 and R4 down to rows 8 and 9, and R5 falls
  // off the window's bottom.
  MoveCursor(4, 3);
  InsertRow();
  EXPECT_EQ(CursorColumn(), 4);
  EXPECT_EQ(CursorRow(), 3);
  const char* afterInsert[] = {"R1........", "R2........", "          ", "R3........",
                               "R4........"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Cells(10, 5 + i, 12), std::string("<") + afterInsert[i] + ">");
  EXPECT_EQ(con->AttrAt(11, 7), 0x4F);
  // A shifted row brings its old attribute along; only the inserted row is drawn in the current
  // one.
  EXPECT_EQ(con->AttrAt(11, 8), 0x07);

  // Window row 2 is screen row 6, which holds R2. The blank row, R3 and R4 move up by one, and a
  // blank row in the current attribute fills row 9.
  MoveCursor(1, 2);
  DeleteRow();
  const char* afterDelete[] = {"R1........", "          ", "R3........", "R4........",
                               "          "};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Cells(10, 5 + i, 12), std::string("<") + afterDelete[i] + ">");
  EXPECT_EQ(con->AttrAt(20, 9), 0x4F);
}

TEST_F(ConsoleModelTest, ClearsBlankOnlyTheWindowInTheCurrentAttribute) {
  for (int y = 4; y <= 9; ++y) PutScreen(1, y, std::string(30, '#'));
  SetWindow(11, 5, 20, 8);
  MoveCursor(4, 1);
  SetTextAttribute(0x70);
  ClearToEndOfLine();
  // Window column 4 is screen column 14, so the clear covers columns 14 to 20, seven cells, and
  // leaves 13 marks on the left.
  EXPECT_EQ(Cells(1, 5, 30), std::string(13, '#') + std::string(7, ' ') + std::string(10, '#'));
  EXPECT_EQ(CursorColumn(), 4);
  EXPECT_EQ(con->AttrAt(14, 5), 0x70);
  EXPECT_EQ(con->AttrAt(13, 5), 0x07);

  MoveCursor(5, 3);
  ClearWindow();
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(con->Row(4), std::string(30, '#'));
  for (int y = 5; y <= 8; ++y)
    EXPECT_EQ(Cells(1, y, 30), std::string(10, '#') + std::string(10, ' ') + std::string(10, '#'));
  EXPECT_EQ(con->Row(9), std::string(30, '#'));
  EXPECT_EQ(con->AttrAt(20, 8), 0x70);
}

TEST_F(ConsoleModelTest, MoveCursorIsWindowRelativeAndIgnoresPositionsOutside) {
  SetWindow(11, 5, 20, 8);
  MoveCursor(3, 2);
  EXPECT_EQ(Screen.curX, 13);
  EXPECT_EQ(Screen.curY, 6);
  // The window is 10 by 4, so 11 and 5 are the first values past its edges. A refused move leaves
  // the cursor where it was instead of clamping it to the edge.
  const int outside[][2] = {{0, 1}, {11, 1}, {1, 0}, {1, 5}, {-3, 2}, {10, 5}};
  for (const auto& pos : outside) {
    MoveCursor(pos[0], pos[1]);
    EXPECT_EQ(CursorColumn(), 3) << pos[0] << "," << pos[1];
    EXPECT_EQ(CursorRow(), 2) << pos[0] << "," << pos[1];
  }
  MoveCursor(10, 4);
  EXPECT_EQ(Screen.curX, 20);
  EXPECT_EQ(Screen.curY, 8);
}

TEST_F(ConsoleModelTest, SetWindowIgnoresInvertedAndOffScreenRectangles) {
  SetWindow(11, 5, 20, 8);
  MoveCursor(2, 2);
  const int bad[][4] = {{21, 5, 20, 8}, {11, 9, 20, 8}, {0, 5, 20, 8},
                        {11, 0, 20, 8}, {11, 5, 81, 8}, {11, 5, 20, 26}};
  for (const auto& r : bad) {
    SetWindow(r[0], r[1], r[2], r[3]);
    EXPECT_EQ(Screen.winLeft, 11);
    EXPECT_EQ(Screen.winTop, 5);
    EXPECT_EQ(Screen.winRight, 20);
    EXPECT_EQ(Screen.winBottom, 8);
    // Window column 2 is screen column 12, so a refused rectangle leaves the cursor alone too. An
    // accepted one homes it, as the single-cell window below shows.
    EXPECT_EQ(Screen.curX, 12);
  }
  SetWindow(80, 25, 80, 25);  // a single cell is a window
  EXPECT_EQ(Screen.winLeft, 80);
  EXPECT_EQ(Screen.curY, 25);
}

struct AttrCase {
  uint8_t start;
  bool foreground;  // else background
  int colour;
  uint8_t expected;
};

// The low four bits hold the foreground, the next three the background, and the top bit the blink.
// For example, 11 + 128 is 0x8B, and with the background 1 of 0x17 it gives 0x9B.
TEST_F(ConsoleModelTest, ColoursSetTheirBitsAndKeepTheOthers) {
  const AttrCase cases[] = {
      {0x17, true, 15, 0x1F},                                // background kept
      {0x17, true, 11 + 128, 0x9B},                          // blinking NormalColor
      {0x10, true, 27, 0x9B},                                // above 15: blinks with colour mod 16
      {0x97, true, 3, 0x13},                                 // 15 or less clears the blink bit
      {0x07, false, 11, 0x37},                               // background keeps three bits
      {0x0F, false, 15, 0x7F},      {0x87, false, 1, 0x97},  // blink and foreground kept
      {0x7F, false, 0, 0x0F},       {0x70, true, 0, 0x70},   // reverse video: black on grey
  };
  for (const AttrCase& c : cases) {
    SetTextAttribute(c.start);
    if (c.foreground)
      SetForeground(c.colour);
    else
      SetBackground(c.colour);
    EXPECT_EQ(TextAttribute(), c.expected) << std::hex << int(c.start) << " " << std::dec
                                           << (c.foreground ? "fg " : "bg ") << c.colour;
  }
}

TEST_F(ConsoleModelTest, WrittenCellsTakeTheCurrentAttribute) {
  SetForeground(11 + 128);
  WriteText("A");
  SetForeground(11);
  WriteText("B");
  EXPECT_EQ(con->AttrAt(1, 1), 0x8B);
  EXPECT_EQ(con->AttrAt(2, 1), 0x0B);
}

TEST_F(ConsoleModelTest, FullWidthScrollsLeaveHintsAndNarrowOnesDoNot) {
  // Starts from an empty list so that the indices below count only the scrolls made here.
  Screen.hints.clear();
  SetWindow(1, 2, 80, 24);
  // The window has 23 rows, so window row 23 is screen row 24, its last, and NewLine has to
  // scroll. Likewise window row 5 is screen row 6.
  MoveCursor(1, 23);
  NewLine();  // scrolls rows 2..24 up
  MoveCursor(1, 5);
  InsertRow();  // rows 6..24 down
  DeleteRow();
  ASSERT_EQ(Screen.hints.size(), 3u);
  EXPECT_EQ(Screen.hints[0].top, 2);
  EXPECT_EQ(Screen.hints[0].bottom, 24);
  EXPECT_EQ(Screen.hints[0].direction, 1);
  EXPECT_EQ(Screen.hints[1].top, 6);
  EXPECT_EQ(Screen.hints[1].direction, -1);
  EXPECT_EQ(Screen.hints[2].direction, 1);
  EXPECT_EQ(Screen.hints[2].left, 1);
  EXPECT_EQ(Screen.hints[2].right, 80);

  PresentScreen();
  EXPECT_TRUE(Screen.hints.empty());
  // Giving up one column is enough: the window now spans columns 2 to 80, and the insert must
  // record no hint.
  SetWindow(2, 2, 80, 24);
  InsertRow();
  EXPECT_TRUE(Screen.hints.empty());
}

TEST_F(ConsoleModelTest, ALongRunOfScrollsDropsItsHints) {
  PresentScreen();
  // 26 scrolls are one more than the screen has rows.
  for (int i = 0; i < 26; ++i) {
    MoveCursor(1, 25);
    NewLine();
  }
  // The backend replays hints on its shadow of the terminal, so a list that lost only
  // its oldest entries would leave the shadow wrong: either all are kept or none.
  EXPECT_TRUE(Screen.hints.empty() || Screen.hints.size() == 26u) << Screen.hints.size();
}

TEST_F(ConsoleModelTest, GetKeyShowsTheScreenAndSplitsExtendedKeys) {
  con->Keys("a<Down>");
  const int before = con->Presents();
  EXPECT_EQ(GetKey(), 'a');
  // Asking for a key presents the screen once, so pending output is visible before the program
  // waits.
  EXPECT_EQ(con->Presents(), before + 1);
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(GetKey(), scan::kDown);
  // An empty queue throws, so a test whose script is too short fails instead of hanging.
  EXPECT_THROW(GetKey(), ScriptExhausted);
}

TEST_F(ConsoleModelTest, BreakEndsTheRunWithCode255) {
  con->Keys("<Break>");
  try {
    GetKey();
    FAIL() << "no ProgramEnd";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 255);
  }
}

TEST_F(ConsoleModelTest, WaitForEnterEchoesAndErasesOnlyWhatWasTyped) {
  MoveCursor(3, 4);
  WriteText("Hit: ");
  // Backspace takes b, c makes "ac", and Left and F1 are ignored. Of the next three backspaces two
  // remove c and a, while the third finds nothing typed and must spare the prompt. Then d stays,
  // Esc is ignored, Enter ends the wait and x remains queued.
  con->Keys("ab<Bksp>c<Left><F1><Bksp><Bksp><Bksp>d<Esc><Enter>x");
  WaitForEnter();
  EXPECT_EQ(con->Row(4), "  Hit: d");
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 5);
  EXPECT_EQ(con->KeysLeft(), 1u);
}

TEST_F(ConsoleModelTest, PauseShowsTheScreenAndAdvancesTheClock) {
  const int before = con->Presents();
  StartTone(440);
  Pause(std::chrono::milliseconds(120));
  StopTone();
  EXPECT_EQ(con->Presents(), before + 1);
  EXPECT_EQ(con->Clock().count(), 120);
  ASSERT_EQ(con->Tones().size(), 2u);
  EXPECT_EQ(con->Tones()[0].hz, 440);
  EXPECT_EQ(con->Tones()[1].hz, 0);
  // The clock is simulated: it moves by the length of the pause, so the stop is stamped at 120 ms
  // without real waiting.
  EXPECT_EQ(con->Tones()[1].start.count(), 120);
}

TEST_F(ConsoleModelTest, CursorShapes) {
  HideCursor();
  EXPECT_EQ(con->ShownCursor(), CursorShape::kHidden);
  BlockCursor();
  EXPECT_EQ(con->ShownCursor(), CursorShape::kBlock);
  NormalCursor();
  EXPECT_EQ(con->ShownCursor(), CursorShape::kUnderline);
}

struct ScriptCase {
  const char* script;
  std::vector<int> codes;  // as GetKey returns them
};

// A plain key yields one code and an extended key 0 followed by its scan code. Names ignore case,
// <#n> gives a plain code, <0;n> an extended one, and <<> spells the < character itself.
TEST_F(ConsoleModelTest, KeyScriptsSpellEveryKey) {
  const ScriptCase cases[] = {
      {"aZ 9", {'a', 'Z', ' ', '9'}},
      {"<Enter><Esc><Bksp><Tab>", {13, 27, 8, 9}},
      {"<Home><End><Up><Down>", {0, 71, 0, 79, 0, 72, 0, 80}},
      {"<Left><Right><PgUp><PgDn>", {0, 75, 0, 77, 0, 73, 0, 81}},
      {"<Ins><Del><Alt-X>", {0, 82, 0, 83, 0, 45}},
      {"<F1><F10>", {0, 59, 0, 68}},
      {"<#200><#1><0;99>", {200, 1, 0, 99}},
      {"<<>a<<><enter><alt-x>", {'<', 'a', '<', 13, 0, 45}},
  };
  for (const ScriptCase& c : cases) {
    con->Keys(c.script);
    std::vector<int> got;
    // Drains the queue completely, so the next script starts with no keys left over.
    while (con->KeysLeft() > 0) {
      got.push_back(GetKey());
      if (got.back() == 0) got.push_back(GetKey());
    }
    EXPECT_EQ(got, c.codes) << c.script;
  }
}

TEST_F(ConsoleModelTest, WaitsInAScriptMoveTheClockBeforeTheNextKey) {
  // The clock stands at 0 for a and at 250 for b. The two waits before Home add 100 + 50, which
  // makes 400, and its second code adds nothing.
  con->Keys("a<Wait 250>b<wait 100><Wait 50><Home>");
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(Now().count(), 0);
  EXPECT_EQ(GetKey(), 'b');
  EXPECT_EQ(Now().count(), 250);
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(Now().count(), 400) << "both waits, before the extended key's first code";
  EXPECT_EQ(GetKey(), 71);
  EXPECT_EQ(Now().count(), 400);
  EXPECT_EQ(con->KeysLeft(), 0u) << "a wait is no key";
}

TEST_F(ConsoleModelTest, MalformedScriptsAreRefused) {
  // Covers unknown names, an unclosed bracket, a code that does not fit in a byte, a missing code
  // or name, and waits whose length is absent, not a number or negative.
  for (const char* bad :
       {"<Nope>", "<Enter", "<F11>", "<#256>", "<0;>", "<>", "<Wait>", "<Wait x>", "<Wait -5>"})
    EXPECT_THROW(con->Keys(bad), std::invalid_argument) << bad;
}

}  // namespace
