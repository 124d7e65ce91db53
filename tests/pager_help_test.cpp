// The pager's help page: it tells of every key of the pager's table and of no other,
// fits the screen, and ? or H shows it over the page in the help viewer's manner and
// returns to the same page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_table.h"
#include "reader/pager.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

bool Holds(const std::vector<Key>& keys, Key key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The two lists are compared both ways. A told key first goes through CommandKey, since the table
// is searched in that form, but the check for doubles uses the key as told, so two different keys
// may lead to one row.
TEST(PagerHelp, TellsOfEveryKeyOfTheTableAndOfNoOther) {
  const std::vector<Key> table = PagerTableKeys();
  std::vector<Key> told;
  for (const Key& key : PagerHelpKeys()) {
    EXPECT_FALSE(Holds(told, key)) << "told twice: " << key.extended << " " << key.code;
    told.push_back(key);
    EXPECT_TRUE(Holds(table, CommandKey(key)))
        << "no row of the table: " << key.extended << " " << key.code;
  }
  std::vector<Key> toldAsLookedUp;
  for (const Key& key : told) toldAsLookedUp.push_back(CommandKey(key));
  for (const Key& key : table)
    EXPECT_TRUE(Holds(toldAsLookedUp, key))
        << "no line of the help page: " << key.extended << " " << key.code;
}

TEST(PagerHelp, FitsTheScreenAboveTheViewersPrompt) {
  const std::vector<std::string> lines = PagerHelpLines();
  // One row stays free for the viewer's prompt, which the screen test below expects directly under
  // the last line.
  EXPECT_LE(lines.size(), static_cast<size_t>(kScreenRows - 1));
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
}

class PagerHelpScreen : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
  }
};

TEST_F(PagerHelpScreen, QuestionMarkAndHShowThePageAndComeBackToTheSamePage) {
  const std::vector<std::string> lines = PagerHelpLines();
  for (const char* key : {"?", "h", "H"}) {
    SCOPED_TRACE(key);
    // Fresh globals and a new console for each key, so that the rows and the beeps checked below
    // come from this run alone.
    ResetGlobals();
    con = std::make_unique<HeadlessConsole>();
    UseBackend(con.get());
    // The page is turned first, so that coming back to it can be told from starting again at the
    // first line.
    RunToPrompt(std::string("<PgDn>") + key);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string shown = lines[i];
      // Row gives no trailing blanks, so they are cut here too. For a line of blanks alone
      // find_last_not_of gives npos, the added 1 wraps to 0, and the whole line is erased.
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(Row(static_cast<int>(i) + 1), shown) << "row " << i + 1;
    }
    EXPECT_EQ(Row(static_cast<int>(lines.size()) + 1), "Hit Any Key \xC4\xC4\x10");
    EXPECT_EQ(con->ErrorBeeps(), 0);
    ResetGlobals();
    con = std::make_unique<HeadlessConsole>();
    UseBackend(con.get());
    RunToPrompt(std::string("<PgDn>") + key + "<PgDn>");
    EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
    EXPECT_EQ(Row(2).substr(0, 9), "GEN 1:23 ") << "the key that ends the page does nothing else";
    EXPECT_EQ(con->ErrorBeeps(), 0);
  }
}

TEST_F(PagerHelpScreen, NamesTheKeysBeyondTheKeyBar) {
  std::string all;
  for (const std::string& line : PagerHelpLines()) all += line + "\n";
  for (const char* told :
       {"Beyond the key bar:", "  G ", "  F, / ", "  B, Alt-Left ", "  Alt-Right ", "  ?, H "})
    EXPECT_NE(all.find(told), std::string::npos) << told;
}

}  // namespace
