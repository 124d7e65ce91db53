// The export screen: its box and texts, what reaches the target (lines less their marker
// column, a form feed for the device names), the silent ways out, the refusal to write
// the document onto itself, the error messages for targets that cannot be written,
// printing through the spooler, and the pager's page shown again afterwards.
#include "reader/export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "support/scenario.h"

namespace fs = std::filesystem;

namespace {

const std::string kLongLine = "\x1f" + std::string(299, 'y');

// The document's file, as the export reads it: a verse line, an empty line, a line of
// only its marker, trailing blanks, a line longer than a read.
const std::vector<std::string> kDocument = {"\x1fGEN 1:1 In the beginning.", "", "x",
                                            " and trailing blanks   ", kLongLine};
// What the target must receive.
const std::vector<std::string> kExported = {"GEN 1:1 In the beginning.", "", "",
                                            "and trailing blanks   ", std::string(254, 'y')};

class ExportTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    Put("kjv/GEN.txt", DosLines(kDocument));
    DocPath = "kjv\\GEN.txt";
    CurrentBook = 1;
    NormalColor = 11;
    // The pager's page window and colours, over a page of text.
    SetForeground(NormalColor);
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col) PutChar(col, row, '.');
    SetWindow(1, 2, 80, 24);
    before_ = Files();
  }
  void TearDown() override {
    if (pathChanged_) setenv("PATH", oldPath_.c_str(), 1);
    ScenarioTest::TearDown();
  }

  void Export(std::string_view keys) {
    con->Keys(keys);
    ExportDocument();
    EXPECT_EQ(con->KeysLeft(), 0u);
  }

  // Every file under the working directory with its content.
  std::set<std::pair<std::string, std::string>> Files() const {
    std::set<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) {
        const std::string rel = fs::relative(e.path(), dir).string();
        files.insert({rel, Get(rel)});
      }
    return files;
  }
  bool NothingWritten() const { return Files() == before_; }

  // Screen row 10 is the box's row 2, where the messages go: the text from column 15,
  // less trailing blanks.
  std::string MessageRow() const { return TrimRight(Row(10).substr(14, 50)); }
  bool MessageBlinks(const std::string& text) const {
    const int column = 15 + static_cast<int>(MessageRow().find_first_not_of(' '));
    return MessageRow().find(text) != std::string::npos && (Attr(column, 10) & 0x80) != 0;
  }

  // A stand-in for the print spooler, first on the PATH: records its input, and exits
  // with the given status.
  void InstallSpooler(int status) {
    const std::string bin = Path("bin");
    fs::create_directories(bin);
    const std::string script = bin + "/lpr";
    Put("bin/lpr",
        "#!/bin/sh\ncat > '" + Path("printed") + "'\nexit " + std::to_string(status) + "\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const char* old = getenv("PATH");
    UsePath(bin + ":" + (old != nullptr ? old : ""));
  }
  void UsePath(const std::string& path) {
    if (!pathChanged_) {
      const char* old = getenv("PATH");
      oldPath_ = old != nullptr ? old : "";
      pathChanged_ = true;
    }
    setenv("PATH", path.c_str(), 1);
  }

  std::set<std::pair<std::string, std::string>> before_;

 private:
  std::string oldPath_;
  bool pathChanged_ = false;
};

TEST_F(ExportTest, BoxAndTextsStandWhereTheyBelong) {
  Export("<Esc>");
  EXPECT_EQ(Row(8), std::string(13, '.') + "\xDA" + std::string(50, '\xC4') + "\xBF" +
                        std::string(15, '.'));
  for (int row = 9; row <= 17; ++row) {
    EXPECT_EQ(Row(row).substr(0, 14), std::string(13, '.') + "\xB3") << "row " << row;
    EXPECT_EQ(Row(row).substr(64), "\xB3" + std::string(15, '.')) << "row " << row;
  }
  EXPECT_EQ(Row(18), std::string(13, '.') + "\xC0" + std::string(50, '\xC4') + "\xD9" +
                         std::string(15, '.'));
  // Inside the frame, from screen column 15: the texts centred in 50 columns.
  auto inside = [&](int row) { return TrimRight(Row(row).substr(14, 50)); };
  EXPECT_EQ(inside(9), "");
  EXPECT_EQ(inside(10), std::string(12, ' ') + "Write Current Sorvel File");
  EXPECT_EQ(inside(11), " " + std::string(48, '\xC4'));
  EXPECT_EQ(inside(12), std::string(7, ' ') + "VALID DOS filename to write to disk,");
  EXPECT_EQ(inside(13), std::string(9, ' ') + "or the location of your printer");
  EXPECT_EQ(inside(14), std::string(5, ' ') + "(ie. PRN, LPT1, LPT2, COM1, COM2, etc.)");
  EXPECT_EQ(inside(15), "");
  EXPECT_EQ(inside(16), "    Write to:");
  EXPECT_EQ(inside(17), "");
  // The rows around the box are the page's.
  EXPECT_EQ(Row(7), std::string(80, '.'));
  EXPECT_EQ(Row(19), std::string(80, '.'));
  // The export leaves its window set to the inside of the frame.
  EXPECT_EQ(Screen.winLeft, 15);
  EXPECT_EQ(Screen.winTop, 9);
  EXPECT_EQ(Screen.winRight, 64);
  EXPECT_EQ(Screen.winBottom, 17);
}

