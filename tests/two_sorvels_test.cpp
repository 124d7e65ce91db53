// Two Sorvels in one data directory, their keys interleaved. The first runs in this
// process; the second in a child process of its own, fed its keys through a pipe and
// telling back what it showed each time it waits for more. The first holds the
// directory: its screens and files are those of a Sorvel alone. The second reads,
// searches, compiles and exports elsewhere, and every command that would change the
// directory's files (add, remove, options, the exit's configuration) tells
// "*** ANOTHER SORVEL IS USING THIS DIRECTORY ***" and changes nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/file_services.h"
#include "console/headless.h"
#include "guide_fixture.h"
#include "shell/globals.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kInUse = "*** ANOTHER SORVEL IS USING THIS DIRECTORY ***";

// The scratch names a run cut short may leave.
constexpr const char* kLeftovers[] = {"~tmp~",     "~sgl~.tmp",   "~src~.tmp",   "~jnl~.tmp",
                                      "~csg~.tmp", "~out~a1B2c3", "~found~.txt", "~found~.sgf"};

bool ReadAll(int fd, void* data, size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
}

void SendText(int fd, const std::string& text) {
  const uint32_t size = static_cast<uint32_t>(text.size());
  WriteAll(fd, &size, sizeof size);
  WriteAll(fd, text.data(), text.size());
}

bool ReceiveText(int fd, std::string& text) {
  uint32_t size = 0;
  if (!ReadAll(fd, &size, sizeof size)) return false;
  text.resize(size);
  return ReadAll(fd, text.data(), size);
}

// The second Sorvel's console: when its keys run out it sends what it showed since the
// last time (every screen at a pause, and the screen now) and waits for more keys. The
// pipe's end is the end of its keys.
class PipedConsole : public HeadlessConsole {
 public:
  PipedConsole(int in, int out) : in_(in), out_(out) {}
  Key ReadKey() override {
    Remember();
    if (KeysLeft() == 0) {
      WriteAll(out_, "W", 1);
      const char readOnly = DirectoryReadOnly ? 'r' : 'w';
      WriteAll(out_, &readOnly, 1);
      SendText(out_, seen);
      seen.clear();
      std::string keys;
      if (!ReceiveText(in_, keys)) throw ScriptExhausted("no more keys");
      Keys(keys);
    }
    return HeadlessConsole::ReadKey();
  }
  void Pause(std::chrono::milliseconds ms) override {
    Remember();
    HeadlessConsole::Pause(ms);
  }
  void Remember() {
    for (const std::string& row : Rows()) seen += row + "\n";
  }
  std::string seen;

 private:
  int in_, out_;
};

// The second Sorvel, in its own process in the same working directory.
class SecondSorvel {
 public:
  ~SecondSorvel() { Finish(); }

  // Starts it; returns what it showed up to its first wait for a key.
  std::string Start() {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return "no pipe";
    pid_ = fork();
    if (pid_ == 0) {
      close(toChild[1]);
      close(fromChild[0]);
      ResetGlobals();
      ResetFileServices();
      PipedConsole console(toChild[0], fromChild[1]);
      UseBackend(&console);
      int exitCode = -1;
      try {
        exitCode = RunProgram();
      } catch (const ScriptExhausted&) {
      }
      console.Remember();
      WriteAll(fromChild[1], "E", 1);
      WriteAll(fromChild[1], &exitCode, sizeof exitCode);
      SendText(fromChild[1], console.seen);
      _exit(0);
    }
    close(toChild[0]);
    close(fromChild[1]);
    to_ = toChild[1];
    from_ = fromChild[0];
    return Wait();
  }

  // Hands it keys; returns what it showed until it waits again or ends.
  std::string Send(const std::string& keys) {
    SendText(to_, keys);
    return Wait();
  }

  // Kills it outright, as kill -9 would.
  void Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    Finish();
  }

  bool ended = false;
  int code = -1;
  bool readOnlyStart = false;  // it found the directory held by another run

 private:
  std::string Wait() {
    char kind = 0;
    std::string seen;
    if (!ReadAll(from_, &kind, 1)) {
      ended = true;
      return "the second Sorvel is gone";
    }
    if (kind == 'W') {
      char readOnly = 0;
      ReadAll(from_, &readOnly, 1);
      readOnlyStart = readOnly == 'r';
    } else {
      ReadAll(from_, &code, sizeof code);
      ended = true;
    }
    ReceiveText(from_, seen);
    if (ended) Finish();
    return seen;
  }

  void Finish() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    to_ = from_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

// The first Sorvel's console: before the keys of each of its steps, the steps of the
// second Sorvel that come before them are run.
class StepConsole : public HeadlessConsole {
 public:
  std::map<size_t, std::function<void()>> before;  // by the keys left when it runs
  Key ReadKey() override {
    const auto it = before.find(KeysLeft());
    if (it != before.end()) {
      auto run = std::move(it->second);
      before.erase(it);
      run();
    }
    return HeadlessConsole::ReadKey();
  }
};

