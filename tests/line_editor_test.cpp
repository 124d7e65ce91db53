// Tests of the line editor: a table of edits (default, width, mode, keys -> text, ending
// key, beeps, mode after), and what the field and the cursor look like while it waits.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "shell/globals.h"

namespace {

// Remembers the cursor and the field's row each time the editor waits for a key.
class WatchingConsole : public HeadlessConsole {
 public:
  // The state just before a key is read, so entry i shows the effect of the keys before key i. The
  // column is a screen column, not one relative to the window.
  struct Seen {
    int column;
    CursorShape shape;
    std::string row;
  };
  int watchedRow = 1;
  std::vector<Seen> seen;

  // Records first and then hands over to the scripted keys, so the final Enter or Esc adds an
  // entry as well: n keys give n entries.
  Key ReadKey() override {
    seen.push_back(Seen{Screen.curX, Screen.cursor, Row(watchedRow)});
    return HeadlessConsole::ReadKey();
  }
};

class LineEditTest : public ::testing::Test {
 protected:
  // The globals are reset first because the editor works on shared screen and mode state that an
  // earlier test may have changed.
  void SetUp() override {
    ResetGlobals();
    InsertMode = true;  // as start-up leaves it
    con = std::make_unique<WatchingConsole>();
    UseBackend(con.get());
  }
  // The backend is registered as a raw pointer while the fixture owns the console. It has to be
  // withdrawn here, before the fixture's members are destroyed, or the global would point to a
  // dead object.
  void TearDown() override { UseBackend(nullptr); }

