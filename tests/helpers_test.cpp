// Tests of the shared helpers: the text helpers and the number reader as tables, the
// frame, the beeps as tone sequences, and the dialogue conventions.
#include "console/helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "shell/globals.h"

namespace {

// The tests without the fixture call text helpers and compare only what they return. Those built
// on this fixture draw or sound through the global console functions, then read back what the
// HeadlessConsole recorded: characters and attributes by screen position, tones by start time.
// SetUp resets the shell's globals and installs a fresh console for each test, so cursor, colours,
// clock and beep counts start anew. The fixture owns the console, and the backend gets only a raw
// pointer to it.
class HelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    con = std::make_unique<HeadlessConsole>();
    UseBackend(con.get());
  }
  // Runs before the fixture's members are destroyed, so the backend never points at a dead
  // console.
  void TearDown() override { UseBackend(nullptr); }

  // Reduces each recorded tone to its pitch and start in milliseconds. A tone's length shows only
  // as the gap to the next start, and pitch 0 marks the silence that ends a beep.
  std::vector<std::pair<int, int64_t>> Tones() const {
    std::vector<std::pair<int, int64_t>> tones;
    for (const RecordedTone& t : con->Tones()) tones.emplace_back(t.hz, t.start.count());
    return tones;
  }

  std::unique_ptr<HeadlessConsole> con;
};

struct NumberCase {
  const char* text;
  int16_t value;
};

// The value is read as 32 bits first and cut to 16 afterwards: 70000 - 65536 gives 4464, and
// -32769 wraps to 32767. Blanks around the number are skipped, but a tab makes it malformed.
TEST(TextToIntTest, ReadsDecimalAndHexWithTheOld16BitHabits) {
  const NumberCase cases[] = {
      // plain decimal, signs and blanks
      {"0", 0},
      {"42", 42},
      {"+42", 42},
      {"-42", -42},
      {"007", 7},
      {"   7", 7},
      {"7   ", 7},
      {"  -12  ", -12},
      // beyond 16 bits: the low 16 bits
      {"32767", 32767},
      {"32768", -32768},
      {"-32768", -32768},
      {"-32769", 32767},
      {"65535", -1},
      {"65536", 0},
      {"70000", 4464},
      {"2147483647", -1},
      {"-2147483648", 0},
      // beyond a signed 32-bit number: 0, even where the low 16 bits would read -1
      {"2147483648", 0},
      {"2147549183", 0},
      {"-2147483649", 0},
      {"4294967296", 0},
      {"99999999999999999999", 0},
      // hexadecimal, either case, as 32-bit patterns
      {"$FF", 255},
      {"$ff", 255},
      {"$Ab", 171},
      {"$FFFF", -1},
      {"$10000", 0},
      {"$12345", 0x2345},
      {"$FFFFFFFF", -1},
      {"$100000000", 0},
      {"-$10", -16},
      // malformed or without digits
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"+", 0},
      {"$", 0},
      {"-$", 0},
      {"12a", 0},
      {"1 2", 0},
      {"1.5", 0},
      {"$G", 0},
      {"ABC", 0},
      {"--1", 0},
      {"\t1", 0},
      {"1\t", 0},
  };
  // The quotes in the message make leading and trailing blanks visible when a case fails.
  for (const NumberCase& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextHelpersTest, IntToText) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(123), "123");
  EXPECT_EQ(IntToText(-45), "-45");
  EXPECT_EQ(IntToText(-32768), "-32768");
}

TEST(TextHelpersTest, RepeatChar) {
  EXPECT_EQ(RepeatChar(0, '-'), "");
  EXPECT_EQ(RepeatChar(3, '-'), "---");
  EXPECT_EQ(RepeatChar(255, 'x').size(), 255u);
  EXPECT_EQ(RepeatChar(-1, 'x'), "");
}

struct CenterCase {
  const char* text;
  int width;
  const char* expected;
};

