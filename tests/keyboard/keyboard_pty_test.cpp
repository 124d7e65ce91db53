// The real program on an 80x25 pseudo-terminal, fed keys faster than it takes them. The
// read boundary and the time keys wait while the program beeps are the point, so these
// run the built program instead of the headless console. Beeps are counted as the bell
// bytes the program writes (one per refused key on an xterm).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/data_dir.h"
#include "support/pty_session.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

class KeyboardPtyTest : public ::testing::Test {
 protected:
  // The small data set with one study guide, its source, and the guides' help text.
  void SetUp() override {
    ASSERT_TRUE(WriteSmallDataSet(dir_.path()));
    ASSERT_TRUE(WriteFile(dir_ / "sorvel.sgl", "First guide\r\n"));
    ASSERT_TRUE(WriteFile(dir_ / "1.sgl", "First guide\r\nGEN 1:2\r\n"));
    ASSERT_TRUE(WriteFile(dir_ / "sorv_s_h.txt", "Help for the study guides\r\n"));
  }

  // With ctrlCIsAKey the terminal's interrupt character is switched off, as `stty intr
  // undef` does: Ctrl-C then reaches the program as a byte instead of a signal.
  void Start(const char* term, bool ctrlCIsAKey = false) {
    PtyProgram program{
        {SORVEL_BINARY}, dir_.path(), CurrentEnvironment({"TERM=" + std::string(term)})};
    program.ctrlCIsAKey = ctrlCIsAKey;
    ASSERT_TRUE(pty_.Start(program));
    ASSERT_TRUE(ReadUntil("Esc=Books", 15000)) << "the pager never showed: " << Output();
    Settle();
  }

  const std::string& Output() const { return pty_.Output(); }
  // Reads output until `text` shows after `from`, for at most `ms`.
  bool ReadUntil(const std::string& text, int ms, size_t from = 0) {
    return pty_.ReadUntil(text, from, milliseconds(ms));
  }
  // Reads until the program has written nothing for half a second (at most 60 s).
  void Settle() { pty_.Settle(); }
  void Send(const std::string& bytes) {
    ASSERT_TRUE(pty_.Send(bytes)) << "the keys were not taken";
  }

  // Home, then Up on the first page: the pager refuses it with a beep at once.
  void ExpectAnswersInThePager() {
    Send("\e[H");
    Settle();
    const size_t before = Output().size();
    Send("\e[A");
    EXPECT_TRUE(ReadUntil("\a", 5000, before)) << "no answer from the pager";
  }

  // Stops the program (SIGSTOP cannot be caught) and takes in all it wrote before.
  void StopProgram() { ASSERT_TRUE(pty_.Pause()); }

  // Puts the bytes on the stopped program's terminal and waits until its input queue
  // holds at least `queued` bytes, so that the program, continued, finds them all at
  // one look.
  void QueueWhileStopped(const std::string& bytes, size_t queued) {
    Send(bytes);
    ASSERT_TRUE(pty_.WaitForInput(queued, std::chrono::seconds(30)))
        << "the terminal never held the bytes";
  }

  void ContinueProgram() { ASSERT_TRUE(pty_.Resume()); }

  // Reads output until the program has ended; its wait status.
  int WaitForEnd() {
    if (!pty_.WaitForEnd(std::chrono::seconds(60))) ADD_FAILURE() << "the program did not end";
    return pty_.Status();
  }

  size_t BellsSince(size_t from) const {
    return static_cast<size_t>(
        std::count(Output().begin() + static_cast<long>(from), Output().end(), '\a'));
  }

  ScratchDir dir_{"keyboard"};
  PtySession pty_;
};

// The PC's keyboard buffer held 15 keys.
constexpr size_t kBufferedKeys = 15;

TEST_F(KeyboardPtyTest, AThousandDownsAtTheEndOfTheBookStayInThePager) {
  Start("xterm");
  Send("\e[F");  // End: the last page
  Settle();
  const size_t from = Output().size();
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
  EXPECT_EQ(Output().find("Enter=Load", from), std::string::npos);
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
  const size_t from = Output().size();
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
  const size_t asked = Output().size();
  Send("Gxyzzy\r");  // no such reference: a beep, and the message for a while
  ASSERT_TRUE(ReadUntil("NO SUCH REFERENCE", 30000, asked));
  ASSERT_TRUE(ReadUntil("\a", 30000, asked));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  StopProgram();
  const size_t from = Output().size();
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
    // A data directory and a terminal of its own each time.
    pty_.Stop();
    dir_ = ScratchDir("keyboard");
    SetUp();
    Start("xterm", asAKey);
    Send("\e[F");  // End: the last page
    Settle();
    StopProgram();
    const size_t from = Output().size();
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
  const size_t from = Output().size();
  Send(std::string(10000, 'a'));
  Settle();
  // Only the keys that found room in the buffer reach the prompt: some are typed, and
  // any refused one beeps. The paste is larger than the pty holds, so it may come in
  // a few waves, and a slot freed while a wave is still arriving takes one more key.
  EXPECT_GE(std::count(Output().begin() + static_cast<long>(from), Output().end(), 'a'),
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
  const size_t from = Output().size();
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
  const size_t from = Output().size();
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
  const size_t from = Output().size();
  Send("\e\r");  // Alt+Enter ends the viewer, and no Enter reaches the menu
  Settle();
  EXPECT_EQ(Output().find("COMPILING", from), std::string::npos) << "the menu took an Enter";
  EXPECT_FALSE(fs::exists(dir_ / "1.csg")) << "the guide was compiled";
  EXPECT_FALSE(fs::exists(dir_ / "1.CSG")) << "the guide was compiled";
}

TEST_F(KeyboardPtyTest, ErrorBeepSoundsBothTonesOnTheLinuxConsole) {
  Start("linux");
  const size_t from = Output().size();
  Send("\e[A");  // Up on the first page is refused
  ASSERT_TRUE(ReadUntil("\e[10;700]\e[11;50]\a", 5000, from)) << "the second tone never sounded";
  const std::string sound = Output().substr(from);
  const size_t first = sound.find("\e[10;1000]\e[11;100]\a");
  ASSERT_NE(first, std::string::npos) << "the first tone never sounded";
  EXPECT_LT(first, sound.find("\e[10;700]\e[11;50]\a"));
  EXPECT_EQ(std::count(sound.begin(), sound.end(), '\a'), 2);
}

}  // namespace
