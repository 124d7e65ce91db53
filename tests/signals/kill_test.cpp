// The real program killed outright (SIGKILL, nothing cleaned up) in the middle of each
// command that writes: the export and W over an existing file, an add, a remove, and
// Alt-X with compiled guides to remove and the configuration to rewrite. Each command is
// first run to its end, to learn how long its writing takes and what it leaves; then it
// is run again and again from the same files, killed at moments spread over that time.
// After each kill the program is started once more, as the user would, and reaches its
// pager: every file is then byte for byte as before or as after the command, the guide
// list and the sources all before or all after, every compiled guide its own guide's,
// and no scratch file is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/data_dir.h"
#include "support/pty_session.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

namespace {

// Kills per command, spread evenly from the keys' arrival to a little past the end of
// the writing.
constexpr int kKillsPerCommand = 40;

struct Command {
  const char* name;
  const char* keys;  // typed in the pager
};

const Command kCommands[] = {
    {"export over a file", "Wold.txt\r"},
    {"write a guide over a file", "SWold.txt\r"},
    {"add", "SAnew.txt\r"},
    {"remove", "SR\r"},
    {"exit", "\x1bx"},
};

using Files = std::map<std::string, std::string>;

// Every file of the directory with its bytes. The lock file is left out: any start
// makes it, and it holds nothing.
Files Snapshot(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), dir).generic_string();
    if (name != "sorvel.lck") files[name] = ReadFile(e.path());
  }
  return files;
}

// What changes while a command writes, cheaply: the names, sizes and change times.
std::string Look(const fs::path& dir) {
  std::string look;
  for (const auto& e : fs::directory_iterator(dir)) {
    struct stat st;
    if (lstat(e.path().c_str(), &st) != 0) continue;
    look += e.path().filename().string() + ":" + std::to_string(st.st_size) + ":" +
            std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec) + "\n";
  }
  return look;
}

Files GuideFiles(const Files& files) {
  Files guides;
  for (const auto& [name, bytes] : files)
    if (fs::path(name).extension() == ".sgl") guides[name] = bytes;
  return guides;
}

std::string Padding(int i) {
  return " and enough words after it to make a long line, number " + std::to_string(i);
}

class KillTest : public ::testing::Test {
 protected:
  // The small data set with a book, sources and a file to add large enough that the
  // writing takes a while, four guides, two of them compiled, and compiled guides that
  // the exit removes.
  void PutStart() {
    for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
    ASSERT_TRUE(WriteSmallDataSet(dir_.path()));
    std::string book;
    for (int c = 1; c <= 3; ++c)
      for (int v = 1; v <= 1000; ++v)
        book += "\x1fGEN " + std::to_string(c) + ":" + std::to_string(v) + Padding(v) + "\r\n";
    ASSERT_TRUE(WriteFile(dir_ / "kjv/GEN.txt", book));
    std::string titles;
    for (int g = 1; g <= 4; ++g) {
      const std::string title = "Guide " + std::to_string(g);
      titles += title + "\r\n";
      std::string source = "[" + title + "]\r\n";
      for (int i = 1; i <= 1500; ++i) source += "GEN 1:" + std::to_string(i % 900 + 1) + "\r\n";
      ASSERT_TRUE(WriteFile(dir_ / (std::to_string(g) + ".sgl"), source));
    }
    ASSERT_TRUE(WriteFile(dir_ / "sorvel.sgl", titles));
    for (int g : {2, 4})
      ASSERT_TRUE(WriteFile(dir_ / (std::to_string(g) + ".csg"),
                            "     [Sorvel Study Guide #" + std::to_string(g) + ": Guide " +
                                std::to_string(g) + "]\r\n     TOP OF FILE\r\n"));
    ASSERT_TRUE(WriteFile(dir_ / "sorvel.cfg",
                          ";Sorvel configuration\r\nLast_File_Read = KJV 1\r\nLast_Study_Guide = "
                          "1\r\nKeep_Compiled_Study_Guides = NO\r\n"));
    std::string added = "Added\r\n";
    for (int i = 1; i <= 1500; ++i) added += "[Added heading" + Padding(i) + "]\r\n";
    ASSERT_TRUE(WriteFile(dir_ / "new.txt", added));
    ASSERT_TRUE(WriteFile(dir_ / "OLD.TXT", "the user's own notes\r\n"));
  }