// The blanks in front are (width - length) / 2, cut toward zero: "ab" in 7 gets 5 / 2 = 2, and
// "abcd" in 3 gets -1 / 2 = 0. A negative result also adds nothing, and text that is too long is
// not shortened.
TEST(TextHelpersTest, CenterTextRoundsTowardZeroAndAddsNothingBehind) {
  const CenterCase cases[] = {
      {"ab", 6, "  ab"},   {"ab", 7, "  ab"},     {"abc", 6, " abc"}, {"abc", 3, "abc"},
      {"abcd", 3, "abcd"}, {"abcde", 3, "abcde"}, {"", 4, "  "},      {"", 5, "  "},
  };
  for (const CenterCase& c : cases)
    EXPECT_EQ(CenterText(c.text, c.width), c.expected) << c.text << " in " << c.width;
}

TEST(TextHelpersTest, TrimRightCutsOnlyBlanks) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"   ", ""}, {"ab  ", "ab"}, {"  ab", "  ab"}, {"a b ", "a b"}, {"ab\t", "ab\t"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(TrimRight(text), expected) << text;
}

TEST(TextHelpersTest, UpperTextChangesOnlyAToZ) {
  // The characters { ` @ sit right beside z, a and A in the code table, so a range that is off by
  // one would change them.
  EXPECT_EQ(UpperText("abz ABZ 09 {}`@"), "ABZ ABZ 09 {}`@");
  EXPECT_EQ(UpperText("\x81\x82\xa4"), "\x81\x82\xa4");  // accented letters of CP437
  EXPECT_EQ(UpperText(""), "");
}

// The name is looked for inside a list of devices, not the other way round. So the fragments "COM"
// and "1" pass, while "PRN.TXT" fails because it is longer than the entry it begins with.
TEST(TextHelpersTest, GetsFormFeedIsASubstringTest) {
  for (const char* yes : {"PRN", "LPT1", "LPT3", "COM4", "AUX", "LPT", "PRN LPT1", "COM", "1"})
    EXPECT_TRUE(GetsFormFeed(yes)) << yes;
  for (const char* no : {"CON", "NUL", "LPT4", "PRN.TXT", "OUT.TXT", "prn", "COM5"})
    EXPECT_FALSE(GetsFormFeed(no)) << no;
}

TEST(TextHelpersTest, SaveErrorMessages) {
  EXPECT_EQ(SaveErrorMessage(3), "*** PATH NOT FOUND ***");
  EXPECT_EQ(SaveErrorMessage(4), "*** TOO MANY OPEN FILES ***");
  EXPECT_EQ(SaveErrorMessage(5), "*** FILE ACCESS DENIED ***");
  EXPECT_EQ(SaveErrorMessage(152), "*** DRIVE NOT READY ***");
  EXPECT_EQ(SaveErrorMessage(101), "*** CAN'T WRITE TO DISK -- ERROR# 101 ***");
  // Code 2 has no text of its own and gets the general message with its number.
  EXPECT_EQ(SaveErrorMessage(2), "*** CAN'T WRITE TO DISK -- ERROR# 2 ***");
}

TEST_F(HelpersTest, DrawBoxFramesWithoutTouchingTheInside) {
  // Box coordinates count from the window's corner: column 2, row 2 is screen column 12, row 6.
  // Row and AttrAt take screen positions.
  SetWindow(11, 5, 30, 15);
  for (int row = 1; row <= 6; ++row) {
    MoveCursor(1, row);
    WriteText(std::string(12, '.'));
  }
  // Changed after the dots are written, so the attributes tell frame cells (0x1E) from untouched
  // ones (0x07).
  SetTextAttribute(0x1E);
  MoveCursor(5, 9);
  DrawBox(2, 2, 6, 5);
  const std::string top = "\xda\xc4\xc4\xc4\xbf", side = "\xb3...\xb3",
                    bottom = "\xc0\xc4\xc4\xc4\xd9";
  EXPECT_EQ(con->Row(5), std::string(10, ' ') + std::string(12, '.'));
  EXPECT_EQ(con->Row(6), std::string(10, ' ') + "." + top + "......");
  EXPECT_EQ(con->Row(7), std::string(10, ' ') + "." + side + "......");
  EXPECT_EQ(con->Row(8), std::string(10, ' ') + "." + side + "......");
  EXPECT_EQ(con->Row(9), std::string(10, ' ') + "." + bottom + "......");
  EXPECT_EQ(con->Row(10), std::string(10, ' ') + std::string(12, '.'));
  EXPECT_EQ(con->AttrAt(12, 6), 0x1E);
  EXPECT_EQ(con->AttrAt(13, 7), 0x07);
}

