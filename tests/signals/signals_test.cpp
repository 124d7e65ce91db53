// Ctrl-C, SIGTERM, SIGHUP and a fatal signal sent to the real program on a
// pseudo-terminal while it waits in the pager. Afterwards the terminal must be as it
// was before the program started (canonical mode and echo back on, every other setting
// too), and the program's last output must restore the screen: cursor shown, autowrap
// on, attributes reset. Ctrl-C, SIGTERM and SIGHUP end the run as Ctrl-Break does, with
// exit code 255 and nothing saved; the fatal signal kills the process by that signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void PutFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string GetFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char kConfig[] =
    ";Sorvel configuration\r\nLast_File_Read = KJV 1\r\nLast_Study_Guide = 1\r\n"
    "Keep_Compiled_Study_Guides = YES\r\n";

// The smallest data directory the program starts in: a book list whose first book has a
// file, an index, the users' guide and the marker of a finished first run.
void PutDataDirectory(const fs::path& dir) {
  std::string books;
  for (int i = 1; i <= 66; ++i)
    books += (i == 1 ? "GEN Genesis" : "X" + std::to_string(i)) + "\r\n";
  PutFile(dir / "sorvel.bkl", books);
  std::string gen;
  for (int v = 1; v <= 40; ++v)
    gen += "\x1fGEN 1:" + std::to_string(v) + " Text of verse " + std::to_string(v) + ".\r\n";
  PutFile(dir / "kjv" / "GEN.txt", gen);
  PutFile(dir / "sorvel.idl", "Alpha\r\n");
  PutFile(dir / "sorvel.idx", "index=Alpha\r\n1: 1: 3\r\n\r\n");
  PutFile(dir / "sorvel.doc", " Users guide\r\n");
  PutFile(dir / "sorvel.cfg", kConfig);
  PutFile(dir / "I_READ.DOC", "");
}

struct Ending {
  const char* name;
  bool byKey;  // Ctrl-C typed on the terminal, else the signal sent with kill
  int signal;
  bool killedBySignal;          // else exit code 255
  const char* typedFirst = "";  // keys typed just before, to catch the program busy
};

class SignalEndingTest : public ::testing::TestWithParam<Ending> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "sorvel-signals-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    PutDataDirectory(dir_);
  }
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Starts the program on a new 80x25 pty as its controlling terminal.
  void Start() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      close(master_);
      close(slave_);
      if (chdir(dir_.c_str()) != 0) _exit(120);
      setenv("TERM", "xterm-256color", 1);
      // In a sanitizer build, ASan's own fault handler would report the sent SIGSEGV and
      // exit instead of letting it kill the process.
      std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
      setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "handle_segv=0").c_str(), 1);
      execl(SORVEL_BINARY, "sorvel", static_cast<char*>(nullptr));
      _exit(121);
    }
  }

  // Reads what the program writes for up to `ms` milliseconds, or until `until` shows.
  bool Read(int ms, const std::string& until = {}) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
      if (!until.empty() && output_.find(until) != std::string::npos) return true;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) output_.append(buffer, static_cast<size_t>(n));
      }
    }
    return !until.empty() && output_.find(until) != std::string::npos;
  }

  // Waits for the child's end, draining its output meanwhile.
  bool Wait(int& status) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      Read(20);
      const pid_t done = waitpid(child_, &status, WNOHANG);
      if (done == child_) {
        child_ = -1;
        Read(100);
        return true;
      }
    }
    return false;
  }

  std::string dir_;
  int master_ = -1, slave_ = -1;
  pid_t child_ = -1;
  termios before_{};
  std::string output_;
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
  ASSERT_TRUE(Read(15000, "Esc=Books")) << "the pager never showed; output: " << output_;
  Read(200);  // the rest of the first drawing

  if (*ending.typedFirst != '\0') {
    // A refused key sounds the error beep: the signal comes in the middle of its pause.
    ASSERT_GT(write(master_, ending.typedFirst, strlen(ending.typedFirst)), 0);
    Read(30);
  }
  if (ending.byKey) {
    ASSERT_EQ(write(master_, "\x03", 1), 1);
  } else {
    ASSERT_EQ(kill(child_, ending.signal), 0);
  }
  int status = 0;
  ASSERT_TRUE(Wait(status)) << "the program did not end";

  if (ending.killedBySignal) {
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), ending.signal);
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 255);
  }

  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_TRUE(after.c_lflag & ECHO);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before_.c_cc, sizeof after.c_cc), 0);

  // Whatever the program drew last, the cursor is shown after its last hiding, autowrap
  // is on after its last switching off, and the last attribute change is the reset.
  ASSERT_NE(output_.rfind("\x1b[?25h"), std::string::npos) << "cursor left hidden";
  EXPECT_GT(output_.rfind("\x1b[?25h") + 1, output_.rfind("\x1b[?25l") + 1) << "cursor left hidden";
  ASSERT_NE(output_.rfind("\x1b[?7h"), std::string::npos) << "autowrap left off";
  EXPECT_GT(output_.rfind("\x1b[?7h") + 1, output_.rfind("\x1b[?7l") + 1);
  const std::vector<std::string> sgr = SgrSequences(output_);
  ASSERT_FALSE(sgr.empty());
  EXPECT_EQ(sgr.back(), "\x1b[0m") << "attributes left set";

  // Ending without saving: the configuration is as it was.
  EXPECT_EQ(GetFile(fs::path(dir_) / "sorvel.cfg"), kConfig);
  EXPECT_FALSE(fs::exists(fs::path(dir_) / "~tmp~"));
}

const Ending kEndings[] = {
    {"CtrlC", true, SIGINT, false},
    {"Sigterm", false, SIGTERM, false},
    {"Sighup", false, SIGHUP, false},
    {"Sigsegv", false, SIGSEGV, true},
    {"SigtermDuringABeep", false, SIGTERM, false, "q"},
    {"CtrlCDuringABeep", true, SIGINT, false, "q"},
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
    // Each ending on a terminal and a data directory of its own.
    TearDown();
    master_ = slave_ = -1;
    SetUp();
    output_.clear();
    PutFile(fs::path(dir_) / "sorvel.sgl", "Into Exodus\r\n");
    PutFile(fs::path(dir_) / "1.sgl", "[Heading]\r\nGEN 1:1\r\nEXO 1:1\r\n");
    Start();
    ASSERT_TRUE(Read(15000, "Esc=Books")) << output_;
    ASSERT_EQ(write(master_, "S", 1), 1);
    ASSERT_TRUE(Read(5000, "SORVEL STUDY GUIDES")) << output_;
    ASSERT_EQ(write(master_, "\r", 1), 1);
    ASSERT_TRUE(Read(5000, "FILE NOT FOUND WHILE COMPILING")) << output_;
    ASSERT_TRUE(fs::exists(fs::path(dir_) / "~csg~.tmp")) << "no compile under way";
    if (c.byKey) {
      ASSERT_EQ(write(master_, "\x03", 1), 1);
    } else {
      ASSERT_EQ(kill(child_, c.signal), 0);
    }
    int status = 0;
    ASSERT_TRUE(Wait(status)) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "~csg~.tmp")) << "the scratch file was left";
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "1.csg"));
    EXPECT_EQ(GetFile(fs::path(dir_) / "sorvel.cfg"), kConfig);
  }
}

}  // namespace