size_t KeyCount(const std::string& keys) {
  HeadlessConsole counter;
  counter.Keys(keys);
  return counter.KeysLeft();
}

// One step of a scenario: whose keys, and for the second, what it is to have shown.
struct Step {
  Step(bool isFirst, std::string stepKeys, std::string* seen = nullptr,
       std::function<void()> action = {})
      : first(isFirst), keys(std::move(stepKeys)), shown(seen), before(std::move(action)) {}
  bool first;
  std::string keys;
  std::string* shown;            // the second's screens of the step, when wanted
  std::function<void()> before;  // done just before the second's step (and its start)
};

class TwoSorvelsTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    PutGuides({{"Morning", {"[Morning]", "GEN 1:1"}},
               {"Noon", {"[Noon]", "GEN 1:2"}},
               {"Evening", {"[Evening]", "GEN 1:3"}}});
    Put("a.txt", DosLines({"Added by the first", "EXO 1:1"}));
    Put("b.txt", DosLines({"Added by the second", "EXO 1:2"}));
    Put("sorv_s_h.txt", DosLines({"help"}));
    fs::create_directory(Path("elsewhere"));
  }

  // Runs the steps, the first Sorvel here from start to its last key (the run waiting
  // for one more, or ended), the second in its own process started before the first's
  // first key. Gives the first's exit code (-1: still running at its last key).
  int RunBoth(const std::vector<Step>& steps) {
    auto console = std::make_unique<StepConsole>();
    std::string keys;
    for (const Step& s : steps)
      if (s.first) keys += s.keys;
    size_t left = KeyCount(keys);
    std::vector<const Step*> pending;
    bool started = false;
    auto runPending = [this, &started](std::vector<const Step*> now) {
      for (const Step* s : now) {
        if (s->before) s->before();
        if (!started) {
          second.Start();
          started = true;
        }
        const std::string seen = second.Send(s->keys);
        if (s->shown != nullptr) *s->shown = seen;
      }
    };
    for (const Step& s : steps) {
      if (!s.first) {
        pending.push_back(&s);
        continue;
      }
      console->before[left] = [runPending, now = pending] { runPending(now); };
      pending.clear();
      left -= KeyCount(s.keys);
    }
    // The second's steps after the first's last key run while the first waits for one
    // more.
    console->before[0] = [runPending, now = pending] { runPending(now); };
    console->Keys(keys);
    UseBackend(console.get());
    int code = -1;
    try {
      code = RunProgram();
    } catch (const ScriptExhausted&) {
    }
    firstRows = console->Rows();
    UseBackend(con.get());
    return code;
  }

  SecondSorvel second;
  std::vector<std::string> firstRows;  // the first's screen at its end
};

TEST_F(TwoSorvelsTest, AnAddInBothIsTheFirstsAloneAndTheSecondSaysWhy) {
  std::string refused;
  RunBoth({{false, "S"},
           {true, "SAa.txt<Enter>"},
           {false, "Ab.txt<Enter>", &refused},
           {true, "<Enter>"}});
  EXPECT_NE(refused.find(kInUse), std::string::npos) << refused;
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Morning", "Noon", "Evening", "Added by the first"}));
  EXPECT_EQ(Get("4.sgl"), DosLines({"EXO 1:1"}));
  EXPECT_FALSE(Has("5.sgl"));
  // The first opens its guide as if it were alone.
  EXPECT_EQ(firstRows[0].substr(0, 34), " Sorvel \x03 KJV \x03 Added by the first");
  // The second never had the add dialogue: its field was never shown.
  EXPECT_EQ(refused.find("Load from :"), std::string::npos);
}

TEST_F(TwoSorvelsTest, ARemoveInBothIsTheFirstsAloneAndTheSecondReadsTheGuidesAsTheyNowStand) {
  std::string refused, opened;
  RunBoth({{false, "S<Down>"},
           {true, "S<Down>R<Enter>"},
           {false, "R", &refused},
           // The second's list was read before the remove; its Enter on guide 2 now
           // opens what guide 2 is now, the old guide 3, compiled in memory.
           {false, "<Enter>", &opened}});
  EXPECT_NE(refused.find(kInUse), std::string::npos) << refused;
  EXPECT_EQ(refused.find("Save to disk file:"), std::string::npos);
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Morning", "Evening"}));
  EXPECT_EQ(Get("2.sgl"), DosLines({"[Evening]", "GEN 1:3"}));
  EXPECT_FALSE(Has("3.sgl"));
  EXPECT_NE(opened.find("GEN 1:3 Text of GEN 1:3."), std::string::npos) << opened;
  // Nothing compiled by the second is on the disk.
  EXPECT_FALSE(Has("2.csg"));
  EXPECT_FALSE(second.ended);
}

