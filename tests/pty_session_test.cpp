// The pty session that the tests of the real program stand on, driven with the shell:
// the program gets the size, directory and environment asked for and the terminal as
// its own; typing goes on while the program writes back; the screen is read through the
// terminal model; endings report their status, and a program that does not end is
// killed at the limit.
#include "support/pty_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/data_dir.h"

namespace {

using std::chrono::milliseconds;

PtyProgram Shell(const std::string& script, const std::string& dir,
                 std::vector<std::string> env = {"PATH=/usr/bin:/bin"}) {
  return PtyProgram{{"sh", "-c", script}, dir, std::move(env)};
}

TEST(PtySessionTest, TheProgramGetsItsSizeDirectoryEnvironmentAndTerminal) {
  ScratchDir dir("pty");
  PtySession pty;
  PtyProgram program =
      Shell("pwd; echo \"[$FOO|${HOME-none}]\"; stty size; tty >/dev/null && echo own-tty",
            dir.path(), {"PATH=/usr/bin:/bin", "FOO=a b"});
  program.rows = 30;
  program.columns = 100;
  ASSERT_TRUE(pty.Start(program));
  ASSERT_TRUE(pty.WaitForEnd(milliseconds(20000))) << pty.Output();
  EXPECT_EQ(pty.ExitCode(), 0);
  const std::string& out = pty.Output();
  EXPECT_NE(out.find(dir.path() + "\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[a b|none]"), std::string::npos)
      << "the environment was not the one given: " << out;
  EXPECT_NE(out.find("30 100"), std::string::npos) << out;
  EXPECT_NE(out.find("own-tty"), std::string::npos) << out;
}

TEST(PtySessionTest, CtrlCCanBeMadeAKey) {
  ScratchDir dir("pty");
  for (const bool asAKey : {false, true}) {
    PtySession pty;
    PtyProgram program = Shell("stty -a", dir.path());
    program.ctrlCIsAKey = asAKey;
    ASSERT_TRUE(pty.Start(program));
    ASSERT_TRUE(pty.WaitForEnd(milliseconds(20000)));
    EXPECT_EQ(pty.Output().find("intr = <undef>") != std::string::npos, asAKey) << pty.Output();
  }
}

TEST(PtySessionTest, CurrentEnvironmentSetsAndRemoves) {
  setenv("SORVEL_PTY_TEST_A", "1", 1);
  setenv("SORVEL_PTY_TEST_B", "2", 1);
  const std::vector<std::string> env = CurrentEnvironment(
      {"SORVEL_PTY_TEST_A=changed", "SORVEL_PTY_TEST_B", "SORVEL_PTY_TEST_C=new"});
  unsetenv("SORVEL_PTY_TEST_A");
  unsetenv("SORVEL_PTY_TEST_B");
  EXPECT_EQ(std::count(env.begin(), env.end(), "SORVEL_PTY_TEST_A=changed"), 1);
  EXPECT_EQ(std::count(env.begin(), env.end(), "SORVEL_PTY_TEST_A=1"), 0);
  EXPECT_EQ(std::count(env.begin(), env.end(), "SORVEL_PTY_TEST_B=2"), 0);
  EXPECT_EQ(std::count(env.begin(), env.end(), "SORVEL_PTY_TEST_C=new"), 1);
  EXPECT_GT(env.size(), 2u);
}

// A program that writes back every byte typed: the session must read while it types, or
// both sides wait on each other once the terminal's buffers are full.
TEST(PtySessionTest, TypingGoesOnWhileTheProgramWritesBack) {
  ScratchDir dir("pty");
  PtySession pty;
  ASSERT_TRUE(pty.Start(
      Shell("stty raw -echo; echo ready; head -c 200000 | tee typed; echo done", dir.path())));
  ASSERT_TRUE(pty.ReadUntil("ready", 0, milliseconds(20000)));
  const std::string keys(200000, 'k');
  ASSERT_TRUE(pty.Send(keys, milliseconds(20000)));
  ASSERT_TRUE(pty.ReadUntil("done", 0, milliseconds(20000)));
  ASSERT_TRUE(pty.WaitForEnd(milliseconds(20000)));
  EXPECT_EQ(ReadFile(dir / "typed"), keys);
}

TEST(PtySessionTest, TheScreenShowsWhatIsLeftOfTheOutput) {
  ScratchDir dir("pty");
  PtySession pty;
  ASSERT_TRUE(
      pty.Start(Shell("printf 'gone\\033[2J\\033[3;4Hhere\\033[1;1H'; read x", dir.path())));
  ASSERT_TRUE(pty.WaitForScreen("here", milliseconds(20000))) << pty.Output();
  EXPECT_EQ(pty.Screen().Row(3), "   here");
  EXPECT_FALSE(pty.Screen().Shows("gone"));
  EXPECT_NE(pty.Output().find("gone"), std::string::npos) << "the raw bytes keep everything";
  ASSERT_TRUE(pty.Send("\r"));
  ASSERT_TRUE(pty.WaitForEnd(milliseconds(20000)));
  EXPECT_EQ(pty.ExitCode(), 0);
}

TEST(PtySessionTest, EndingsReportTheirStatus) {
  ScratchDir dir("pty");
  PtySession pty;
  ASSERT_TRUE(pty.Start(Shell("exit 3", dir.path())));
  ASSERT_TRUE(pty.WaitForEnd(milliseconds(20000)));
  EXPECT_EQ(pty.ExitCode(), 3);

  ASSERT_TRUE(pty.Start(PtyProgram{{"no-such-program-here"}, dir.path(), {"PATH=/usr/bin:/bin"}}));
  ASSERT_TRUE(pty.WaitForEnd(milliseconds(20000)));
  EXPECT_EQ(pty.ExitCode(), 127);

  // A program that never ends is killed at the limit.
  ASSERT_TRUE(pty.Start(Shell("exec sleep 1000", dir.path())));
  EXPECT_FALSE(pty.WaitForEnd(milliseconds(100)));
  ASSERT_TRUE(WIFSIGNALED(pty.Status()));
  EXPECT_EQ(WTERMSIG(pty.Status()), SIGKILL);
  EXPECT_FALSE(pty.Running());

  // A signal, and the terminal's settings read after the end while it is held.
  PtyProgram held =
      Shell("stty raw; trap 'exit 4' TERM; echo ready; while :; do sleep 1; done", dir.path());
  held.holdTerminal = true;
  ASSERT_TRUE(pty.Start(held));
  ASSERT_TRUE(pty.ReadUntil("ready", 0, milliseconds(20000)));
  ASSERT_TRUE(pty.Signal(SIGTERM));
  ASSERT_TRUE(pty.WaitForEnd(milliseconds(20000)));
  EXPECT_EQ(pty.ExitCode(), 4);
  EXPECT_FALSE(pty.Signal(SIGTERM)) << "the program has ended";
  termios now{};
  ASSERT_TRUE(pty.Settings(now));
  EXPECT_TRUE(pty.SettingsAtStart().c_lflag & ICANON);
  EXPECT_FALSE(now.c_lflag & ICANON) << "the settings the program left are not the ones read";
}

}  // namespace
