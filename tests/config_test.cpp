// The configuration file: what the reader takes from each kind of line, what both
// rewrites put back, and that a rewrite failing at any of its file operations leaves
// "sorvel.cfg" whole (old or new) and no scratch copy behind.
#include "shell/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

// The tests share one pattern: put a "sorvel.cfg" in place, set the globals, call the reader or a
// rewrite, then compare the globals or the whole file byte for byte. The globals outlive a call,
// so each table row has to set them again.
class ConfigTest : public ScenarioTest {
 protected:
  // The values start-up leaves before the configuration is read, with a guide number
  // from the guide list, so that an absent key shows as an untouched value.
  void StartUpValues() {
    LastFileRead.clear();
    // Seven differs from the 1 that a bad guide number gives, so a row can tell an ignored line
    // (7) from a line read as 0 or X (1).
    CurrentGuide = 7;
    GuideListTop = 1;
    KeepCompiled = true;
  }

  // Fails the rewrite at its first, second, third ... file operation until one run gets
  // through without meeting the fault. After every failed run the configuration must be
  // byte for byte the old or the new one, the run must have ended with the error stop and
  // the injected error number, and no scratch copy may be left.
  void CrashAtEveryStep(void (*rewrite)(), const std::string& before, const std::string& after,
                        const std::string& name) {
    int failures = 0;
    // The loop has no end condition of its own: it leaves by the break once a run gets through,
    // and the limit of 200 below stops a rewrite that would fail for ever.
    for (int n = 1;; ++n) {
      SCOPED_TRACE(name + " failing at operation " + std::to_string(n));
      ASSERT_LT(n, 200) << "the rewrite never got through";
      ResetFileServices();
      // The round before may already have put the new file in place, so the old one is written
      // again; otherwise a later round could pass without changing anything.
      Put("sorvel.cfg", before);
      LastFileRead = "CSG 3";
      CurrentGuide = 3;
      // The toggle flips this global. A round that began with false would write YES where the
      // expected new file says NO.
      KeepCompiled = true;
      // Armed after the set-up, so that it is the rewrite that meets the fault.
      InjectFileFault(n, ioerr::kDiskWriteError);
      bool ended = false;
      try {
        rewrite();
      } catch (const ProgramEnd& end) {
        ended = true;
        EXPECT_EQ(end.code, ioerr::kDiskWriteError);
      }
      // In the last round the fault was never met and is still waiting; it is disarmed before the
      // checks below look at the files.
      InjectFileFault(0, 0);
      ASSERT_TRUE(Has("sorvel.cfg"));
      const std::string now = Get("sorvel.cfg");
      // Either content is right here, because the fault may strike before or after the new file
      // takes the old one's place.
      EXPECT_TRUE(now == before || now == after) << now;
      EXPECT_FALSE(Has("~tmp~"));
      if (!ended) {
        // A run that met no fault has no excuse for the old content, so the new one alone is
        // accepted.
        EXPECT_EQ(now, after);
        break;
      }
      ++failures;
    }
    // Open, create, reads, writes, close, flush, replace: a rewrite has many steps, and
    // every one of them must have been failed once.
    EXPECT_GE(failures, 5);
  }
};

// The lines are the file's content, and the last four fields are the globals after reading it. A
// row whose file lacks a key repeats the value from StartUpValues for it.
struct ReadCase {
  const char* what;
  std::vector<std::string> lines;
  std::string lastFileRead;
  int currentGuide;
  int guideListTop;
  bool keepCompiled;
};

// The key, the equals sign and the blanks around it take 17 characters, and 17 + 283 = 300. Cut to
// 255, the line keeps 255 - 17 = 238 letters of its value, which the reader turns into capitals.
const std::string kLong300 = "Last_File_Read = " + std::string(283, 'k');

