// Long seeded random key sequences through the whole program: every byte value and the
// extended keys of every scan code, with the screens' command keys mixed in often so
// that the nested screens (term picker, index search, study guide menu and its
// dialogues, export) are reached again and again. Before every key is handed out the
// state the screens share is checked: the screen model, the cursor and the window, the
// page pointers (lines of the loaded document) and the selections (within their
// tables). A run ends when its keys run out.
//
// Left out of the keys: Alt-X and Ctrl-Break, which end the run, and the two path
// separators "/" and "\", so that a name typed at random into a dialogue's field can
// never reach outside the test's own directory. The name rules themselves are tested
// with the file services.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "fuzz/state_checks.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "support/scenario.h"

namespace {

// True when the screen names a missing guide source: "sorvel: cannot open N.sgl: No such
// file or directory" with N a number.
bool NamesAMissingSource(const std::string& screen) {
  const std::string head = "sorvel: cannot open ";
  const std::string tail = ".sgl: No such file or directory";
  for (size_t at = screen.find(head); at != std::string::npos; at = screen.find(head, at + 1)) {
    size_t p = at + head.size();
    const size_t digits = p;
    while (p < screen.size() && screen[p] >= '0' && screen[p] <= '9') ++p;
    if (p > digits && screen.compare(p, tail.size(), tail) == 0) return true;
  }
  return false;
}

// The checks, run before each key.
class CheckingConsole : public HeadlessConsole {
 public:
  int keysHanded = 0;
  bool broken = false;

  Key ReadKey() override {
    if (!broken) Check();
    const Key key = HeadlessConsole::ReadKey();
    ++keysHanded;
    return key;
  }

 private:
  void Fail(const std::string& what) {
    broken = true;  // one report per run; the first one tells most
    std::string screen;
    for (int y = 1; y <= kScreenRows; ++y) screen += "\n|" + Row(y);
    ADD_FAILURE() << "after " << keysHanded << " keys: " << what << "; screen:" << screen;
  }

