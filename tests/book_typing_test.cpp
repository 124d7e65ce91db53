// Type to pick in the book picker: letters and digits typed within a second of each
// other move the highlight to the first book, from the highlighted one on and wrapping,
// whose name or code begins with them; a pause starts afresh; other keys and texts that
// fit no book do nothing, silently.
#include "navigation/book_typing.h"

#include <gtest/gtest.h>

#include <string>

#include "navigation/book_picker.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

class BookTypingTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    NormalColor = 11;
    LoadBookList();
  }

  int Pick(int start, const std::string& keys) {
    con->Keys(keys + "<Enter>");
    const int chosen = BookPicker(start);
    EXPECT_EQ(con->KeysLeft(), 0u) << "the picker ended before the last key";
    return chosen;
  }
};

struct TypingCase {
  int start;
  const char* keys;
  int expected;
};

class TypesToPick : public BookTypingTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypesToPick, EnterReturnsTheBookTheTypingReached) {
  const TypingCase& c = GetParam();
  EXPECT_EQ(Pick(c.start, c.keys), c.expected) << "from " << c.start << " typing " << c.keys;
  EXPECT_TRUE(con->Tones().empty()) << "typing is silent";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypesToPick,
    ::testing::Values(TypingCase{1, "j", 6}, TypingCase{1, "jo", 6},
                      TypingCase{1, "joh", 43},  // John
                      TypingCase{0, "JOH", 43}, TypingCase{1, "1j", 62}, TypingCase{1, "1", 9},
                      TypingCase{1, "ps", 19}, TypingCase{1, "p", 19},   // Psalms before Proverbs
                      TypingCase{20, "p", 20},                           // Proverbs fits itself
                      TypingCase{21, "p", 50}, TypingCase{58, "p", 19},  // onward, then wrapping
                      TypingCase{1, "son", 22}, TypingCase{1, "song", 22},  // by code, by name
                      TypingCase{1, "x", 1},     // no book begins so: nothing
                      TypingCase{30, "jx", 32},  // x fits nothing, the j still moved
                      TypingCase{1, "rev", 66}, TypingCase{66, "g", 1},
                      // A pause of more than a second starts afresh; one of a second does not.
                      TypingCase{1, "j<Wait 1001>o", 31}, TypingCase{1, "j<Wait 1000>o", 6},
                      TypingCase{1, "jo<Wait 1500>joh", 43}, TypingCase{1, "1<Wait 2000>j", 18},
                      // Other keys are refused as before, and do not end what was typed.
                      TypingCase{1, "- .,", 1}, TypingCase{1, "j<Tab>oh", 43}));

TEST_F(BookTypingTest, EscStillReturnsNothingAfterTyping) {
  con->Keys("joh<Esc>");
  EXPECT_EQ(BookPicker(1), 0);
}

TEST_F(BookTypingTest, TheHighlightMovesOnTheGrid) {
  con->Keys("rev");
  try {
    BookPicker(1);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(Attr(50, 23), 0x30) << "Revelation, bottom of the third column";
  EXPECT_EQ(Attr(16, 2), 0x0B) << "Genesis no longer";
}

TEST(TypeToPick, ComparesWithoutRegardToCase) {
  ResetGlobals();
  BookTable[43] = {"JOH", "John"};
  BookTable[62] = {"1JO", "1 John"};
  BookTyping typing;
  int selection = 1;
  EXPECT_TRUE(TypeToPick(typing, 'J', 0, selection));
  EXPECT_EQ(selection, 43);
  EXPECT_FALSE(TypeToPick(typing, 'o', 10, selection)) << "John still fits: no move";
  EXPECT_EQ(selection, 43);
  EXPECT_FALSE(TypeToPick(typing, 'x', 20, selection));
  EXPECT_EQ(selection, 43);
  EXPECT_TRUE(TypeToPick(typing, '1', 5000, selection));
  EXPECT_EQ(selection, 62);
  ResetGlobals();
}

}  // namespace