// A key counts from the first column, in any case, even as the start of a longer word. The file
// value starts two characters after the equals sign, so "=KJV 19" loses its K; with no equals sign
// it starts at the line's second character, which gives "AST_FILE_READ". Keeping needs a blank
// between the sign and YES, so "=YES" turns it off, while "= yes" later in the line still turns it
// on.
const ReadCase kReadCases[] = {
    {"key in any case", {"last_file_read = kjv 19"}, "KJV 19", 7, 1, true},
    {"no blank after =", {"LAST_FILE_READ=KJV 19"}, "JV 19", 7, 1, true},
    {"trailing blanks stay", {"Last_File_Read = csg 3  "}, "CSG 3  ", 7, 1, true},
    {"no = at all", {"Last_File_Read"}, "AST_FILE_READ", 7, 1, true},
    {"prefix of a longer word", {"Last_File_Readers = KJV 2"}, "KJV 2", 7, 1, true},
    {"leading blank ignored", {" Last_File_Read = KJV 5"}, "", 7, 1, true},
    {"comment ignored", {";Last_File_Read = KJV 5"}, "", 7, 1, true},
    {"last line wins",
     {"Last_File_Read = KJV 5", "", "Last_File_Read = KJV 6"},
     "KJV 6",
     7,
     1,
     true},
    {"300 characters cut to 255", {kLong300}, std::string(238, 'K'), 7, 1, true},
    {"keep = yes", {"Keep_Compiled_Study_Guides = yes"}, "", 7, 1, true},
    {"keep =YES", {"Keep_Compiled_Study_Guides=YES"}, "", 7, 1, false},
    {"keep = Y", {"Keep_Compiled_Study_Guides = Y"}, "", 7, 1, false},
    {"keep = NO", {"Keep_Compiled_Study_Guides = NO"}, "", 7, 1, false},
    {"keep = YES anywhere", {"keep_compiled_study_guides = no ;x = yes"}, "", 7, 1, true},
    {"keep last line wins",
     {"Keep_Compiled_Study_Guides = NO", "Keep_Compiled_Study_Guides = YES"},
     "",
     7,
     1,
     true},
    {"guide 12", {"Last_Study_Guide = 12"}, "", 12, 4, true},
    {"guide 9", {"Last_Study_Guide = 9"}, "", 9, 1, true},
    {"guide 5", {"Last_Study_Guide = 5"}, "", 5, 1, true},
    {"guide 0", {"Last_Study_Guide = 0"}, "", 1, 1, true},
    {"guide -3", {"Last_Study_Guide = -3"}, "", 1, 1, true},
    {"guide X", {"Last_Study_Guide = X"}, "", 1, 1, true},
    {"guide beyond the list", {"Last_Study_Guide = 150"}, "", 150, 142, true},
    {"guide in hex", {"Last_Study_Guide = $10"}, "", 16, 8, true},
    {"all three",
     {";Sorvel", "Last_File_Read = CSG 4", "Last_Study_Guide = 4",
      "Keep_Compiled_Study_Guides = NO"},
     "CSG 4",
     4,
     1,
     false},
    {"nothing set", {";only", "", "Other = 3"}, "", 7, 1, true},
};

TEST_F(ConfigTest, ReaderTakesEachKindOfLineAsTheTableSays) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    Put("sorvel.cfg", DosLines(c.lines));
    StartUpValues();
    ReadConfig();
    EXPECT_EQ(LastFileRead, c.lastFileRead);
    EXPECT_EQ(CurrentGuide, c.currentGuide);
    // The list top follows the guide as guide - 8, but not below 1: guide 12 gives 4, 150 gives
    // 142, and 9 or less gives 1.
    EXPECT_EQ(GuideListTop, c.guideListTop);
    EXPECT_EQ(KeepCompiled, c.keepCompiled);
  }
}

TEST_F(ConfigTest, ReaderStopsAtCtrlZAndTakesBareLineFeeds) {
  // Since the last line of a key wins, KJV 3 would show if the reader went past the Ctrl-Z. The
  // hex escape ends at the L because L is no hex digit; a following letter from A to F would be
  // taken into it.
  Put("sorvel.cfg",
      "Last_Study_Guide = 3\nLast_File_Read = KJV 2\r\n\x1aLast_File_Read = KJV 3\r\n");
  StartUpValues();
  ReadConfig();
  EXPECT_EQ(CurrentGuide, 3);
  EXPECT_EQ(LastFileRead, "KJV 2");
}

TEST_F(ConfigTest, MissingFileIsAnErrorStopForTheReaderAndBothRewrites) {
  for (void (*step)() : {ReadConfig, SaveConfig, ToggleKeepCompiled}) {
    Remove("sorvel.cfg");
    // Zero stands for a step that returned normally, so a missing error stop fails the comparison
    // below.
    int code = 0;
    try {
      step();
    } catch (const ProgramEnd& end) {
      code = end.code;
    }
    EXPECT_EQ(code, ioerr::kFileNotFound);
    EXPECT_FALSE(Has("~tmp~"));
    // A rewrite must not make up a new configuration from the current settings when there is none
    // to copy.
    EXPECT_FALSE(Has("sorvel.cfg"));
  }
}

// Both fields are whole files as lines; the rows share the settings KJV 19 and guide 12, which the
// test sets before each save.
struct SaveCase {
  const char* what;
  std::vector<std::string> before;
  std::vector<std::string> after;
};

