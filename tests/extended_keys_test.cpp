// Alt with a digit or a sign, and Ctrl or Alt with a cursor key, as terminals send them:
// the decoder gives the PC's extended keys for them, and every screen refuses those as
// its key table says (the error beep, the line editor's beep, or nothing in the
// pickers), leaving its screen as it was. Taken as Esc or as the plain cursor key they
// would leave the pager, cancel a typed answer or move a highlight.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

using std::chrono::milliseconds;

struct TerminalKey {
  const char* name;
  const char* bytes;  // as xterm (and tmux) send them
};

const TerminalKey kNewKeys[] = {
    {"Alt-1", "\e1"},
    {"Alt-0", "\e0"},
    {"Alt--", "\e-"},
    {"Alt-=", "\e="},
    {"Alt-;", "\e;"},
    {"Alt-/", "\e/"},
    {"Ctrl-End", "\e[1;5F"},
    {"Ctrl-Home", "\e[1;5H"},
    {"Ctrl-PgDn", "\e[6;5~"},
    {"Ctrl-PgUp", "\e[5;5~"},
    {"Alt-PgDn", "\e[6;3~"},
    {"Ctrl-Down", "\e[1;5B"},
    {"Ctrl-Right", "\e[1;5C"},
    {"Ctrl-Left", "\e[1;5D"},
    {"Alt-Up", "\e[1;3A"},
    {"Alt-End", "\e[1;3F"},
    {"Ctrl-Del", "\e[3;5~"},
    {"Ctrl-F1", "\e[1;5P"},
    {"rxvt Alt-PgDn", "\e\e[6~"},
    {"rxvt Ctrl-End", "\e[8^"},
};

enum class Refused { kErrorBeep, kEditBeep, kSilently };

// A screen, the keys that reach it (chosen so that the plain key or an Esc would act
// there), and how it refuses a key it has no row for.
struct ScreenCase {
  const char* screen;
  const char* keys;
  Refused refusal;
};

const ScreenCase kScreens[] = {
    {"pager, second page", "<PgDn>", Refused::kErrorBeep},
    {"book picker", "<Esc><Down><Down>", Refused::kSilently},
    {"index term picker", "I<Down>", Refused::kSilently},
    {"study guide menu", "S<Down>", Refused::kErrorBeep},
    {"export field", "Wab<Left>", Refused::kEditBeep},
    {"go-to field", "G<Left>", Refused::kEditBeep},
    {"find field", "Fword<Left>", Refused::kEditBeep},
};

class ExtendedKeysTest : public ScenarioTest {
 protected:
  void Start() {
    ResetGlobals();
    con = std::make_unique<HeadlessConsole>();
    UseBackend(con.get());
  }

  void PutData() {
    PutStandardData();
    Put("sorvel.sgl", DosLines({"One", "Two", "Three"}));
    Put("1.sgl", DosLines({"[One]", "GEN 1:1"}));
    Put("2.sgl", DosLines({"[Two]", "GEN 1:2"}));
    Put("3.sgl", DosLines({"[Three]", "GEN 1:3"}));
  }

  // A run to the prompt after the script, the keys that the terminal's bytes decode to,
  // and the keys after them.
  void RunWithTerminalBytes(const std::string& script, const std::string& bytes,
                            const std::string& after = "") {
    KeyDecoder decoder;
    std::vector<Key> keys;
    decoder.Feed(bytes, milliseconds(0), keys);
    decoder.Expire(milliseconds(1000), keys);
    con->Keys(script);
    for (const Key& key : keys) con->Press(key);
    RunToPrompt(after);
  }
};

TEST_F(ExtendedKeysTest, EveryScreenRefusesTheAltAndCtrlKeys) {
  PutData();
  for (const ScreenCase& screen : kScreens) {
    Start();
    RunToPrompt(screen.keys);
    const std::vector<std::string> before = con->Rows();
    const int column = CursorColumn(), row = CursorRow();
    const int errorBeeps = con->ErrorBeeps(), editBeeps = con->EditBeeps();
    for (const TerminalKey& key : kNewKeys) {
      SCOPED_TRACE(std::string(screen.screen) + ", " + key.name);
      Start();
      RunWithTerminalBytes(screen.keys, key.bytes);
      EXPECT_EQ(con->Rows(), before);
      EXPECT_EQ(CursorColumn(), column);
      EXPECT_EQ(CursorRow(), row);
      EXPECT_EQ(con->ErrorBeeps() - errorBeeps, screen.refusal == Refused::kErrorBeep ? 1 : 0);
      EXPECT_EQ(con->EditBeeps() - editBeeps, screen.refusal == Refused::kEditBeep ? 1 : 0);
    }
  }
}

// Alt-1 in the export field no longer cancels the export: the name typed after it is
// written to.
TEST_F(ExtendedKeysTest, AltDigitInTheExportFieldLeavesTheAnswerStanding) {
  PutData();
  Start();
  RunWithTerminalBytes("Wout", "\e1", ".txt<Enter>");
  EXPECT_TRUE(Has("OUT.TXT") || Has("out.txt"));
}

}  // namespace
