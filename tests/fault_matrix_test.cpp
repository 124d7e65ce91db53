// Every operation that writes, failing at each of its file operations in turn with a
// full disk, a refused access and a missing path. Each one is first run clean to count
// its file operations and to learn what it leaves on disk; then, for every step n and
// every error, it is run again from the same files with step n failing. Whatever
// happens, the user's files must survive: "sorvel.cfg", "sorvel.sgl", every guide
// source and every compiled guide is byte for byte as before or as after the clean run.
// The run either ends with the I/O error stop of that very error, or carries on; a run
// that carries on leaves no scratch file, leaves the user's files all as before or all
// as after, and when it did not do its work it says why on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/file_services.h"
#include "console/headless.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "support/scenario.h"

namespace fs = std::filesystem;

namespace {

// The headless console with a trigger: when the last scripted key is handed out, the
// fault is armed (or, for the clean run, the operation count is started), and from then
// on every screen shown at a pause or a key is kept, so that a message that stood on the
// screen only during a warning's pause is seen too.
class ArmedConsole : public HeadlessConsole {
 public:
  int faultAt = 0;  // 0: the clean run
  int faultCode = 0;
  bool armed = false;
  int operationsAtPrompt = -1;  // file operations when the next key was asked for
  std::string seen;

  Key ReadKey() override {
    if (armed) {
      Remember();
      if (KeysLeft() == 0 && operationsAtPrompt < 0) operationsAtPrompt = FileOperations();
    }
    const bool last = KeysLeft() == 1;
    const Key key = HeadlessConsole::ReadKey();
    if (last && !armed) {
      armed = true;
      InjectFileFault(faultAt, faultCode);  // also starts the count afresh
    }
    return key;
  }

  void Pause(std::chrono::milliseconds ms) override {
    if (armed) Remember();
    HeadlessConsole::Pause(ms);
  }

