// The real program on an 80x25 pseudo-terminal, fed keys faster than it takes them. The
// read boundary and the time keys wait while the program beeps are the point, so these
// run the built program instead of the headless console. Beeps are counted as the bell
// bytes the program writes (one per refused key on an xterm).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Genesis of 30 verses (two pages), one study guide with its source, and the guides'
// help text; the configuration opens Genesis.
void MakeDataDirectory(const fs::path& dir) {
  std::string books;
  for (int i = 1; i <= 66; ++i)
    books += (i == 1 ? "GEN Genesis" : "B" + std::to_string(i)) + "\r\n";
  Write(dir / "sorvel.bkl", books);
  std::string gen;
  for (int v = 1; v <= 30; ++v) gen += "\x1fGEN 1:" + std::to_string(v) + " Verse text.\r\n";
  Write(dir / "kjv" / "GEN.txt", gen);
  Write(dir / "sorvel.idl", "Alpha\r\n");
  Write(dir / "sorvel.idx", "index=Alpha\r\n1: 1: 3\r\n\r\n");
  Write(dir / "sorvel.doc", " Users guide\r\n");
  Write(dir / "sorvel.sgl", "First guide\r\n");
  Write(dir / "1.sgl", "First guide\r\nGEN 1:2\r\n");
  Write(dir / "sorv_s_h.txt", "Help for the study guides\r\n");
  Write(dir / "sorvel.cfg",
        ";Sorvel configuration\r\nLast_File_Read = KJV 1\r\nLast_Study_Guide = 1\r\n"
        "Keep_Compiled_Study_Guides = YES\r\n");
  Write(dir / "I_READ.DOC", "");
}

class KeyboardPtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "sorvel-keyboard-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    MakeDataDirectory(dir_);
  }

  void TearDown() override {
    if (writer_.joinable()) writer_.join();
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // With ctrlCIsAKey the terminal's interrupt character is switched off, as `stty intr
  // undef` does: Ctrl-C then reaches the program as a byte instead of a signal.
  void Start(const char* term, bool ctrlCIsAKey = false) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int slave = -1;
    ASSERT_EQ(openpty(&master_, &slave, nullptr, nullptr, &size), 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      close(master_);
      close(slave);
      if (ctrlCIsAKey) {
        termios t{};
        tcgetattr(0, &t);
        t.c_cc[VINTR] = _POSIX_VDISABLE;
        tcsetattr(0, TCSANOW, &t);
      }
      if (chdir(dir_.c_str()) != 0) _exit(120);
      setenv("TERM", term, 1);
      execl(SORVEL_BINARY, "sorvel", static_cast<char*>(nullptr));
      _exit(121);
    }
    close(slave);
    ASSERT_TRUE(ReadUntil("Esc=Books", 15000)) << "the pager never showed: " << output_;
    Settle();
  }

  // Reads output until `text` shows after `from`, for at most `ms`.
  bool ReadUntil(const std::string& text, int ms, size_t from = 0) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (output_.find(text, from) == std::string::npos) {
      if (Clock::now() >= deadline) return false;
      ReadSome(20);
    }
    return true;
  }

  // Reads until the program has written nothing for half a second (at most 60 s).
  void Settle() {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    auto quietSince = Clock::now();
    while (Clock::now() < deadline && Clock::now() - quietSince < std::chrono::milliseconds(500))
      if (ReadSome(20)) quietSince = Clock::now();
  }

  bool ReadSome(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0 || !(p.revents & POLLIN)) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  // Sends the bytes from another thread, so that the pty's buffer filling up blocks
  // the sender and not the reading of the program's output.
  void Send(const std::string& bytes) {
    if (writer_.joinable()) writer_.join();
    writer_ = std::thread([fd = master_, bytes] {
      size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
      }
    });
  }

  // Home, then Up on the first page: the pager refuses it with a beep at once.
  void ExpectAnswersInThePager() {
    Send("\e[H");
    Settle();
    const size_t before = output_.size();
    Send("\e[A");
    EXPECT_TRUE(ReadUntil("\a", 5000, before)) << "no answer from the pager";
  }

  // Stops the program (SIGSTOP cannot be caught) and takes in all it wrote before.
  void StopProgram() {
    ASSERT_EQ(kill(child_, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child_, &status, WUNTRACED), child_);
    ASSERT_TRUE(WIFSTOPPED(status));
    while (ReadSome(100)) {
    }
  }

  // Puts the bytes on the stopped program's terminal and waits until its input queue
  // holds at least `queued` bytes, so that the program, continued, finds them all at
  // one look.
  void QueueWhileStopped(const std::string& bytes, size_t queued) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    int waiting = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (ioctl(slave, FIONREAD, &waiting) == 0 && static_cast<size_t>(waiting) < queued &&
           Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    close(slave);
    ASSERT_GE(static_cast<size_t>(waiting), queued) << "the terminal never held the bytes";
  }

  void ContinueProgram() { ASSERT_EQ(kill(child_, SIGCONT), 0); }

  // Reads output until the program has ended; its wait status.
  int WaitForEnd() {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (Clock::now() < deadline) {
      ReadSome(20);
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        while (ReadSome(20)) {
        }
        return status;
      }
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
  }

  size_t BellsSince(size_t from) const {
    return static_cast<size_t>(
        std::count(output_.begin() + static_cast<long>(from), output_.end(), '\a'));
  }

  fs::path dir_;
  int master_ = -1;
  pid_t child_ = -1;
  std::thread writer_;
  std::string output_;
};

