// The help viewer: the listing and its prompt where the text ended, lines cut at 255
// characters, the screen for a missing file, and exactly one key consumed.
#include "reader/help_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/helpers.h"
#include "support/scenario.h"

namespace {

const std::string kPrompt = "Hit Any Key \xC4\xC4\x10";  // Row() cuts the closing blank

class HelpViewTest : public ScenarioTest {
 protected:
  // Fills the screen with a pattern so that a missing ClearWindow shows.
  void Scribble() {
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col) PutChar(col, row, '#');
  }
  // The keys are queued before the call because ShowHelpFile waits for one before it returns; with
  // none queued it throws ScriptExhausted.
  void Show(std::string_view keys) {
    Scribble();
    con->Keys(keys);
    ShowHelpFile("help.txt");
  }
  // The listed rows are skipped, not checked, so the caller must compare them itself. After
  // Scribble, an empty row proves that it was cleared.
  void ExpectBlankRowsExcept(std::initializer_list<int> rows) {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (std::find(rows.begin(), rows.end(), row) != rows.end()) continue;
      EXPECT_EQ(Row(row), "") << "row " << row;
    }
  }
};

TEST_F(HelpViewTest, EmptyFileGivesThePromptAtTheTopLeft) {
  Put("help.txt", "");
  Show("x");
  EXPECT_EQ(Row(1), kPrompt);
  // Checked by character because Row() trims it. The prompt is 15 visible characters and this
  // blank, which puts the cursor in column 17.
  EXPECT_EQ(con->CharAt(16, 1), ' ');
  EXPECT_EQ(Screen.curX, 17);
  EXPECT_EQ(Screen.curY, 1);
  ExpectBlankRowsExcept({1});
  EXPECT_EQ(con->ShownCursor(), CursorShape::kHidden);
}

TEST_F(HelpViewTest, LinesAreListedAndThePromptFollowsOnTheNextRow) {
  Put("help.txt", DosLines({"First line", "", "  indented"}));
  Show("x");
  EXPECT_EQ(Row(1), "First line");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "  indented");
  EXPECT_EQ(Row(4), kPrompt);
  ExpectBlankRowsExcept({1, 3, 4});
}

TEST_F(HelpViewTest, LineOfEightyIsFollowedByAnEmptyRow) {
  // Eighty characters fill the row and already move the cursor to the next one; the line end then
  // moves it once more, hence the empty row 2.
  const std::string line(80, 'A');
  Put("help.txt", DosLines({line, "next"}));
  Show("x");
  EXPECT_EQ(Row(1), line);
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "next");
  EXPECT_EQ(Row(4), kPrompt);
}

TEST_F(HelpViewTest, LongLineIsCutAfterItsTwoHundredFiftyFifthCharacter) {
  std::string line;
  for (int i = 0; i < 255; ++i) line += static_cast<char>('a' + i % 26);
  // 300 characters, of which the 45 Zs must vanish rather than appear as a line of their own. The
  // 255 kept fill three rows of 80 and 15 columns of row 4, so "after" comes on row 5.
  Put("help.txt", DosLines({line + std::string(45, 'Z'), "after"}));
  Show("x");
  EXPECT_EQ(Row(1), line.substr(0, 80));
  EXPECT_EQ(Row(2), line.substr(80, 80));
  EXPECT_EQ(Row(3), line.substr(160, 80));
  EXPECT_EQ(Row(4), line.substr(240));
  EXPECT_EQ(Row(5), "after");
  EXPECT_EQ(Row(6), kPrompt);
}

TEST_F(HelpViewTest, LongFileScrollsAndLeavesItsLastRowsAboveThePrompt) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("Help line " + std::to_string(i));
  Put("help.txt", DosLines(lines));
  Show("x");
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(Row(row), lines[row + 5]) << "row " << row;
  EXPECT_EQ(Row(25), kPrompt);
}

TEST_F(HelpViewTest, MissingFileGivesTwoCentredLines) {
  // No file is put in place first. The key is still awaited and consumed, as the last check of
  // this test shows.
  Show("x");
  EXPECT_EQ(Row(12), std::string(27, ' ') + "Help file is not available");
  EXPECT_EQ(Row(14), std::string(32, ' ') + "Hit Any Key ...");
  ExpectBlankRowsExcept({12, 14});
  // The 32 blanks and 15 characters end at column 47; a closing blank, trimmed by Row(), takes 48.
  EXPECT_EQ(Screen.curX, 49);
  EXPECT_EQ(Screen.curY, 14);
  EXPECT_EQ(con->KeysLeft(), 0u);
}

TEST_F(HelpViewTest, OneKeyIsConsumedAndAnExtendedKeyWhole) {
  struct Case {
    const char* keys;
    size_t left;  // an extended key counts as one
  };
  const Case cases[] = {{"xy", 1}, {"<F1>y", 1}, {"<Down><Up>", 1}, {"<Enter>", 0}, {"<Esc>", 0}};
  Put("help.txt", DosLines({"text"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Show(c.keys);
    EXPECT_EQ(con->KeysLeft(), c.left);
    EXPECT_EQ(con->ShownCursor(), CursorShape::kHidden);
    // Empties the queue, or a leftover key would answer the next case's wait. An extended key
    // arrives as 0 and then its code, so a 0 calls for a second read.
    while (con->KeysLeft() > 0)
      if (GetKey() == 0) GetKey();
  }
  // What stays queued is the key after the extended one, untouched.
  Show("<F1>y");
  // Had only the leading 0 of F1 been consumed, this read would return its code instead of y.
  EXPECT_EQ(GetKey(), 'y');
}

TEST_F(HelpViewTest, WaitsWithTheBlockCursorInTheCallersAttribute) {
  Put("help.txt", DosLines({"text"}));
  SetTextAttribute(0x1E);
  Scribble();
  // With no key queued the wait itself throws, which freezes the screen and cursor as they are
  // during the wait; after a normal return the cursor is hidden again.
  EXPECT_THROW(ShowHelpFile("help.txt"), ScriptExhausted);
  EXPECT_EQ(con->ShownCursor(), CursorShape::kBlock);
  EXPECT_EQ(Attr(1, 1), 0x1E);
  // Row 2 holds the prompt, which must keep the caller's attribute just as the text above it does.
  EXPECT_EQ(Attr(1, 2), 0x1E);
}

}  // namespace