// The semicolon makes this a line that is copied, not replaced, so it shows that copying also cuts
// at 255 characters.
const std::string kLine300 = ";" + std::string(299, 'c');

// Each line that starts with a key, even "Last_Study_Guide_Old", is replaced by the key in its
// standard spelling with the current value. A key not met at the start of a line is appended as
// three lines: a blank, a comment and the setting. Both missing thus add six, the file before the
// guide. An indented or commented key does not count as met.
const SaveCase kSaveCases[] = {
    {"comments only grow by six lines",
     {";one", ";two"},
     {";one", ";two", "", ";LAST FILE READ will be first file loaded", "Last_File_Read = KJV 19",
      "", ";LAST STUDY GUIDE will be the active study guide", "Last_Study_Guide = 12"}},
    {"empty file",
     {},
     {"", ";LAST FILE READ will be first file loaded", "Last_File_Read = KJV 19", "",
      ";LAST STUDY GUIDE will be the active study guide", "Last_Study_Guide = 12"}},
    {"lines replaced where they stand",
     {";c", "last_study_guide = 3", "x", "last_file_read = kjv 1",
      "Keep_Compiled_Study_Guides = NO"},
     {";c", "Last_Study_Guide = 12", "x", "Last_File_Read = KJV 19",
      "Keep_Compiled_Study_Guides = NO"}},
    {"every key line replaced",
     {"Last_File_Read = KJV 1", "Last_Study_Guide = 1", "LAST_FILE_READ=KJV 2",
      "Last_Study_Guide_Old = 2"},
     {"Last_File_Read = KJV 19", "Last_Study_Guide = 12", "Last_File_Read = KJV 19",
      "Last_Study_Guide = 12"}},
    {"leading blank and comment copied, lines still appended",
     {" Last_File_Read = KJV 1", ";Last_File_Read = KJV 2", "Last_Study_Guide = 2"},
     {" Last_File_Read = KJV 1", ";Last_File_Read = KJV 2", "Last_Study_Guide = 12", "",
      ";LAST FILE READ will be first file loaded", "Last_File_Read = KJV 19"}},
    {"300 characters cut to 255",
     {kLine300, "Last_File_Read = KJV 1", "Last_Study_Guide = 1"},
     {kLine300.substr(0, 255), "Last_File_Read = KJV 19", "Last_Study_Guide = 12"}},
};

TEST_F(ConfigTest, SaveReplacesItsKeysAndAppendsWhatIsMissing) {
  for (const SaveCase& c : kSaveCases) {
    SCOPED_TRACE(c.what);
    Put("sorvel.cfg", DosLines(c.before));
    LastFileRead = "KJV 19";
    CurrentGuide = 12;
    SaveConfig();
    EXPECT_EQ(Get("sorvel.cfg"), DosLines(c.after));
    EXPECT_FALSE(Has("~tmp~"));
  }
}

// The first save appends both keys, and the second must find those lines again. The comments
// appended with them start with a semicolon, so they are not mistaken for keys.
TEST_F(ConfigTest, SecondSaveAppendsNothingAndWritesTheNewValuesInPlace) {
  Put("sorvel.cfg", DosLines({";Sorvel settings", ";by hand"}));
  LastFileRead = "KJV 19";
  CurrentGuide = 2;
  SaveConfig();
  LastFileRead = "CSG 3";
  CurrentGuide = 3;
  SaveConfig();
  EXPECT_EQ(Get("sorvel.cfg"),
            DosLines({";Sorvel settings", ";by hand", "",
                      ";LAST FILE READ will be first file loaded", "Last_File_Read = CSG 3", "",
                      ";LAST STUDY GUIDE will be the active study guide", "Last_Study_Guide = 3"}));
}

TEST_F(ConfigTest, SaveThenReadGivesTheSameSettingsBack) {
  Put("sorvel.cfg", DosLines({"last_file_read = kjv 19"}));
  StartUpValues();
  ReadConfig();
  EXPECT_EQ(LastFileRead, "KJV 19");
  CurrentGuide = 11;
  SaveConfig();
  // Wiping the globals between saving and reading makes sure that the values checked below come
  // from the file. The list top is not saved but worked out again: 11 - 8 = 3.
  StartUpValues();
  ReadConfig();
  EXPECT_EQ(LastFileRead, "KJV 19");
  EXPECT_EQ(CurrentGuide, 11);
  EXPECT_EQ(GuideListTop, 3);
}