// The PC's keyboard buffer held 15 keys.
constexpr size_t kBufferedKeys = 15;

TEST_F(KeyboardPtyTest, AThousandDownsAtTheEndOfTheBookStayInThePager) {
  Start("xterm");
  Send("\e[F");  // End: the last page
  Settle();
  const size_t from = output_.size();
  std::string downs;
  for (int i = 0; i < 1000; ++i) downs += "\e[B";
  Send(downs);
  Settle();
  // Each refused Down beeps; the first beep's pause drops the keys beyond the buffer.
  // The keys may come in a few waves, and a slot freed while a wave is still arriving
  // takes one more key.
  EXPECT_GE(BellsSince(from), 1u);
  EXPECT_LE(BellsSince(from), 2 * kBufferedKeys);
  // No Down was split into an Esc (the book picker) and letters.
  EXPECT_EQ(output_.find("Enter=Load", from), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "1.csg"));
  ExpectAnswersInThePager();
}

std::string Downs(int n) {
  std::string downs;
  for (int i = 0; i < n; ++i) downs += "\e[B";
  return downs;
}

// The same flood, all of it waiting on the terminal before the program reads any: the
// first Down is refused, its beep keeps a buffer's worth of the rest, and those are
// refused in turn. Nothing else gets through.
TEST_F(KeyboardPtyTest, AFloodThatStartsABeepCostsOneRefusalAndABuffersWorth) {
  Start("xterm");
  Send("\e[F");  // End: the last page
  Settle();
  StopProgram();
  const size_t from = output_.size();
  QueueWhileStopped(Downs(100), 300);
  ContinueProgram();
  Settle();
  EXPECT_EQ(BellsSince(from), 1 + kBufferedKeys);
  ExpectAnswersInThePager();
}

// Keys pasted while a message stands: its pause takes a buffer's worth of them and drops
// the rest, even when they come at its very end. The program is stopped well inside the
// message's pause (its beep's tones last 150 ms of it, the message 1.5 s more), the keys
// are put on the terminal, and it is held until the pause's time is past.
TEST_F(KeyboardPtyTest, KeysPastedDuringAMessageAreABuffersWorth) {
  Start("xterm");
  Send("\e[F");  // End: the last page
  Settle();
  const size_t asked = output_.size();
  Send("Gxyzzy\r");  // no such reference: a beep, and the message for a while
  ASSERT_TRUE(ReadUntil("NO SUCH REFERENCE", 30000, asked));
  ASSERT_TRUE(ReadUntil("\a", 30000, asked));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  StopProgram();
  const size_t from = output_.size();
  QueueWhileStopped(Downs(100), 300);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ContinueProgram();
  // Then the page and its key bar come back, and the keys taken are refused.
  ASSERT_TRUE(ReadUntil("Esc=Books", 30000, from));
  Settle();
  EXPECT_EQ(BellsSince(from), kBufferedKeys);
  ExpectAnswersInThePager();
}