 private:
  void Remember() {
    for (const std::string& row : Rows()) seen += row + "\n";
  }
};

using Files = std::map<std::string, std::string>;

// The files the matrix guards: configuration, guide list, guide sources and compiled
// guides. Anything else that a run may write (the exported text, a written or saved
// guide) is the user's target and may be left half-written by a failure.
bool IsGuarded(const std::string& name) {
  const std::string ext = fs::path(name).extension().string();
  return name == "sorvel.cfg" || ext == ".sgl" || ext == ".csg";
}

bool IsCompiled(const std::string& name) {
  return fs::path(name).extension() == ".csg";
}

struct Outcome {
  bool carriedOn = false;  // the run went on to its next prompt (or ended with exit code 0)
  int code = 0;            // the exit code when it ended
  Files files;
  std::string seen;
  std::string screen;  // the last screen, its rows joined
  int operations = 0;
};

struct Operation {
  const char* name;
  const char* keys;           // from the pager; the last key starts the operation
  bool endsRun;               // Alt-X: a clean end is exit code 0
  const char* target = "";    // the file the user named, if any
  bool targetExists = false;  // the target is a file of the user's that must survive whole
};

const Operation kOperations[] = {
    {"save at exit", "<Alt-X>", true},
    {"option toggle", "SOy<Enter>", false},
    {"compile", "S<Down><Enter>", false},
    {"add", "SAnew.txt<Enter>", false},
    {"remove", "SR<Enter>", false},
    {"remove last", "S<End>R<Enter>", false},
    {"remove with save", "SRsaved.txt<Enter>", false, "saved.txt"},
    {"write guide", "SWout.txt<Enter>", false, "out.txt"},
    {"export", "Wexport.txt<Enter>", false, "export.txt"},
    // The same three onto files that exist: those are replaced whole or not at all.
    {"remove with save onto a file", "SRold.txt<Enter>", false, "OLD.TXT", true},
    {"write guide onto a file", "SWold.txt<Enter>", false, "OLD.TXT", true},
    {"export onto a file", "Wold.txt<Enter>", false, "OLD.TXT", true},
};

// The three errors and what a dialogue that reports them shows.
struct Fault {
  int code;
  const char* message;
};

const Fault kFaults[] = {
    {ioerr::kDiskWriteError, "*** CAN'T WRITE TO DISK -- ERROR# 101 ***"},
    {ioerr::kAccessDenied, "*** FILE ACCESS DENIED ***"},
    {ioerr::kPathNotFound, "*** PATH NOT FOUND ***"},
};

// Messages of the dialogues that tell a failure and carry on.
const char* const kCarryOnMessages[] = {
    "*** CAN'T WRITE TO DISK", "*** FILE ACCESS DENIED ***",  "*** PATH NOT FOUND ***",
    "*** FILE NOT FOUND ***",  "*** TOO MANY OPEN FILES ***", "*** DRIVE NOT READY ***",
};

class FaultMatrixTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    Put("sorvel.cfg",
        DosLines({";Sorvel configuration", "Last_File_Read = KJV 1", "Last_Study_Guide = 2",
                  "Keep_Compiled_Study_Guides = NO", "; a comment after the settings"}));
    std::vector<std::string> titles;
    for (int i = 1; i <= 4; ++i) {
      titles.push_back("Guide " + std::to_string(i));
      Put(std::to_string(i) + ".sgl",
          DosLines({"[Part " + std::to_string(i) + "]", "GEN 1:" + std::to_string(i),
                    "EXO 1:" + std::to_string(i) + "-" + std::to_string(i + 2)}));
    }
    Put("sorvel.sgl", DosLines(titles));
    // Guide 2 compiled earlier, and a compiled document of guide 4 left from a run that
    // kept them.
    Put("2.csg", DosLines({"     [Sorvel Study Guide #2: Guide 2]", "     TOP OF FILE"}));
    Put("4.csg", DosLines({"     [Sorvel Study Guide #4: Guide 4]", "     TOP OF FILE"}));
    Put("new.txt", DosLines({"; a guide to add", "Added guide", "[Start]", "GEN 2:1-3"}));
    Put("OLD.TXT", DosLines({"the user's own notes", std::string(5000, 'n')}));
    initial_ = Snapshot();
  }

  Files Snapshot() const {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[fs::relative(entry.path(), dir).generic_string()] = bytes.str();
    }
    return files;
  }

  void Restore(const Files& files) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) Put(name, bytes);
  }

  // One whole run from the pager: the keys of the operation, step faultAt failing.
  Outcome RunWithFault(const Operation& op, int faultAt, int faultCode) {
    Restore(initial_);
    ResetGlobals();
    ResetFileServices();
    auto armed = std::make_unique<ArmedConsole>();
    armed->faultAt = faultAt;
    armed->faultCode = faultCode;
    armed->Keys(op.keys);
    UseBackend(armed.get());
    Outcome out;
    try {
      out.code = RunProgram();
      out.carriedOn = op.endsRun && out.code == 0;
      out.operations = FileOperations();
    } catch (const ScriptExhausted&) {
      out.carriedOn = true;
      out.operations = armed->operationsAtPrompt;
    }
    InjectFileFault(0, 0);
    out.files = Snapshot();
    out.seen = armed->seen;
    // Rows joined as they follow each other, so that a message wrapped at the right edge
    // reads whole.
    for (const std::string& row : armed->Rows()) out.screen += row;
    UseBackend(nullptr);
    return out;
  }

  Files initial_;
};

