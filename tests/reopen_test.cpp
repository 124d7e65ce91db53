// Reopening where the reader stopped: the Last_Line_Read key read at start (and the
// values that open at the first line instead), written at exit by the rules of the other
// two keys, and whole runs that come back to the same top line, in a book and in a
// compiled guide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guide_fixture.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

// The fixture's Genesis: chapters of 31, 25 and 24 verses, one line each (80 lines).
std::string GenesisLine(int line) {
  const int chapter = line <= 31 ? 1 : line <= 56 ? 2 : 3;
  const int verse = line - (chapter == 1 ? 0 : chapter == 2 ? 31 : 56);
  const std::string ref = "GEN " + std::to_string(chapter) + ":" + std::to_string(verse);
  return ref + " Text of " + ref + ".";
}

class ReopenTest : public GuideTest {
 protected:
  // The extra lines follow three fixed ones. The save test builds its expected file from the same
  // three, so a change here has to be made there too.
  void PutConfigLines(const std::vector<std::string>& extra) {
    std::vector<std::string> lines = {";Sorvel configuration", "Last_File_Read = KJV 1",
                                      "Last_Study_Guide = 1"};
    lines.insert(lines.end(), extra.begin(), extra.end());
    Put("sorvel.cfg", DosLines(lines));
  }
};