  void Check() {
    if (Rows().size() != kScreenRows) return Fail("the screen is not 25 rows");
    for (const std::string& row : Rows())
      if (row.size() != kScreenCols) return Fail("a row is not 80 columns");
    if (const std::string fault = fuzz::SharedStateFault(); !fault.empty()) Fail(fault);
  }
};

// A random key: often a command key of some screen, else any key at all.
Key RandomKey(std::mt19937& rng) {
  static const uint8_t kCommands[] = {'I', 'S', 'W', 27, 13, 13, 'A', 'R', 'O', 'y', 's', 'i'};
  static const uint8_t kMoves[] = {71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 59};
  const unsigned pick = rng() % 100;
  if (pick < 35) return PlainKey(kCommands[rng() % std::size(kCommands)]);
  if (pick < 60) return ExtendedKey(kMoves[rng() % std::size(kMoves)]);
  if (pick < 75) {
    uint8_t scan;
    do scan = static_cast<uint8_t>(1 + rng() % 255);
    while (scan == scan::kAltX);
    return ExtendedKey(scan);
  }
  uint8_t code;
  do code = static_cast<uint8_t>(1 + rng() % 255);
  while (code == '/' || code == '\\');
  return PlainKey(code);
}

class RandomKeysTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    // No print spooler to be found: a random name never prints anything.
    const char* path = getenv("PATH");
    oldPath_ = path != nullptr ? path : "";
    Put("nobin/empty", "");
    setenv("PATH", (dir + "/nobin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    ScenarioTest::TearDown();
  }

  void PutData() {
    PutStandardData();
    std::vector<std::string> titles;
    for (int i = 1; i <= 12; ++i) {
      titles.push_back("Guide " + std::to_string(i));
      Put(std::to_string(i) + ".sgl",
          DosLines({"[Part " + std::to_string(i) + "]", "GEN 1:" + std::to_string(i) + "-3",
                    i % 4 == 0 ? "XYZ 1:1" : "EXO 2:" + std::to_string(i)}));
    }
    Put("sorvel.sgl", DosLines(titles));
    Put("guide.txt", DosLines({"Added guide", "REV 1:1-4", "[End]"}));
    Put("sorv_s_h.txt", DosLines({"Study guide help", "", "Keys of the menu"}));
  }

  // A data set a user has been at by hand: an index entry for a book past 66 and one
  // for a book without its file, a configured guide far beyond the list, a guide list
  // longer than the sources, and sources naming missing books.
  void PutRoughData() {
    PutData();
    Put("sorvel.idx",
        DosLines({"index=Alpha", "1: 1: 3", "3: 1: 1", "70: 1: 1", "", "index=Beta", "2: 1: 7",
                  "66: 1: 1", "1: 2: 5", "", "index=Gamma", "x: y: z", ":", "1:", ""}));
    Put("sorvel.cfg", DosLines({"Last_File_Read = CSG 40", "Last_Study_Guide = 40",
                                "Keep_Compiled_Study_Guides = NO"}));
    Put("sorvel.sgl", DosLines({"Guide 1", "Guide 2", "Guide 3", "No source 1", "No source 2"}));
    Remove("4.sgl");
    Remove("5.sgl");
  }

  // Runs of random keys from fresh copies of a data set; returns the keys pressed.
  long RunSeeds(bool rough, const std::vector<unsigned>& seeds, int keysPerRun) {
    long pressed = 0;
    for (const unsigned seed : seeds) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename() != "nobin") std::filesystem::remove_all(entry.path());
      if (rough)
        PutRoughData();
      else
        PutData();
      ResetGlobals();
      auto checking = std::make_unique<CheckingConsole>();
      std::mt19937 rng(seed);
      for (int i = 0; i < keysPerRun; ++i) {
        checking->Press(RandomKey(rng));
      }
      // On the rough data an error stop is a possible end (a guide listed without its
      // source, once opened); the program is then started again, on the files as that
      // run left them, with the keys that are left.
      for (int start = 1;; ++start) {
        UseBackend(checking.get());
        ResetGlobals();
        int code = 0;
        try {
          code = RunProgram();
        } catch (const ScriptExhausted&) {
          break;  // every key was used: the normal end
        }
        if (rough && code == 2 && start < 1000) {
          std::string screen;
          for (int y = 1; y <= kScreenRows; ++y) screen += checking->Row(y) + "\n";
          // Only a source the list names but the directory lacks may be missing (which
          // numbers those are moves as guides are removed and added).
          EXPECT_TRUE(NamesAMissingSource(screen)) << screen;
          ++errorStops_;
          continue;
        }
        std::string screen;
        for (int y = 1; y <= kScreenRows; ++y) screen += "\n|" + checking->Row(y);
        ADD_FAILURE() << "the run ended with exit code " << code << " after "
                      << checking->keysHanded << " keys; screen:" << screen;
        break;
      }
      pressed += checking->keysHanded;
      UseBackend(con.get());
    }
    return pressed;
  }

 protected:
  int errorStops_ = 0;

 private:
  std::string oldPath_;
};

TEST_F(RandomKeysTest, NoKeySequenceBreaksTheSharedState) {
  const long pressed = RunSeeds(false, {1, 2, 3, 5, 8, 13, 21, 34}, 6000);
  std::cout << "random keys: " << pressed << " keys pressed on the sound data set\n";
}

// With data like this the program may end with an error stop on some keys (a guide
// listed without its source, when opened), but never with a crash or a broken state.
TEST_F(RandomKeysTest, RoughDataNeverBreaksTheSharedState) {
  const long pressed = RunSeeds(true, {7, 11, 17, 19}, 6000);
  std::cout << "random keys: " << pressed << " keys pressed on the rough data set, " << errorStops_
            << " error stops\n";
}

}  // namespace