std::optional<std::string> FileIn(const Files& files, const std::string& name) {
  const auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

// The files that must agree with each other: the configuration, the list and the
// sources. Compiled guides are rebuilt from their sources whenever they are missing, and
// a target the user named may keep what was written before a failure was told.
Files KeptTogether(const Files& files) {
  Files kept;
  for (const auto& [name, bytes] : files)
    if (IsGuarded(name) && !IsCompiled(name)) kept[name] = bytes;
  return kept;
}

TEST_F(FaultMatrixTest, EveryWritingOperationSurvivesAFaultAtEveryStep) {
  int injected = 0;
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    const Outcome clean = RunWithFault(op, 0, 0);
    ASSERT_TRUE(clean.carriedOn) << "the clean run ended with " << clean.code << "\n"
                                 << clean.screen;
    ASSERT_GT(clean.operations, 0);
    ASSERT_NE(clean.files, initial_) << "the clean run changed nothing";
    std::set<std::string> names;
    for (const auto& [name, bytes] : initial_) names.insert(name);
    for (const auto& [name, bytes] : clean.files) names.insert(name);

    int stops = 0, carried = 0;
    for (int step = 1; step <= clean.operations; ++step) {
      for (const Fault& fault : kFaults) {
        SCOPED_TRACE("step " + std::to_string(step) + " of " + std::to_string(clean.operations) +
                     " failing with " + std::to_string(fault.code));
        const Outcome out = RunWithFault(op, step, fault.code);
        ++injected;
        if (out.carriedOn) {
          ++carried;
        } else {
          ++stops;
          EXPECT_EQ(out.code, fault.code) << out.screen;
          EXPECT_NE(out.screen.find("Runtime error " + std::to_string(fault.code)),
                    std::string::npos)
              << out.screen;
        }

        for (const std::string& name : names) {
          if (!IsGuarded(name) && !(op.targetExists && name == op.target)) continue;
          const auto now = FileIn(out.files, name);
          EXPECT_TRUE(now == FileIn(initial_, name) || now == FileIn(clean.files, name))
              << name
              << " is neither as before nor as after: " << (now ? "[" + *now + "]" : "missing");
        }
        if (!out.carriedOn) continue;

        for (const auto& [name, bytes] : out.files)
          EXPECT_TRUE(names.count(name)) << "left behind: " << name;
        const Files kept = KeptTogether(out.files);
        const bool asBefore = kept == KeptTogether(initial_);
        const bool asAfter = kept == KeptTogether(clean.files);
        EXPECT_TRUE(asBefore || asAfter) << "the run carried on with its work half done";
        bool told = false;
        for (const char* message : kCarryOnMessages)
          told = told || out.seen.find(message) != std::string::npos;
        if (!asAfter || FileIn(out.files, op.target) != FileIn(clean.files, op.target)) {
          EXPECT_TRUE(told) << "the work was not done and nothing said why";
        }
        if (told && out.seen.find("*** FILE NOT FOUND ***") == std::string::npos) {
          EXPECT_NE(out.seen.find(fault.message), std::string::npos)
              << "the message does not name the error";
        }
      }
    }
    std::cout << "fault matrix: " << op.name << ": " << clean.operations << " steps x "
              << std::size(kFaults) << " errors: " << stops << " error stops, " << carried
              << " carried on\n";
  }
  std::cout << "fault matrix: " << injected << " faults injected\n";
}

}  // namespace

namespace {

// The error stop written where a dialogue left the cursor: near the right edge of the
// screen, or inside a narrow window like the export box. Its first line must stand
// whole on one row, from column 1.
using ErrorStopPlacementTest = ScenarioTest;

TEST_F(ErrorStopPlacementTest, TheErrorNumberIsNeverBrokenOverTwoRows) {
  struct Place {
    int left, top, right, bottom;  // window
    int column, row;               // cursor, window-relative
    int expectedRow;               // screen row of "Runtime error 2"
  };
  const Place places[] = {
      {1, 1, 80, 25, 74, 18, 19},  // after the options dialogue's answer field
      {15, 9, 64, 17, 25, 8, 17},  // after the export box's field
      {15, 9, 64, 17, 1, 3, 11},   // at the box's left edge: on that row
      {1, 1, 80, 25, 40, 25, 23},  // on the bottom row: the screen scrolls up
  };
  for (const Place& p : places) {
    SCOPED_TRACE(std::to_string(p.column) + "," + std::to_string(p.row));
    SetWindow(1, 1, kScreenCols, kScreenRows);
    ClearWindow();
    SetWindow(p.left, p.top, p.right, p.bottom);
    MoveCursor(p.column, p.row);
    try {
      TextFile f;
      OpenRead(f, "missing.txt");
      ADD_FAILURE() << "no error stop";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.code, ioerr::kFileNotFound);
    }
    EXPECT_EQ(Row(p.expectedRow), "Runtime error 2");
    EXPECT_EQ(Row(p.expectedRow + 1).substr(0, 27), "sorvel: cannot open missing");
  }
}

}  // namespace
