// Ctrl-C, SIGTERM, SIGHUP and every other signal that ends a process, sent to the real
// program on a pseudo-terminal while it waits in the pager. Afterwards the terminal must be as it
// was before the program started (canonical mode and echo back on, every other setting
// too), and the program's last output must restore the screen: cursor shown, autowrap
// on, attributes reset. Ctrl-C, SIGTERM and SIGHUP end the run as Ctrl-Break does, with
// exit code 255 and nothing saved; any other kills the process by that signal. A file
// size limit, whose SIGXFSZ would kill the program too, fails the write instead.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/data_dir.h"
#include "support/pty_session.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

struct Ending {
  const char* name;
  bool byKey;  // Ctrl-C typed on the terminal, else the signal sent with kill
  int signal;
  bool killedBySignal;          // else exit code 255
  const char* typedFirst = "";  // keys typed just before, to catch the program busy
};

class SignalEndingTest : public ::testing::TestWithParam<Ending> {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteSmallDataSet(dir_.path())); }

  // Starts the program on a new 80x25 pty as its controlling terminal, held open here
  // so that its settings can be read after the program has ended.
  void Start() {
    // In a sanitizer build, ASan's own fault handler would report the sent SIGSEGV and
    // exit instead of letting it kill the process.
    const std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
    const std::vector<std::string> env =
        CurrentEnvironment({"TERM=xterm-256color",
                            "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "handle_segv=0"});
    PtyProgram program{{SORVEL_BINARY}, dir_.path(), env};
    program.holdTerminal = true;
    ASSERT_TRUE(pty_.Start(program));
  }

  // Ends the run: Ctrl-C typed on the terminal, or the signal sent with kill; then
  // waits for the end.
  void End(bool byKey, int signal) {
    if (byKey) {
      Type("\x03");
    } else {
      ASSERT_TRUE(pty_.Signal(signal));
    }
    ASSERT_TRUE(pty_.WaitForEnd(milliseconds(20000))) << "the program did not end";
  }

  // Types the bytes on the terminal.
  void Type(const std::string& bytes) {
    ASSERT_TRUE(pty_.Send(bytes)) << "the keys were not taken";
  }

  ScratchDir dir_{"signals"};
  PtySession pty_;
};

// The SGR sequences of the output, in order.
std::vector<std::string> SgrSequences(const std::string& out) {
  std::vector<std::string> found;
  for (size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
    size_t j = i + 2;
    while (j < out.size() && (std::isdigit(static_cast<unsigned char>(out[j])) || out[j] == ';'))
      ++j;
    if (j < out.size() && out[j] == 'm') found.push_back(out.substr(i, j - i + 1));
  }
  return found;
}

TEST_P(SignalEndingTest, GivesTheTerminalBack) {
  const Ending& ending = GetParam();
  Start();
  ASSERT_TRUE(pty_.ReadUntil("Esc=Books", 0, milliseconds(15000)))
      << "the pager never showed; output: " << pty_.Output();
  pty_.ReadFor(milliseconds(200));  // the rest of the first drawing

  if (*ending.typedFirst != '\0') {
    // A refused key sounds the error beep: the signal comes in the middle of its pause.
    Type(ending.typedFirst);
    pty_.ReadFor(milliseconds(30));
  }
  ASSERT_NO_FATAL_FAILURE(End(ending.byKey, ending.signal));
  const int status = pty_.Status();

  if (ending.killedBySignal) {
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), ending.signal);
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 255);
  }

  const termios& before = pty_.SettingsAtStart();
  termios after{};
  ASSERT_TRUE(pty_.Settings(after));
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_TRUE(after.c_lflag & ECHO);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);

  const std::string& output = pty_.Output();
  // Whatever the program drew last, the cursor is shown after its last hiding, autowrap
  // is on after its last switching off, and the last attribute change is the reset.
  ASSERT_NE(output.rfind("\x1b[?25h"), std::string::npos) << "cursor left hidden";
  EXPECT_GT(output.rfind("\x1b[?25h") + 1, output.rfind("\x1b[?25l") + 1) << "cursor left hidden";
  ASSERT_NE(output.rfind("\x1b[?7h"), std::string::npos) << "autowrap left off";
  EXPECT_GT(output.rfind("\x1b[?7h") + 1, output.rfind("\x1b[?7l") + 1);
  const std::vector<std::string> sgr = SgrSequences(output);
  ASSERT_FALSE(sgr.empty());
  EXPECT_EQ(sgr.back(), "\x1b[0m") << "attributes left set";

  // Ending without saving: the configuration is as it was.
  EXPECT_EQ(ReadFile(dir_ / "sorvel.cfg"), kSmallDataConfig);
  EXPECT_FALSE(fs::exists(dir_ / "~tmp~"));
}

