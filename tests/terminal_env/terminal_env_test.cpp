// The program on a pseudo-terminal under the environments a Linux user may have: a
// locale that is not UTF-8 (LC_ALL=C) must give a screen of ASCII bytes with the box
// lines in the VT100 line-drawing set, and a terminal that cannot move the cursor (TERM
// dumb, empty or unset) must be refused with a message and exit code 1, the data
// directory untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/data_dir.h"
#include "support/pty_session.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct PtyRun {
  std::string output;
  int exitCode = -1;
};

// What to type once the output (since the last keys typed) shows a text.
struct Step {
  std::string ready;
  std::string keys;
};

// Runs the program on an 80x25 pty with the given environment (nothing else of the
// test's), types each step's keys once its text shows, and collects everything it
// writes until it ends.
PtyRun RunOnPty(const fs::path& dir, const std::vector<std::string>& env,
                const std::vector<Step>& steps) {
  PtyRun run;
  PtySession pty;
  if (!pty.Start({{SORVEL_BINARY}, dir, env})) {
    ADD_FAILURE() << "no pty";
    return run;
  }
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  auto left = [&deadline] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  };
  size_t seen = 0;
  for (const Step& step : steps) {
    if (!pty.ReadUntil(step.ready, seen, left())) break;
    if (!pty.Send(step.keys)) ADD_FAILURE() << "could not type";
    seen = pty.Output().size();
  }
  if (!pty.WaitForEnd(left()))
    ADD_FAILURE() << "the program did not end; it wrote: " << pty.Output();
  run.output = pty.Output();
  run.exitCode = pty.ExitCode();
  return run;
}

// The first start of the small data set, with a users' guide holding a frame of box
// lines and a heart: it shows the guide behind the error line.
class TerminalEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteSmallDataSet(dir_.path()));
    ASSERT_TRUE(WriteFile(dir_ / "sorvel.doc", " Users guide \xDA\xC4\xBF \x03\r\n"));
    fs::remove(dir_ / "I_READ.DOC");
  }
  ScratchDir dir_{"termenv"};
};

TEST_F(TerminalEnvTest, CLocaleDrawsLineDrawingAndNoByteAbove127) {
  // The first start shows the error line, then the users' guide with its frame and
  // heart; Alt-X ends.
  const PtyRun run = RunOnPty(dir_.path(), {"LC_ALL=C", "TERM=xterm", "HOME=/nonexistent"},
                              {{"Hit Enter", "\r"}, {"Users guide", "\ex"}});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  size_t high = 0;
  for (unsigned char b : run.output) high += b > 127;
  EXPECT_EQ(high, 0u) << run.output;
  EXPECT_NE(run.output.find("\e(0"), std::string::npos) << "no line-drawing set selected";
  EXPECT_NE(run.output.find("\e(0lqk"), std::string::npos) << "the guide's frame is not drawn";
  EXPECT_NE(run.output.find("Users guide"), std::string::npos);
}

TEST_F(TerminalEnvTest, CtrlCOutsideUtf8LeavesTheTerminalInAscii) {
  const PtyRun run = RunOnPty(dir_.path(), {"LC_ALL=C", "TERM=xterm", "HOME=/nonexistent"},
                              {{"Hit Enter", "\r"}, {"Users guide", "\x03"}});
  EXPECT_EQ(run.exitCode, 255);
  const std::string restore = "\e(B\e[0m\e[?7h\e[?25h";
  ASSERT_GE(run.output.size(), restore.size());
  EXPECT_NE(run.output.find(restore, run.output.size() - 40), std::string::npos) << run.output;
}

TEST_F(TerminalEnvTest, DumbOrMissingTerminalIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"dumb", {"TERM=dumb", "LANG=C.UTF-8"}},
      {"empty", {"TERM=", "LANG=C.UTF-8"}},
      {"unset", {"LANG=C.UTF-8"}},
  };
  for (const Case& c : cases) {
    const PtyRun run = RunOnPty(dir_.path(), c.env, {});
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_NE(run.output.find("needs a terminal that can move the cursor"), std::string::npos)
        << c.name << ": " << run.output;
    // Nothing was drawn or changed: no escape sequence, no first-run marker.
    EXPECT_EQ(run.output.find('\e'), std::string::npos) << c.name << ": " << run.output;
    EXPECT_FALSE(fs::exists(dir_ / "I_READ.DOC")) << c.name;
  }
}

}  // namespace