  std::unique_ptr<WatchingConsole> con;
};

// One row of the table. Keys are typed as they stand, with named keys in angle brackets and <#n>
// for a character code. The last key is 13 for Enter or 27 for Esc.
struct EditCase {
  const char* what;
  const char* text;  // the default
  int width;
  bool insert;  // InsertMode at entry
  const char* keys;
  const char* expected;
  int lastKey;
  int beeps;
  bool insertAfter;
};

constexpr bool kIns = true, kOvr = false;

// The first-key rule runs through these rows: a character typed first replaces the default, while
// a moving or deleting key first keeps it for editing. Ins and refused keys leave the rule in
// force. The cursor may stand one past the field, where typing beeps: with "AB" in width 3, Home
// and three Rights reach that place, so the fourth Right and the x make 2 beeps. Trailing blanks
// are cut from the result, leading ones stay.
const EditCase kCases[] = {
    {"empty default: Home, Left, Backspace beep", "", 10, kIns, "<Home><Left><Bksp><Enter>", "", 13,
     3, kIns},
    {"a letter replaces the default", "ABC", 10, kIns, "x<Enter>", "x", 13, 0, kIns},
    {"End keeps the default", "ABC", 10, kIns, "<End>x<Enter>", "ABCx", 13, 0, kIns},
    {"Ins keeps the first-key rule", "ABC", 10, kIns, "<Ins>x<Enter>", "x", 13, 0, kOvr},
    {"Ins from overwrite", "ABC", 10, kOvr, "<Ins>x<Enter>", "x", 13, 0, kIns},
    {"Ins twice", "ABC", 10, kIns, "<Ins><Ins>x<Enter>", "x", 13, 0, kIns},
    {"typing fills the field, one more beeps", "", 5, kIns, "abcdef<Enter>", "abcde", 13, 1, kIns},
    {"overwrite fills the field too", "", 5, kOvr, "abcdef<Enter>", "abcde", 13, 1, kOvr},
    {"insert into a full field loses the last", "ABCDE", 5, kIns, "<Home>x<Enter>", "xABCD", 13, 0,
     kIns},
    {"overwrite at the start", "ABCDE", 5, kOvr, "<Home>x<Enter>", "xBCDE", 13, 0, kOvr},
    {"insert in the middle", "ABC", 10, kIns, "<Home><Right>x<Enter>", "AxBC", 13, 0, kIns},
    {"Left keeps the default", "ABC", 10, kIns, "<Left>x<Enter>", "ABxC", 13, 0, kIns},
    {"Esc empties whatever was typed", "ABC", 10, kIns, "<End>xyz<Esc>", "", 27, 0, kIns},
    {"Esc on an empty field", "", 10, kIns, "<Esc>", "", 27, 0, kIns},
    {"Enter on blanks", "", 10, kIns, "   <Enter>", "", 13, 0, kIns},
    {"Enter at once returns the default", "ABC", 10, kIns, "<Enter>", "ABC", 13, 0, kIns},
    {"leading and inner blanks stay", "", 10, kIns, "  a b  <Enter>", "  a b", 13, 0, kIns},
    {"refused extended keys beep and keep the first-key rule", "AB", 10, kIns,
     "<Up><Down><PgUp><PgDn><F1><F10><Alt-X>x<Enter>", "x", 13, 7, kIns},
    {"refused controls beep", "", 10, kIns, "<Tab><#7><#10><#12><#14><#26><#28><Enter>", "", 13, 7,
     kIns},
    {"codes 1-6 and 29-31 are text", "", 10, kIns, "<#1><#6><#29><#31>\xff<Enter>",
     "\x01\x06\x1d\x1f\xff", 13, 0, kIns},
    {"End at the end after editing beeps", "ABC", 10, kIns, "<End><End><Enter>", "ABC", 13, 1,
     kIns},
    {"End moves past the last non-blank", "ABC", 10, kIns, "<Home><End>x<Enter>", "ABCx", 13, 0,
     kIns},
    {"End on a field of blanks goes to the start", "", 10, kIns, "  <End>x<Enter>", "x", 13, 0,
     kIns},
    {"Right stops beyond the field", "ABC", 3, kIns, "<Right><Enter>", "ABC", 13, 1, kIns},
    {"Right may step one past the field", "AB", 3, kIns,
     "<Home><Right><Right><Right><Right>x<Enter>", "AB", 13, 2, kIns},
    {"Del removes at the cursor", "ABC", 10, kIns, "<Home><Del><Enter>", "BC", 13, 0, kIns},
    {"Del past the field changes nothing but keeps the default", "ABC", 3, kIns, "<Del>x<Enter>",
     "ABC", 13, 1, kIns},
    {"Del at the end of a short text keeps it", "ABC", 10, kIns, "<Del>x<Enter>", "ABCx", 13, 0,
     kIns},
    {"Backspace removes in insert mode", "ABCD", 10, kIns, "<Left><Left><Bksp><Enter>", "ACD", 13,
     0, kIns},
    {"Backspace blanks in overwrite mode", "ABCD", 10, kOvr, "<Left><Left><Bksp><Enter>", "A CD",
     13, 0, kOvr},
    {"Backspace keeps the default", "ABC", 10, kIns, "<Bksp>x<Enter>", "ABx", 13, 0, kIns},
    {"Backspace to the start, then beeps", "AB", 10, kIns, "<Bksp><Bksp><Bksp><Enter>", "", 13, 1,
     kIns},
    {"overwrite past the text", "AB", 3, kOvr, "<End>cd<Enter>", "ABc", 13, 1, kOvr},
    {"overwrite leaves the rest", "ABCDEF", 10, kOvr, "<Home>xy<Enter>", "xyCDEF", 13, 0, kOvr},
    {"inner blank made by overwrite stays", "ABC", 10, kOvr, "<Home><Right> <Enter>", "A C", 13, 0,
     kOvr},
    {"a default longer than the field is cut", "ABCDEFG", 4, kIns, "<Enter>", "ABCD", 13, 0, kIns},
    {"a longer default is still replaced", "ABCDEFG", 4, kIns, "x<Enter>", "x", 13, 0, kIns},
    {"yes-or-no field", "NO", 3, kIns, "YES<Enter>", "YES", 13, 0, kIns},
};

TEST_F(LineEditTest, KeyTable) {
  for (const EditCase& c : kCases) {
    SCOPED_TRACE(c.what);
    UseBackend(con.get());
    // One console serves all rows, so the tones, the mode and the last key are set anew for each;
    // otherwise a value left by the row before could make this one pass or fail.
    con->ClearTones();
    InsertMode = c.insert;
    LastEditKey = 0;
    std::string text = c.text;
    con->Keys(c.keys);
    // The text goes in as the default and comes out as the result. The mode and the last key are
    // changed by the call too, which the checks below rely on.
    const EditEnd end = EditLine(5, 3, c.width, text, InsertMode, LastEditKey);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(LastEditKey, c.lastKey);
    EXPECT_EQ(end, c.lastKey == 27 ? EditEnd::kEsc : EditEnd::kEnter);
    EXPECT_EQ(con->EditBeeps(), c.beeps);
    // A refused key makes the editor's own beep, which is counted apart from the error tone; no
    // row may sound the latter.
    EXPECT_EQ(con->ErrorBeeps(), 0);
    EXPECT_EQ(InsertMode, c.insertAfter);
    // A key left over would mean that the editor stopped too early, and it would also be read by
    // the next row.
    EXPECT_EQ(con->KeysLeft(), 0u);
    EXPECT_EQ(Screen.cursor, CursorShape::kHidden);
  }
}

TEST_F(LineEditTest, AnEmptyFieldShowsBlanksWithTheCursorAtItsStart) {
  // Fills the row with marks so that the field's edges show: columns 1 to 4 and 15 to 30 must keep
  // theirs, and the ten between must be blanked although the text is empty.
  MoveCursor(1, 3);
  WriteText(std::string(30, '#'));
  con->watchedRow = 3;
  std::string text;
  con->Keys("<Enter>");
  EditLine(5, 3, 10, text, InsertMode, LastEditKey);
  ASSERT_EQ(con->seen.size(), 1u);
  EXPECT_EQ(con->seen[0].row, "####" + std::string(10, ' ') + std::string(16, '#'));
  EXPECT_EQ(con->seen[0].column, 5);
  EXPECT_EQ(con->seen[0].shape, CursorShape::kBlock);
}

TEST_F(LineEditTest, TheFieldFollowsTheTextAndTheCursorItsPosition) {
  SetWindow(11, 1, 80, 25);  // the field is window-relative
  con->watchedRow = 3;
  std::string text = "AB";
  con->Keys("<Ins>x<Home>yz<Enter>");
  EditLine(5, 3, 4, text, InsertMode, LastEditKey);
  ASSERT_EQ(con->seen.size(), 6u);
  // Column 5 of a window that begins at screen column 11 is screen column 15.
  const int start = 11 + 4;  // screen column of the field
  struct {
    const char* row;
    int column;
    CursorShape shape;
  } expected[] = {
      {"AB", start + 2, CursorShape::kBlock},      // the default, cursor behind it
      {"AB", start + 2, CursorShape::kUnderline},  // Ins: overwrite now
      {"x", start + 1, CursorShape::kUnderline},   // the default replaced
      {"x", start, CursorShape::kUnderline},       // Home
      {"y", start + 1, CursorShape::kUnderline},   // overwritten
      {"yz", start + 2, CursorShape::kUnderline},
  };
  // Entry 0 is the state before any key. The expected rows leave out the blanks at the right,
  // since Row returns the line without them; that is why "x" alone also shows that the default
  // "AB" was wiped.
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(con->seen[i].row, std::string(14, ' ') + expected[i].row);
    EXPECT_EQ(con->seen[i].column, expected[i].column);
    EXPECT_EQ(con->seen[i].shape, expected[i].shape);
  }
  EXPECT_EQ(text, "yz");
}