struct ValueCase {
  const char* line;
  int topLine;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one the fixture already has.
class ReopenValues : public ReopenTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ReopenValues, TheFirstPageOpensAtTheRecordedLineOrTheFirst) {
  const ValueCase& c = GetParam();
  PutConfigLines({c.line});
  RunToPrompt("");
  EXPECT_EQ(Row(2), GenesisLine(c.topLine)) << c.line;
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

// The key is matched in any case and blanks after the value do no harm, but a blank before the key
// hides it. The value must be a plain decimal number within the document: 80 is taken and 81 is
// not, and "$1E" is not read as hexadecimal 30.
INSTANTIATE_TEST_SUITE_P(
    Table, ReopenValues,
    ::testing::Values(ValueCase{"Last_Line_Read = 30", 30}, ValueCase{"last_line_read = 7  ", 7},
                      ValueCase{"LAST_LINE_READ = 80", 80},  // the last line, on a short page
                      ValueCase{"Last_Line_Read = 81", 1},   // beyond the document
                      ValueCase{"Last_Line_Read = 99999999", 1}, ValueCase{"Last_Line_Read = 0", 1},
                      ValueCase{"Last_Line_Read = -3", 1}, ValueCase{"Last_Line_Read = abc", 1},
                      ValueCase{"Last_Line_Read = 12x", 1}, ValueCase{"Last_Line_Read = $1E", 1},
                      ValueCase{"Last_Line_Read=30", 1},  // the value is "0", as for the others
                      ValueCase{";Last_Line_Read = 30", 1}, ValueCase{" Last_Line_Read = 30", 1},
                      ValueCase{"Last_Line_Read", 1}, ValueCase{"; no key at all", 1}));

TEST_F(ReopenTest, TheLastLineOpensAloneOnAShortPage) {
  PutConfigLines({"Last_Line_Read = 80"});
  RunToPrompt("<PgDn><Up>");
  EXPECT_EQ(con->ErrorBeeps(), 1) << "nothing lies below the last line";
  EXPECT_EQ(Row(2), GenesisLine(79));
  EXPECT_EQ(Row(3), GenesisLine(80));
}

TEST_F(ReopenTest, OnlyTheFirstPageOfARunReopens) {
  PutConfigLines({"Last_Line_Read = 30"});
  RunToPrompt("<Esc><Esc>");
  EXPECT_EQ(Row(2), GenesisLine(1)) << "after the book picker the pager starts at the top";
}

struct SaveCase {
  const char* what;
  std::vector<std::string> extra;
  const char* keys;
  std::vector<std::string> after;
};

class ReopenSaves : public ReopenTest, public ::testing::WithParamInterface<SaveCase> {};

// The whole file is compared, so the test also holds that the other lines keep their text and
// their order.
TEST_P(ReopenSaves, TheExitRecordsTheTopLine) {
  const SaveCase& c = GetParam();
  PutConfigLines(c.extra);
  EXPECT_EQ(Run(c.keys), 0) << c.what;
  std::vector<std::string> after = {";Sorvel configuration", "Last_File_Read = KJV 1",
                                    "Last_Study_Guide = 1"};
  after.insert(after.end(), c.after.begin(), c.after.end());
  EXPECT_EQ(Get("sorvel.cfg"), DosLines(after)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReopenSaves,
    ::testing::Values(SaveCase{"appended after an empty line and a comment",
                               {},
                               "<PgDn><PgDn><Alt-X>",
                               {"", ";LAST LINE READ will be the top line at the next start",
                                "Last_Line_Read = 45"}},
                      SaveCase{"replaced where it stands, every such line",
                               {"Last_Line_Read = 7", ";end", "LAST_LINE_READ=x"},
                               "<Down><Down><Alt-X>",
                               {"Last_Line_Read = 3", ";end", "Last_Line_Read = 3"}},
                      SaveCase{"the first line replaces too",
                               {"Last_Line_Read = 7"},
                               "<Home><Alt-X>",
                               {"Last_Line_Read = 1"}},
                      SaveCase{"a file without the key that ends on the first line stays as it was",
                               {},
                               "<PgDn><Home><Alt-X>",
                               {}},
                      SaveCase{"from the book picker, the pager's last top line",
                               {},
                               "<End><Esc><Alt-X>",
                               {"", ";LAST LINE READ will be the top line at the next start",
                                "Last_Line_Read = 58"}}));

TEST_F(ReopenTest, ASecondRunComesBackToTheSameLine) {
  EXPECT_EQ(Run("<PgDn><Down><Alt-X>"), 0);
  NextRun();
  RunToPrompt("");
  EXPECT_EQ(Row(2), GenesisLine(24));
}

TEST_F(ReopenTest, ACompiledGuideReopensAtItsLineToo) {
  PutGuides({{"Long guide", {"GEN 1:1-31"}}});
  std::vector<std::string> body;
  for (int v = 1; v <= 31; ++v) body.push_back("\x1f" + GenesisLine(v));
  Put("1.csg", CompiledFile(1, "Long guide", body));
  Put("sorvel.cfg", DosLines({"Last_File_Read = CSG 1", "Last_Study_Guide = 1"}));
  EXPECT_EQ(Run("<Down><Down><Down><Down><Down><Alt-X>"), 0);
  // The line ends on both sides make this match a whole line; without the last one, 60 would pass
  // as well.
  EXPECT_NE(Get("sorvel.cfg").find("\r\nLast_Line_Read = 6\r\n"), std::string::npos)
      << Get("sorvel.cfg");
  NextRun();
  RunToPrompt("");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Long guide");
  EXPECT_EQ(Row(2), GenesisLine(3)) << "line 6: header, TOP OF FILE, a separator, then 1:1";
}

TEST_F(ReopenTest, TheUsersGuideInPlaceOfAMissingBookOpensAndRecordsItsFirstLine) {
  PutConfigLines({"Last_Line_Read = 9"});
  Remove("kjv/GEN.txt");
  RunToPrompt("<Enter>");
  EXPECT_EQ(Row(2), "Users guide line 1") << "the guide opens at its own first line";
  NextRun();
  // PgDn moves within the guide, yet 1 is expected, not the guide's own top line. The key already
  // stands in the file with 9, so the 1 replaces it instead of being left out.
  EXPECT_EQ(Run("<Enter><PgDn><Alt-X>"), 0);
  EXPECT_NE(Get("sorvel.cfg").find("\r\nLast_Line_Read = 1\r\n"), std::string::npos)
      << "its lines are no lines of Genesis, which the next start opens";
}

}  // namespace