// Ctrl-C amid a flood of refused keys ends the run as soon as it comes, whether the
// terminal makes it a signal or passes it on as a byte: no key waiting before it is
// refused (or done) first.
TEST_F(KeyboardPtyTest, CtrlCInAFloodEndsTheRunAtOnce) {
  for (const bool asAKey : {false, true}) {
    SCOPED_TRACE(asAKey ? "Ctrl-C as a byte" : "Ctrl-C as a signal");
    TearDown();
    SetUp();
    Start("xterm", asAKey);
    Send("\e[F");  // End: the last page
    Settle();
    StopProgram();
    const size_t from = output_.size();
    // The line discipline drops what waits before a Ctrl-C that it makes a signal.
    QueueWhileStopped(Downs(100) + "\x03" + Downs(100), 300);
    ContinueProgram();
    const int status = WaitForEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_EQ(BellsSince(from), 0u);
  }
}

TEST_F(KeyboardPtyTest, APasteIntoTheExportPromptCostsAtMostABuffersWorthOfBeeps) {
  Start("xterm");
  Send("W");
  Settle();
  const size_t from = output_.size();
  Send(std::string(10000, 'a'));
  Settle();
  // Only the keys that found room in the buffer reach the prompt: some are typed, and
  // any refused one beeps. The paste is larger than the pty holds, so it may come in
  // a few waves, and a slot freed while a wave is still arriving takes one more key.
  EXPECT_GE(std::count(output_.begin() + static_cast<long>(from), output_.end(), 'a'),
            static_cast<long>(kBufferedKeys));
  EXPECT_LE(BellsSince(from), 2 * kBufferedKeys);
  Send("\e");  // Esc leaves the prompt at once
  Settle();
  ExpectAnswersInThePager();
}

TEST_F(KeyboardPtyTest, KeysSentInOneBurstWhileTheProgramWaitsArriveWhole) {
  Start("xterm");
  // More keys than the buffer holds, none of them refused: W, a 26-character name (the
  // field takes 30) and Enter, as a script (or a paste) sends them, all at once.
  const std::string name = "longer-than-the-buffer.txt";
  ASSERT_GT(name.size(), kBufferedKeys);
  const size_t from = output_.size();
  Send("W" + name + "\r");
  // A written export beeps after its message's pause, the file in place by then; quiet
  // alone is no sign of the end on a busy machine, where the program may not have run.
  ReadUntil("\a", 30000, from);
  Settle();
  // The export writes the DOS name in capitals.
  EXPECT_TRUE(fs::exists(dir_ / "LONGER-THAN-THE-BUFFER.TXT")) << "the name lost keys";
  ExpectAnswersInThePager();
}

TEST_F(KeyboardPtyTest, AnEndlessEscapeSequenceIsOneRefusedKey) {
  Start("xterm");
  const size_t from = output_.size();
  // Up on the first page is refused anyway: but 3,000 digits must not arrive as 3,000
  // typed keys (and beeps), nor swallow the key after them.
  Send("\e[" + std::string(3000, '1') + "A");
  Settle();
  EXPECT_EQ(BellsSince(from), 1u);
  ExpectAnswersInThePager();
}

TEST_F(KeyboardPtyTest, AltEnterInTheHelpViewerIsOneKey) {
  Start("xterm");
  Send("S");
  Settle();
  Send("\eOP");  // F1: the help text
  ASSERT_TRUE(ReadUntil("Help for the study guides", 5000));
  Settle();
  const size_t from = output_.size();
  Send("\e\r");  // Alt+Enter ends the viewer, and no Enter reaches the menu
  Settle();
  EXPECT_EQ(output_.find("COMPILING", from), std::string::npos) << "the menu took an Enter";
  EXPECT_FALSE(fs::exists(dir_ / "1.csg")) << "the guide was compiled";
  EXPECT_FALSE(fs::exists(dir_ / "1.CSG")) << "the guide was compiled";
}

TEST_F(KeyboardPtyTest, ErrorBeepSoundsBothTonesOnTheLinuxConsole) {
  Start("linux");
  const size_t from = output_.size();
  Send("\e[A");  // Up on the first page is refused
  ASSERT_TRUE(ReadUntil("\e[10;700]\e[11;50]\a", 5000, from)) << "the second tone never sounded";
  const std::string sound = output_.substr(from);
  const size_t first = sound.find("\e[10;1000]\e[11;100]\a");
  ASSERT_NE(first, std::string::npos) << "the first tone never sounded";
  EXPECT_LT(first, sound.find("\e[10;700]\e[11;50]\a"));
  EXPECT_EQ(std::count(sound.begin(), sound.end(), '\a'), 2);
}

}  // namespace