  // Starts the program and waits for its pager.
  void StartToPager(PtySession& pty) {
    ASSERT_TRUE(pty.Start({{SORVEL_BINARY}, dir_.path(), CurrentEnvironment({"TERM=xterm"})}));
    ASSERT_TRUE(pty.ReadUntil("Esc=Books", 0, milliseconds(15000))) << pty.Output();
  }

  // The command run to its end: the time from its keys to the last change to the
  // directory (a look every few milliseconds until it has been still for a while).
  Clock::duration RunToEnd(const Command& command) {
    PtySession pty;
    StartToPager(pty);
    std::string last = Look(dir_.path());
    const Clock::time_point sent = Clock::now();
    EXPECT_TRUE(pty.Send(command.keys));
    Clock::time_point changed = sent;
    for (Clock::time_point still = Clock::now(); Clock::now() - still < milliseconds(1500);) {
      pty.ReadFor(milliseconds(2));
      const std::string now = Look(dir_.path());
      if (now != last) {
        last = now;
        changed = still = Clock::now();
      }
    }
    pty.Signal(SIGKILL);
    pty.WaitForEnd(milliseconds(20000));
    return changed - sent;
  }

  ScratchDir dir_{"kill"};
};

TEST_F(KillTest, EveryFileIsOldOrNewAfterAKillAndTheNextStart) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    PutStart();
    const Files before = Snapshot(dir_.path());
    const Clock::duration writing = RunToEnd(command);
    const Files after = Snapshot(dir_.path());
    ASSERT_TRUE(after != before) << "the command changed nothing";

    int old = 0, done = 0;
    for (int kill = 0; kill < kKillsPerCommand; ++kill) {
      const Clock::duration at = writing * 6 / 5 * kill / (kKillsPerCommand - 1);
      SCOPED_TRACE("killed " + std::to_string(at / std::chrono::microseconds(1)) + " us in");
      PutStart();
      {
        PtySession pty;
        StartToPager(pty);
        const Clock::time_point sent = Clock::now();
        ASSERT_TRUE(pty.Send(command.keys));
        std::this_thread::sleep_until(sent + at);
        pty.Signal(SIGKILL);
        pty.WaitForEnd(milliseconds(20000));
      }
      {
        // The next start finishes or undoes what the kill cut short, and removes what it
        // left; the pager shows once it has.
        PtySession pty;
        StartToPager(pty);
        pty.Signal(SIGKILL);
        pty.WaitForEnd(milliseconds(20000));
      }
      const Files now = Snapshot(dir_.path());
      for (const auto& [name, bytes] : now) {
        EXPECT_NE(name[0], '~') << "left behind: " << name;
        const auto was = before.find(name);
        const auto will = after.find(name);
        EXPECT_TRUE((was != before.end() && was->second == bytes) ||
                    (will != after.end() && will->second == bytes))
            << name << " is neither as before nor as after (" << bytes.size() << " bytes)";
      }
      for (const auto& [name, bytes] : before)
        EXPECT_TRUE(now.count(name) || !after.count(name)) << name << " is gone";
      const Files guides = GuideFiles(now);
      const bool guidesOld = guides == GuideFiles(before);
      EXPECT_TRUE(guidesOld || guides == GuideFiles(after)) << "the guides are out of step";
      // A compiled guide is its own guide's: its header names the title on that line.
      const std::string list = ReadFile(dir_ / "sorvel.sgl");
      for (int g = 1; g <= 5; ++g) {
        const fs::path compiled = dir_ / (std::to_string(g) + ".csg");
        if (!fs::exists(compiled)) continue;
        std::string title = list;
        for (int line = 1; line < g && title.find("\r\n") != std::string::npos; ++line)
          title = title.substr(title.find("\r\n") + 2);
        title = title.substr(0, title.find("\r\n"));
        EXPECT_NE(ReadFile(compiled).find(": " + title + "]"), std::string::npos)
            << compiled.filename() << " is another guide's";
      }
      (now == before ? old : done) += 1;
    }
    std::cout << command.name << ": " << kKillsPerCommand << " kills over "
              << writing / milliseconds(1) << " ms of writing: " << old << " left all as before, "
              << done << " with some or all of the command done\n";
  }
}

}  // namespace