TEST_F(ExportTest, TheNameIsTypedInAThirtyWideFieldAfterThePrompt) {
  Export("report.txt<Enter>");
  EXPECT_EQ(Row(16).substr(18, 10), "Write to: ");
  EXPECT_EQ(Row(16).substr(28, 10), "report.txt");
  // Thirty-one characters typed: the field holds thirty.
  Export("w" + std::string(30, 'b') + "<Enter>");
  EXPECT_EQ(Row(16).substr(28, 31), "w" + std::string(29, 'b') + " ");
}

TEST_F(ExportTest, DocumentLinesArriveLessTheirFirstCharacter) {
  Export("report.txt<Enter>");
  EXPECT_TRUE(Has("REPORT.TXT"));
  EXPECT_EQ(Get("REPORT.TXT"), DosLines(kExported));
  EXPECT_TRUE(MessageBlinks("*** Writing Sorvel File ***"));
  EXPECT_EQ(MessageRow(), std::string(11, ' ') + "*** Writing Sorvel File ***");
  // The pause comes before the closing beep.
  ASSERT_EQ(con->ErrorBeeps(), 1);
  EXPECT_GE(con->Tones().front().start.count(), 2000);
  EXPECT_EQ(Get("kjv/GEN.txt"), DosLines(kDocument));
}

TEST_F(ExportTest, FormFeedForNamesWithinTheDeviceList) {
  struct Case {
    const char* typed;
    const char* file;  // what appears in the working directory; empty for a device
    bool formFeed;
  };
  const Case cases[] = {
      {"lpt<Enter>", "LPT", true},
      {"a<Enter>", "A", true},
      {"report.txt<Enter>", "REPORT.TXT", false},
      {"LPT4<Enter>", "LPT4", false},
      {"rn<Enter>", "RN", true},
      {"nul<Enter>", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    con->ClearTones();
    Export(c.typed);
    EXPECT_EQ(con->ErrorBeeps(), 1);
    EXPECT_TRUE(MessageBlinks("*** Writing Sorvel File ***"));
    if (*c.file == '\0') {
      EXPECT_TRUE(NothingWritten());
      continue;
    }
    ASSERT_TRUE(Has(c.file));
    EXPECT_EQ(Get(c.file), DosLines(kExported) + (c.formFeed ? "\f\r\n" : ""));
    Remove(c.file);
  }
}

TEST_F(ExportTest, EscEmptyAndConEndSilently) {
  for (const char* keys :
       {"<Esc>", "<Enter>", "con<Enter>", "CON<Enter>", "report.txt<Esc>", "   <Enter>"}) {
    SCOPED_TRACE(keys);
    const int64_t clock = con->Clock().count();
    Export(keys);
    EXPECT_TRUE(NothingWritten());
    EXPECT_TRUE(con->Tones().empty());
    EXPECT_EQ(con->Clock().count(), clock);
    EXPECT_EQ(MessageRow(), std::string(12, ' ') + "Write Current Sorvel File");
  }
}

TEST_F(ExportTest, TheDocumentIsNeverWrittenOntoItself) {
  ASSERT_EQ(link(Path("kjv/GEN.txt").c_str(), Path("HARD.TXT").c_str()), 0);
  before_ = Files();
  for (const std::string& typed : {std::string("kjv\\gen.txt"), std::string("KJV/GEN.TXT"),
                                   std::string("kjv\\..\\kjv\\gen.txt"),
                                   std::string(".\\kjv\\GEN.txt"), std::string("hard.txt")}) {
    SCOPED_TRACE(typed);
    con->ClearTones();
    Export(typed + "<Enter>");
    EXPECT_TRUE(NothingWritten());
    EXPECT_TRUE(MessageBlinks("*** CANNOT WRITE A FILE ONTO ITSELF ***"));
    EXPECT_EQ(con->ErrorBeeps(), 1);
  }
  // Another book's file is the program's own as well.
  const std::string exodus = Get("kjv/EXO.txt");
  Export("kjv\\exo.txt<Enter>");
  EXPECT_TRUE(MessageBlinks("*** CANNOT WRITE A FILE ONTO ITSELF ***"));
  EXPECT_EQ(Get("kjv/EXO.txt"), exodus);
}

TEST_F(ExportTest, TargetsThatCannotBeWrittenAreReportedAndTheRunGoesOn) {
  struct Case {
    const char* typed;
    const char* message;
  };
  std::vector<Case> cases = {
      {"nodir\\x.txt", "*** PATH NOT FOUND ***"},
      {"kjv", "*** FILE ACCESS DENIED ***"},
  };
  if (access("/dev/full", W_OK) == 0)
    cases.push_back({"/dev/full", "*** CAN'T WRITE TO DISK -- ERROR# 101 ***"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    con->ClearTones();
    const int64_t clock = con->Clock().count();
    Export(std::string(c.typed) + "<Enter>");
    EXPECT_TRUE(NothingWritten());
    EXPECT_TRUE(MessageBlinks(c.message));
    EXPECT_EQ(MessageRow(), std::string((50 - std::string(c.message).size()) / 2, ' ') + c.message);
    // The warning: two beeps around five seconds.
    EXPECT_EQ(con->ErrorBeeps(), 2);
    EXPECT_GE(con->Clock().count() - clock, 5000);
  }
  EXPECT_FALSE(Has("nodir"));
}

// A fault at each file operation of an export in turn: a failure on the target's side
// is told in the box and the run goes on; only the document's own file failing ends the
// run. The document is never harmed.
TEST_F(ExportTest, AFaultAtAnyStepLeavesTheDocumentWhole) {
  int told = 0;
  int stopped = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("failing at operation " + std::to_string(n));
    ASSERT_LT(n, 50) << "the export never got through";
    con->ClearTones();
    Remove("REPORT.TXT");
    ResetFileServices();
    InjectFileFault(n, ioerr::kDiskWriteError);
    con->Keys("report.txt<Enter>");
    try {
      ExportDocument();
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.code, ioerr::kDiskWriteError);
      ++stopped;
    }
    InjectFileFault(0, 0);
    EXPECT_EQ(Get("kjv/GEN.txt"), DosLines(kDocument));
    if (MessageBlinks("*** CAN'T WRITE TO DISK -- ERROR# 101 ***")) {
      EXPECT_EQ(con->ErrorBeeps(), 2);
      ++told;
    } else if (con->ErrorBeeps() == 1) {
      EXPECT_EQ(Get("REPORT.TXT"), DosLines(kExported));
      break;
    }
  }
  EXPECT_GE(told, 2);  // the create and the writing at the close
  EXPECT_GE(stopped, 1);
}