TEST_F(LineEditTest, AFullFieldPutsTheCursorRightOfIt) {
  con->watchedRow = 2;
  std::string text;
  con->Keys("abc<Enter>");
  EditLine(1, 2, 3, text, InsertMode, LastEditKey);
  ASSERT_EQ(con->seen.size(), 4u);
  EXPECT_EQ(con->seen[3].row, "abc");
  // The field covers columns 1 to 3, so a full one leaves the cursor at 4, outside the field.
  EXPECT_EQ(con->seen[3].column, 4);
}

TEST_F(LineEditTest, WritesInTheCurrentAttributeAndSetsNoColour) {
  SetTextAttribute(0x1E);
  std::string text = "AB";
  con->Keys("<Enter>");
  EditLine(5, 3, 6, text, InsertMode, LastEditKey);
  EXPECT_EQ(TextAttribute(), 0x1E);
  EXPECT_EQ(con->AttrAt(5, 3), 0x1E);
  // Column 10 is the last of the six and holds only a blank, so this shows that the padding is
  // painted too. Column 11 keeps the old attribute, so nothing is written beyond the width.
  EXPECT_EQ(con->AttrAt(10, 3), 0x1E);
  EXPECT_EQ(con->AttrAt(11, 3), 0x07);
}

TEST_F(LineEditTest, AFieldInTheBottomRightCornerDoesNotScroll) {
  MoveCursor(1, 1);
  WriteText("top");
  std::string text;
  con->Keys("abcde<Enter>");
  // The field takes columns 76 to 80 of the last row. Writing a character to the last cell
  // normally moves the cursor on and scrolls the screen, which would carry "top" out of row 1.
  EditLine(76, 25, 5, text, InsertMode, LastEditKey);
  EXPECT_EQ(text, "abcde");
  EXPECT_EQ(con->Row(1), "top");
  EXPECT_EQ(con->Row(25), std::string(75, ' ') + "abcde");
}

// Break gives no EditEnd value: the exception passes through the editor to its caller, so nothing
// after the call runs and the "ab" typed so far is not taken as an answer.
TEST_F(LineEditTest, BreakEndsTheRunFromTheEditor) {
  std::string text;
  con->Keys("ab<Break>");
  EXPECT_THROW(EditLine(1, 1, 10, text, InsertMode, LastEditKey), ProgramEnd);
}

}  // namespace