const Ending kEndings[] = {
    {"CtrlC", true, SIGINT, false},
    {"Sigterm", false, SIGTERM, false},
    {"Sighup", false, SIGHUP, false},
    {"Sigsegv", false, SIGSEGV, true},
    {"SigtermDuringABeep", false, SIGTERM, false, "q"},
    {"CtrlCDuringABeep", true, SIGINT, false, "q"},
    // Every other signal whose default is to end the process: the terminal comes back,
    // and the process still ends by the signal.
    {"Sigabrt", false, SIGABRT, true},
    {"Sigusr1", false, SIGUSR1, true},
    {"Sigalrm", false, SIGALRM, true},
    {"Sigxcpu", false, SIGXCPU, true},
    {"Sigsys", false, SIGSYS, true},
    {"Sigrtmin", false, SIGRTMIN, true},
};

std::string EndingName(const ::testing::TestParamInfo<Ending>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Endings, SignalEndingTest, ::testing::ValuesIn(kEndings), EndingName);

}  // namespace

namespace {

// A signal that ends the run in the middle of work takes that work's scratch file with
// it: here the compiled guide being written while the compiler waits for Enter after a
// book it could not find.
class SignalCleanUpTest : public SignalEndingTest {};

TEST_F(SignalCleanUpTest, TheCompilersScratchFileGoesWithTheRun) {
  struct Case {
    const char* name;
    bool byKey;
    int signal;
  };
  for (const Case& c : {Case{"Sighup", false, SIGHUP}, Case{"Sigterm", false, SIGTERM},
                        Case{"CtrlC", true, SIGINT}}) {
    SCOPED_TRACE(c.name);
    // Each ending on a terminal and a data directory of its own, where Exodus is missing.
    pty_.Stop();
    dir_ = ScratchDir("signals");
    SetUp();
    fs::remove(dir_ / "kjv/EXO.txt");
    ASSERT_TRUE(WriteFile(dir_ / "sorvel.sgl", "Into Exodus\r\n"));
    ASSERT_TRUE(WriteFile(dir_ / "1.sgl", "[Heading]\r\nGEN 1:1\r\nEXO 1:1\r\n"));
    Start();
    ASSERT_TRUE(pty_.ReadUntil("Esc=Books", 0, milliseconds(15000))) << pty_.Output();
    Type("S");
    ASSERT_TRUE(pty_.ReadUntil("SORVEL STUDY GUIDES", 0, milliseconds(5000))) << pty_.Output();
    Type("\r");
    ASSERT_TRUE(pty_.ReadUntil("FILE NOT FOUND WHILE COMPILING", 0, milliseconds(5000)))
        << pty_.Output();
    ASSERT_TRUE(fs::exists(dir_ / "~csg~.tmp")) << "no compile under way";
    ASSERT_NO_FATAL_FAILURE(End(c.byKey, c.signal));
    const int status = pty_.Status();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_FALSE(fs::exists(dir_ / "~csg~.tmp")) << "the scratch file was left";
    EXPECT_FALSE(fs::exists(dir_ / "1.csg"));
    EXPECT_EQ(ReadFile(dir_ / "sorvel.cfg"), kSmallDataConfig);
  }
}

}  // namespace

namespace {

// A file size limit (ulimit -f) is a full disk like any other: the export that runs
// past it says so and the run goes on, where SIGXFSZ would have killed it with the
// terminal left raw; Alt-X then ends it as usual.
class FileSizeLimitTest : public SignalEndingTest {};

TEST_F(FileSizeLimitTest, AnExportPastTheLimitIsTold) {
  std::string book;
  for (int v = 1; v <= 2000; ++v)
    book += "\x1fGEN 1:" + std::to_string(v) +
            " A verse long enough to fill the file size limit "
            "soon.\r\n";
  ASSERT_TRUE(WriteFile(dir_ / "kjv/GEN.txt", book));
  ASSERT_TRUE(WriteFile(dir_ / "OLD.TXT", "old notes\r\n"));
  // 64 blocks of 512 bytes (1024 in some shells): far less than the book's 150 KB, far
  // more than the configuration.
  PtyProgram program{{"/bin/sh", "-c", std::string("ulimit -f 64; exec ") + SORVEL_BINARY},
                     dir_.path(),
                     CurrentEnvironment({"TERM=xterm-256color"})};
  program.holdTerminal = true;
  ASSERT_TRUE(pty_.Start(program));
  ASSERT_TRUE(pty_.ReadUntil("Esc=Books", 0, milliseconds(15000))) << pty_.Output();
  Type("Wold.txt\r");
  ASSERT_TRUE(pty_.WaitForScreen("*** CAN'T WRITE TO DISK -- ERROR# 101 ***", milliseconds(20000)))
      << pty_.Output();
  ASSERT_TRUE(pty_.WaitForScreen("Esc=Books", milliseconds(20000)));
  Type("\x1bx");
  ASSERT_TRUE(pty_.WaitForEnd(milliseconds(20000))) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(pty_.Status())) << "status " << pty_.Status();
  EXPECT_EQ(WEXITSTATUS(pty_.Status()), 0);
  EXPECT_EQ(ReadFile(dir_ / "OLD.TXT"), "old notes\r\n");
  for (const auto& e : fs::directory_iterator(dir_.path()))
    EXPECT_NE(e.path().filename().string()[0], '~') << "left behind: " << e.path();
  termios after{};
  ASSERT_TRUE(pty_.Settings(after));
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_TRUE(after.c_lflag & ECHO);
}

}  // namespace