TEST_F(ConfigTest, SaveOverwritesAStaleScratchFile) {
  // The scratch file must be started afresh: if the save added to it, the old line would end up in
  // the configuration and break the exact comparison.
  Put("~tmp~", "left over from a crash\r\n");
  Put("sorvel.cfg", DosLines({"Last_File_Read = KJV 1", "Last_Study_Guide = 1"}));
  LastFileRead = "KJV 2";
  CurrentGuide = 2;
  SaveConfig();
  EXPECT_EQ(Get("sorvel.cfg"), DosLines({"Last_File_Read = KJV 2", "Last_Study_Guide = 2"}));
  EXPECT_FALSE(Has("~tmp~"));
}

// The setting before is kept apart from the file's lines because the two may disagree, and the
// toggle goes by the global.
struct ToggleCase {
  const char* what;
  std::vector<std::string> before;
  bool keepBefore;
  std::vector<std::string> after;
  bool keepAfter;
};

// At each key line the toggle flips the global and writes the result, ignoring what the line said.
// Starting from true, two key lines get NO and then YES, and the global ends as true again. Unlike
// a save, the toggle appends nothing when the key is missing, and the setting then stays as it
// was.
const ToggleCase kToggleCases[] = {
    {"yes becomes no",
     {";c", "Keep_Compiled_Study_Guides = YES", "Last_File_Read = KJV 1"},
     true,
     {";c", "Keep_Compiled_Study_Guides = NO", "Last_File_Read = KJV 1"},
     false},
    {"no becomes yes, whatever the line said",
     {"keep_compiled_study_guides=maybe"},
     false,
     {"Keep_Compiled_Study_Guides = YES"},
     true},
    {"no key line: unchanged",
     {";c", "", "Last_Study_Guide = 4"},
     true,
     {";c", "", "Last_Study_Guide = 4"},
     true},
    {"two key lines switch twice",
     {"Keep_Compiled_Study_Guides = YES", ";x", "KEEP_COMPILED_STUDY_GUIDES = YES"},
     true,
     {"Keep_Compiled_Study_Guides = NO", ";x", "Keep_Compiled_Study_Guides = YES"},
     true},
    {"leading blank is no key line",
     {" Keep_Compiled_Study_Guides = YES"},
     false,
     {" Keep_Compiled_Study_Guides = YES"},
     false},
    {"300 characters cut to 255",
     {kLine300, "Keep_Compiled_Study_Guides = NO"},
     false,
     {kLine300.substr(0, 255), "Keep_Compiled_Study_Guides = YES"},
     true},
};

TEST_F(ConfigTest, ToggleSwitchesOnceForEveryKeyLine) {
  for (const ToggleCase& c : kToggleCases) {
    SCOPED_TRACE(c.what);
    Put("sorvel.cfg", DosLines(c.before));
    KeepCompiled = c.keepBefore;
    ToggleKeepCompiled();
    EXPECT_EQ(Get("sorvel.cfg"), DosLines(c.after));
    EXPECT_EQ(KeepCompiled, c.keepAfter);
    EXPECT_FALSE(Has("~tmp~"));
  }
}

TEST_F(ConfigTest, SaveFailingAtAnyStepLeavesOldOrNewFile) {
  const std::string before = DosLines({";c", "Last_File_Read = KJV 1", "Last_Study_Guide = 1"});
  // CSG 3 and guide 3 are the settings CrashAtEveryStep makes before each round, so the two must
  // be changed together.
  const std::string after = DosLines({";c", "Last_File_Read = CSG 3", "Last_Study_Guide = 3"});
  CrashAtEveryStep(SaveConfig, before, after, "SaveConfig");
}

// With neither key in the old file, the save also writes six added lines after the copied one, so
// the faults reach that stage too.
TEST_F(ConfigTest, SaveFailingWhileAppendingLeavesOldOrNewFile) {
  const std::string before = DosLines({";only a comment"});
  const std::string after = DosLines(
      {";only a comment", "", ";LAST FILE READ will be first file loaded", "Last_File_Read = CSG 3",
       "", ";LAST STUDY GUIDE will be the active study guide", "Last_Study_Guide = 3"});
  CrashAtEveryStep(SaveConfig, before, after, "SaveConfig appending");
}

TEST_F(ConfigTest, ToggleFailingAtAnyStepLeavesOldOrNewFile) {
  // The line after the key makes the rewrite go on copying once the setting has been flipped, so a
  // fault can also fall between the flip and the end of the file.
  const std::string before = DosLines({";c", "Keep_Compiled_Study_Guides = YES", "x"});
  const std::string after = DosLines({";c", "Keep_Compiled_Study_Guides = NO", "x"});
  CrashAtEveryStep(ToggleKeepCompiled, before, after, "ToggleKeepCompiled");
}

}  // namespace
