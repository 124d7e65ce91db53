// The real program on an 80x25 pseudo-terminal, fed keys faster than it takes them. The
// read boundary and the time keys wait while the program beeps are the point, so these
// run the built program instead of the headless console. Beeps are counted as the bell
// bytes the program writes (one per refused key on an xterm).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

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

  void Start(const char* term) {
    ASSERT_TRUE(pty_.Start(
        {{SORVEL_BINARY}, dir_.path(), CurrentEnvironment({"TERM=" + std::string(term)})}));
    ASSERT_TRUE(pty_.ReadUntil("Esc=Books", 0, milliseconds(15000)))
        << "the pager never showed: " << pty_.Output();
    pty_.Settle();
  }

  // Home, then Up on the first page: the pager refuses it with a beep at once.
  void ExpectAnswersInThePager() {
    Send("\e[H");
    pty_.Settle();
    const size_t before = pty_.Output().size();
    Send("\e[A");
    EXPECT_TRUE(pty_.ReadUntil("\a", before, milliseconds(5000))) << "no answer from the pager";
  }

  void Send(const std::string& bytes) {
    ASSERT_TRUE(pty_.Send(bytes)) << "the keys were not taken";
  }

  size_t BellsSince(size_t from) const {
    const std::string& out = pty_.Output();
    return static_cast<size_t>(std::count(out.begin() + static_cast<long>(from), out.end(), '\a'));
  }

  ScratchDir dir_{"keyboard"};
  PtySession pty_;
};

// The PC's keyboard buffer held 15 keys.
constexpr size_t kBufferedKeys = 15;

TEST_F(KeyboardPtyTest, AThousandDownsAtTheEndOfTheBookStayInThePager) {
  Start("xterm");
  Send("\e[F");  // End: the last page
  pty_.Settle();
  const size_t from = pty_.Output().size();
  std::string downs;
  for (int i = 0; i < 1000; ++i) downs += "\e[B";
  Send(downs);
  pty_.Settle();
  // Each refused Down beeps; the first beep's pause drops the keys beyond the buffer.
  // The keys may come in a few waves, and a slot freed while a wave is still arriving
  // takes one more key.
  EXPECT_GE(BellsSince(from), 1u);
  EXPECT_LE(BellsSince(from), 2 * kBufferedKeys);
  // No Down was split into an Esc (the book picker) and letters.
  EXPECT_EQ(pty_.Output().find("Enter=Load", from), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "1.csg"));
  ExpectAnswersInThePager();
}

TEST_F(KeyboardPtyTest, APasteIntoTheExportPromptCostsAtMostABuffersWorthOfBeeps) {
  Start("xterm");
  Send("W");
  pty_.Settle();
  const size_t from = pty_.Output().size();
  Send(std::string(10000, 'a'));
  pty_.Settle();
  // Only the keys that found room in the buffer reach the prompt: some are typed, and
  // any refused one beeps. The paste is larger than the pty holds, so it may come in
  // a few waves, and a slot freed while a wave is still arriving takes one more key.
  EXPECT_GE(std::count(pty_.Output().begin() + static_cast<long>(from), pty_.Output().end(), 'a'),
            static_cast<long>(kBufferedKeys));
  EXPECT_LE(BellsSince(from), 2 * kBufferedKeys);
  Send("\e");  // Esc leaves the prompt at once
  pty_.Settle();
  ExpectAnswersInThePager();
}

TEST_F(KeyboardPtyTest, KeysSentInOneBurstWhileTheProgramWaitsArriveWhole) {
  Start("xterm");
  // More keys than the buffer holds, none of them refused: W, a 26-character name (the
  // field takes 30) and Enter, as a script (or a paste) sends them, all at once.
  const std::string name = "longer-than-the-buffer.txt";
  ASSERT_GT(name.size(), kBufferedKeys);
  Send("W" + name + "\r");
  pty_.Settle();
  // The export writes the DOS name in capitals.
  EXPECT_TRUE(fs::exists(dir_ / "LONGER-THAN-THE-BUFFER.TXT")) << "the name lost keys";
  ExpectAnswersInThePager();
}

TEST_F(KeyboardPtyTest, AnEndlessEscapeSequenceIsOneRefusedKey) {
  Start("xterm");
  const size_t from = pty_.Output().size();
  // Up on the first page is refused anyway: but 3,000 digits must not arrive as 3,000
  // typed keys (and beeps), nor swallow the key after them.
  Send("\e[" + std::string(3000, '1') + "A");
  pty_.Settle();
  EXPECT_EQ(BellsSince(from), 1u);
  ExpectAnswersInThePager();
}

TEST_F(KeyboardPtyTest, AltEnterInTheHelpViewerIsOneKey) {
  Start("xterm");
  Send("S");
  pty_.Settle();
  Send("\eOP");  // F1: the help text
  ASSERT_TRUE(pty_.ReadUntil("Help for the study guides", 0, milliseconds(5000)));
  pty_.Settle();
  const size_t from = pty_.Output().size();
  Send("\e\r");  // Alt+Enter ends the viewer, and no Enter reaches the menu
  pty_.Settle();
  EXPECT_EQ(pty_.Output().find("COMPILING", from), std::string::npos) << "the menu took an Enter";
  EXPECT_FALSE(fs::exists(dir_ / "1.csg")) << "the guide was compiled";
  EXPECT_FALSE(fs::exists(dir_ / "1.CSG")) << "the guide was compiled";
}

TEST_F(KeyboardPtyTest, ErrorBeepSoundsBothTonesOnTheLinuxConsole) {
  Start("linux");
  const size_t from = pty_.Output().size();
  Send("\e[A");  // Up on the first page is refused
  ASSERT_TRUE(pty_.ReadUntil("\e[10;700]\e[11;50]\a", from, milliseconds(5000)))
      << "the second tone never sounded";
  const std::string sound = pty_.Output().substr(from);
  const size_t first = sound.find("\e[10;1000]\e[11;100]\a");
  ASSERT_NE(first, std::string::npos) << "the first tone never sounded";
  EXPECT_LT(first, sound.find("\e[10;700]\e[11;50]\a"));
  EXPECT_EQ(std::count(sound.begin(), sound.end(), '\a'), 2);
}

}  // namespace
