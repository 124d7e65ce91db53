// Tests of reading whole keys and of the key table look-up every screen uses: the rows of
// a key tried from the top, runs of plain codes, the catch-all row, and each refusal.
#include "console/key_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "support/scenario.h"

namespace {

// The scenario fixture for its headless console: keys to read and tones to hear.
class KeyTableTest : public ScenarioTest {};

TEST_F(KeyTableTest, WholeKeysAndCommandKeys) {
  struct Case {
    const char* script;
    bool extended;
    int whole;    // as GetWholeKey gives it
    int command;  // as GetCommandKey gives it
  };
  const Case cases[] = {
      {"a", false, 'a', 'A'},
      {"z", false, 'z', 'Z'},
      {"Q", false, 'Q', 'Q'},
      {"<Enter>", false, 13, 13},
      {"{", false, '{', '{'},
      {"`", false, '`', '`'},
      {"<#224>", false, 224, 224},
      {"<Down>", true, scan::kDown, scan::kDown},
      {"<Alt-X>", true, scan::kAltX, scan::kAltX},
      // an extended key whose scan code is a lower-case letter's code stays as it is
      {"<0;100>", true, 100, 100},
  };
  for (const Case& c : cases) {
    con->Keys(c.script);
    con->Keys(c.script);
    const Key whole = GetWholeKey();
    EXPECT_EQ(whole.extended, c.extended) << c.script;
    EXPECT_EQ(whole.code, c.whole) << c.script;
    const Key command = GetCommandKey();
    EXPECT_EQ(command.extended, c.extended) << c.script;
    EXPECT_EQ(command.code, c.command) << c.script;
  }
  // Both codes of an extended key were taken: nothing is left over for GetKey.
  EXPECT_THROW(GetKey(), ScriptExhausted);
}

// A small screen: a counter moved by the table below, and a log of what acted.
struct Counter {
  int value = 0;
  Key key;
  std::vector<std::string> log;
};

// clang-format off
const KeyRow<Counter> kCounterKeys[] = {
    {Extended(scan::kUp),   [](const Counter& c) { return c.value < 2; }, [](Counter& c) { ++c.value; c.log.push_back("up"); }},
    {Extended(scan::kUp),   [](const Counter& c) { return c.value < 5; }, [](Counter& c) { c.value += 3; c.log.push_back("jump"); }},
    {Plain('0', '9'),       Always<Counter>, [](Counter& c) { c.value = c.key.code - '0'; c.log.push_back("digit"); }},
    {Plain(13),             Always<Counter>, [](Counter& c) { c.log.push_back("enter"); }},
    {kAnyExtendedKey,       [](const Counter& c) { return c.value != 0; }, [](Counter& c) { c.log.push_back("other"); }},
};
// clang-format on

TEST_F(KeyTableTest, FirstRowThatTakesTheKeyActs) {
  struct Case {
    int start;
    Key key;
    bool acted;
    int value;
    const char* logged;  // "" when nothing acted
  };
  const Case cases[] = {
      {0, {true, scan::kUp}, true, 1, "up"},
      {1, {true, scan::kUp}, true, 2, "up"},
      {2, {true, scan::kUp}, true, 5, "jump"},  // the first row no longer holds
      {4, {true, scan::kUp}, true, 7, "jump"},
      {5, {true, scan::kUp}, true, 5, "other"},  // neither Up row holds: the catch-all
      {0, {true, scan::kUp}, true, 1, "up"},
      {3, {false, '0'}, true, 0, "digit"},
      {3, {false, '7'}, true, 7, "digit"},
      {3, {false, '9'}, true, 9, "digit"},
      {3, {false, '/'}, false, 3, ""},  // just below the run
      {3, {false, ':'}, false, 3, ""},  // just above it
      {3, {false, 13}, true, 3, "enter"},
      {3, {true, 13}, true, 3, "other"},  // an extended key is never a plain one
      {0, {true, scan::kDown}, false, 0, ""},
      {2, {true, scan::kDown}, true, 2, "other"},
      {2, {false, 27}, false, 2, ""},
  };
  for (const Case& c : cases) {
    Counter counter;
    counter.value = c.start;
    counter.key = c.key;
    const bool acted = ActOnKey(kCounterKeys, counter, c.key, Refusal::kNothing);
    const std::string what = std::to_string(c.start) + (c.key.extended ? " ext " : " plain ") +
                             std::to_string(c.key.code);
    EXPECT_EQ(acted, c.acted) << what;
    EXPECT_EQ(counter.value, c.value) << what;
    const std::vector<std::string> logged =
        *c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{};
    EXPECT_EQ(counter.log, logged) << what;
  }
}

TEST_F(KeyTableTest, EachRefusalSoundsOnlyForAKeyNoRowTakes) {
  struct Case {
    Refusal refusal;
    int errorBeeps;
    int editBeeps;
  };
  const Case cases[] = {
      {Refusal::kNothing, 0, 0},
      {Refusal::kErrorBeep, 1, 0},
      {Refusal::kEditBeep, 0, 1},
  };
  for (const Case& c : cases) {
    con->ClearTones();
    Counter counter;
    EXPECT_FALSE(ActOnKey(kCounterKeys, counter, Key{false, 'x'}, c.refusal));
    EXPECT_EQ(con->ErrorBeeps(), c.errorBeeps);
    EXPECT_EQ(con->EditBeeps(), c.editBeeps);
    // A key that acts is never refused.
    con->ClearTones();
    EXPECT_TRUE(ActOnKey(kCounterKeys, counter, Key{false, 13}, c.refusal));
    EXPECT_TRUE(con->Tones().empty());
  }
}

}  // namespace