// Writing the cell at column 80, row 25 would normally move the screen up a line, and the top
// corners would be lost from row 1.
TEST_F(HelpersTest, DrawBoxOnTheWholeScreenDoesNotScroll) {
  MoveCursor(5, 1);
  WriteText("top");
  DrawBox(1, 1, 80, 25);
  EXPECT_EQ(con->CharAt(1, 1), 218);
  EXPECT_EQ(con->CharAt(5, 1), 196);
  EXPECT_EQ(con->CharAt(80, 25), 217);
  EXPECT_EQ(con->CharAt(1, 25), 192);
  EXPECT_EQ(con->CharAt(80, 12), 179);
  EXPECT_EQ(con->CharAt(40, 12), ' ');
}

TEST_F(HelpersTest, ErrorBeepAndEditBeepAreTheirTwoTones) {
  ErrorBeep();
  using T = std::vector<std::pair<int, int64_t>>;
  EXPECT_EQ(Tones(), (T{{1000, 0}, {700, 100}, {0, 150}}));
  EXPECT_EQ(con->ErrorBeeps(), 1);
  EXPECT_EQ(con->EditBeeps(), 0);
  con->ClearTones();
  EditBeep();
  // The clock runs on from the first beep's end at 150, as ClearTones empties the tones and both
  // beep counts but not the time.
  EXPECT_EQ(Tones(), (T{{1200, 150}, {1000, 200}, {0, 250}}));
  EXPECT_EQ(con->ErrorBeeps(), 0);
  EXPECT_EQ(con->EditBeeps(), 1);
}

TEST_F(HelpersTest, GiveWarningIsTwoErrorBeepsAroundFiveSeconds) {
  GiveWarning();
  EXPECT_EQ(con->ErrorBeeps(), 2);
  // Three tones for each beep. It is an ASSERT because the next check reads index 3, the first
  // tone of the second beep.
  ASSERT_EQ(con->Tones().size(), 6u);
  EXPECT_EQ(con->Tones()[3].start.count(), 150 + 5000);
  EXPECT_EQ(con->Clock().count(), 150 + 5000 + 150);
}

TEST_F(HelpersTest, ShowBlinkingCentresInEightyColumnsAndRestoresTheColour) {
  // Foreground 11 on background 1 is attribute 0x1B, and the blink bit 0x80 makes it 0x9B.
  NormalColor = 11;
  SetBackground(1);
  SetForeground(NormalColor);
  MoveCursor(1, 20);
  WriteText(std::string(80, '#'));
  ShowBlinking(20, "HELLO", NormalColor);
  // 37 blanks, then the text; the rest of the row is left as it was.
  EXPECT_EQ(con->Row(20), std::string(37, ' ') + "HELLO" + std::string(38, '#'));
  EXPECT_EQ(con->AttrAt(38, 20), 0x9B);
  // The 37 leading blanks, (80 - 5) / 2, are written in the blinking attribute too. Column 43, the
  // first after the text, keeps the old one.
  EXPECT_EQ(con->AttrAt(1, 20), 0x9B);
  EXPECT_EQ(con->AttrAt(43, 20), 0x1B);
  EXPECT_EQ(TextAttribute(), 0x1B);
}

}  // namespace