// The document's file can vanish while the pager shows it (a removed guide takes its
// compiled document along): the export says so, writes nothing and carries on.
TEST_F(ExportTest, AMissingDocumentFileIsToldAndNothingIsWritten) {
  Remove("kjv/GEN.txt");
  const auto before = Files();
  Export("out.txt<Enter>");
  EXPECT_EQ(Files(), before);
  EXPECT_TRUE(MessageBlinks("*** FILE NOT FOUND ***")) << MessageRow();
  EXPECT_EQ(con->ErrorBeeps(), 2);
}

TEST_F(ExportTest, PrnGoesToThePrintSpoolerWithAFormFeed) {
  InstallSpooler(0);
  Export("prn<Enter>");
  EXPECT_EQ(Get("printed"), DosLines(kExported) + "\f\r\n");
  EXPECT_EQ(con->ErrorBeeps(), 1);
  EXPECT_TRUE(MessageBlinks("*** Writing Sorvel File ***"));
}

TEST_F(ExportTest, PrinterThatIsNotThereOrFailsIsReported) {
  UsePath(Path("empty-bin"));
  Export("prn<Enter>");
  EXPECT_TRUE(MessageBlinks("*** DRIVE NOT READY ***"));
  EXPECT_EQ(con->ErrorBeeps(), 2);

  InstallSpooler(1);
  con->ClearTones();
  Export("lpt1<Enter>");
  EXPECT_TRUE(MessageBlinks("*** CAN'T WRITE TO DISK -- ERROR# 160 ***"));
  EXPECT_EQ(con->ErrorBeeps(), 2);
}

// Through the whole program: the pager's screen after an export is the one before it.
class ExportRunTest : public ScenarioTest {
 protected:
  std::vector<std::string> ScreenAfter(std::string_view keys) {
    ResetGlobals();
    ResetFileServices();
    con = std::make_unique<HeadlessConsole>();
    UseBackend(con.get());
    con->Keys(keys);
    EXPECT_THROW(RunProgram(), ScriptExhausted);
    return con->Rows();
  }
};

TEST_F(ExportRunTest, ThePagerShowsTheSamePageAgain) {
  PutStandardData();
  const std::vector<std::string> page = ScreenAfter("<PgDn><Down>");
  ASSERT_NE(page[1].find("GEN 1:"), std::string::npos);
  ASSERT_EQ(page[1].find("GEN 1:1 "), std::string::npos);
  EXPECT_EQ(ScreenAfter("<PgDn><Down>wreport.txt<Enter>"), page);
  EXPECT_TRUE(Has("REPORT.TXT"));
  EXPECT_EQ(ScreenAfter("<PgDn><Down>w<Esc>"), page);
  EXPECT_EQ(ScreenAfter("<PgDn><Down>wnodir\\x<Enter>"), page);
  EXPECT_EQ(ScreenAfter("<PgDn><Down>wkjv\\gen.txt<Enter>"), page);
  EXPECT_EQ(Get("kjv/GEN.txt"), BookFile("GEN", {31, 25, 24}));
}

TEST_F(ExportRunTest, AltXAfterAnExportEndsTheRun) {
  PutStandardData();
  EXPECT_EQ(Run("wout.txt<Enter><Alt-X>"), 0);
  EXPECT_EQ(Get("OUT.TXT").substr(0, 25), "GEN 1:1 Text of GEN 1:1.\r");
}

}  // namespace