TEST_F(TwoSorvelsTest, AddsAndRemovesInterleavedKeepTheListAndTheSourcesInStep) {
  std::vector<Step> steps = {{true, "S"}, {false, "S"}};
  for (int i = 0; i < 6; ++i) {
    steps.push_back({true, i % 2 == 0 ? "Aa.txt<Enter>" : "<Home>R<Enter>"});
    steps.push_back({false, i % 2 == 0 ? "Ab.txt<Enter>" : "<Home>R<Enter>"});
  }
  RunBoth(steps);
  // Three adds and three removes of the first guide, the second's all refused: the
  // first three guides went, and the first's three adds stand in their place.
  const std::string added = DosLines({"Added by the first"});
  EXPECT_EQ(Get("sorvel.sgl"), added + added + added);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Get(std::to_string(n) + ".sgl"), DosLines({"EXO 1:1"}));
  EXPECT_FALSE(Has("4.sgl"));
}

TEST_F(TwoSorvelsTest, EachExportsItsOwnSearchResults) {
  std::string secondExport, refused;
  RunBoth({{true, "Fexo<Enter>"},
           {false, "Frev<Enter>"},
           {true, "Welsewhere/first.txt<Enter>"},
           {false, "Welsewhere/second.txt<Enter>", &secondExport},
           // Into the directory the first holds, the second writes nothing.
           {false, "Wmine.txt<Enter>", &refused}});
  const std::string firstText = Get("elsewhere/FIRST.TXT");
  const std::string secondText = Get("elsewhere/SECOND.TXT");
  EXPECT_NE(firstText.find("EXO 1:1 Text of EXO 1:1."), std::string::npos) << firstText;
  EXPECT_EQ(firstText.find("REV"), std::string::npos);
  EXPECT_NE(secondText.find("REV 1:1 Text of REV 1:1."), std::string::npos) << secondText;
  EXPECT_EQ(secondText.find("EXO"), std::string::npos);
  EXPECT_NE(refused.find(kInUse), std::string::npos) << refused;
  EXPECT_FALSE(Has("MINE.TXT"));
  // Neither left its results in the directory.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_NE(e.path().filename().string()[0], '~') << e.path();
}

TEST_F(TwoSorvelsTest, TheSecondsOptionAndExitChangeNothing) {
  const std::string config = Get("sorvel.cfg");
  std::string option, exit;
  RunBoth({{true, "S"}, {false, "SO", &option}, {false, "<Esc><Down><Enter><Alt-X>", &exit}});
  EXPECT_NE(option.find(kInUse), std::string::npos) << option;
  EXPECT_EQ(option.find("Study Guide Options:"), std::string::npos);
  EXPECT_NE(exit.find(kInUse), std::string::npos) << exit;
  EXPECT_TRUE(second.ended);
  EXPECT_EQ(second.code, 0);
  EXPECT_EQ(Get("sorvel.cfg"), config);
  EXPECT_FALSE(Has("1.csg"));
}

// The journal is the first's while its add or remove is under way: the second's start
// and its study guide menu, which finish or undo a journal left by a run cut short,
// leave it alone.
TEST_F(TwoSorvelsTest, TheSecondNeverReplaysTheFirstsJournal) {
  const std::string journal = DosLines({"ADD", "4", "0", "3", "0"});
  RunBoth({{true, "S"}, {false, "S<Esc>", nullptr, [this, &journal] {
                           Put("~sgl~.jnl", journal);
                           Put("sorvel.sgl", DosLines({"Morning", "Noon", "Evening", "Added"}));
                         }}});
  EXPECT_EQ(Get("~sgl~.jnl"), journal);
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Morning", "Noon", "Evening", "Added"}));
}

// The lock goes with the process, however it ends: a Sorvel killed outright leaves the
// directory to the next start, which removes the scratch files left behind.
TEST_F(TwoSorvelsTest, AKilledSorvelLeavesNoLockAndTheNextStartRemovesItsScratchFiles) {
  second.Start();
  second.Kill();
  for (const char* name : kLeftovers) Put(name, "left over\r\n");
  Put("~note~.txt", "no scratch name of ours\r\n");
  RunToPrompt("S");
  EXPECT_FALSE(DirectoryReadOnly);
  for (const char* name : kLeftovers) EXPECT_FALSE(Has(name)) << name;
  EXPECT_TRUE(Has("~note~.txt"));
  EXPECT_EQ(Row(22), "");
}

// A read-only start removes nothing: the scratch files may be the other Sorvel's own,
// in the middle of a rewrite.
TEST_F(TwoSorvelsTest, AReadOnlyStartLeavesTheScratchFilesAlone) {
  std::string started;
  RunBoth({{true, "S"}, {false, "<Esc>", &started, [this] {
                           for (const char* name : kLeftovers) Put(name, "in use\r\n");
                         }}});
  EXPECT_TRUE(second.readOnlyStart);
  for (const char* name : kLeftovers) EXPECT_EQ(Get(name), "in use\r\n") << name;
}

}  // namespace
