// A console backend without a terminal, for tests: keys come from a script, time is a
// virtual clock (Pause costs nothing), tones are recorded, and the screen can be read
// back as text and attributes.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

// Thrown when a screen asks for a key and the script has none left: the test failed to
// foresee a prompt, and must fail rather than hang.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RecordedTone {
  int hz;                           // 0 for silence
  std::chrono::milliseconds start;  // virtual clock when it began
};

class HeadlessConsole : public ConsoleBackend {
 public:
  explicit HeadlessConsole(bool monochrome = false, uint8_t initialAttr = 7);

  // Appends keys written as text: plain characters stand for themselves, and names in
  // angle brackets for the others: <Enter> <Esc> <Bksp> <Tab> <Home> <End> <Up> <Down>
  // <Left> <Right> <PgUp> <PgDn> <Ins> <Del> <F1> .. <F10> <Alt-X> <Alt-Left> <Alt-Right>
  // <Break> (Ctrl-Break), <#N> (character code N), <0;N> (extended key with scan code N),
  // <<> (a literal '<'), <Wait N> (the virtual clock moves N milliseconds on before the
  // next key comes).
  // Names are matched without regard to case; an unknown one throws invalid_argument.
  // Ctrl-Break is queued as the extended key of scan code 0 (as the BIOS did), so <0;0>
  // and ExtendedKey(0) are Ctrl-Break too: ReadKey throws ProgramEnd{255} when it comes.
  void Keys(std::string_view script);
  void Press(Key key);
  size_t KeysLeft() const { return keys_.size(); }

  // The screen as 25 rows of 80 CP437 bytes, and one row (1-based) with its trailing
  // blanks cut.
  std::vector<std::string> Rows() const;
  std::string Row(int row) const;
  // Attribute of the cell at screen column, row (1-based).
  uint8_t AttrAt(int column, int row) const;
  uint8_t CharAt(int column, int row) const;

  // A look at the clock moves it on by the slow clock's step (see SlowClock).
  std::chrono::milliseconds Clock() const override {
    clock_ += slowClockStep_;
    return clock_;
  }
  const std::vector<RecordedTone>& Tones() const { return tones_; }
  // Number of ErrorBeeps heard (1000 Hz then 700 Hz) and of EditBeeps (1200 then 1000).
  int ErrorBeeps() const;
  int EditBeeps() const;
  void ClearTones() { tones_.clear(); }
  int Presents() const { return presents_; }
  // A slow world for tests of long work: every look at the clock (Clock) moves it on
  // by `step`, as a slow disk would between two blocks. 0, the default, stops it.
  void SlowClock(std::chrono::milliseconds step) { slowClockStep_ = step; }
  // Watches blocking calls as the terminal does (see BlockingCall), for the tests of a
  // slow system call: off by default, since the watch runs on the system's clock and not
  // on this console's virtual one.
  void WatchBlockingCalls(bool on) { watchBlockingCalls_ = on; }
  bool WatchesBlockingCalls() const override { return watchBlockingCalls_; }
  // Keeps the screen of every Present from now on, for tests of what the user saw.
  void RecordPresents() { recordPresents_ = true; }
  const std::vector<std::vector<std::string>>& PresentedScreens() const { return presented_; }
  CursorShape ShownCursor() const { return Screen.cursor; }

  // ConsoleBackend
  void Present() override;
  Key ReadKey() override;
  void StartTone(int hz) override;
  void StopTone() override;
  void Pause(std::chrono::milliseconds time) override;
  bool IsMonochrome() override { return monochrome_; }
  uint8_t InitialAttribute() override { return initialAttr_; }

 private:
  bool monochrome_;
  uint8_t initialAttr_;
  std::deque<Key> keys_;
  // For each key, the time that passes before it comes.
  std::deque<std::chrono::milliseconds> waits_;
  std::chrono::milliseconds pendingWait_{0};
  std::vector<RecordedTone> tones_;
  mutable std::chrono::milliseconds clock_{0};  // mutable for the slow clock
  int presents_ = 0;
  std::chrono::milliseconds slowClockStep_{0};
  bool recordPresents_ = false;
  bool watchBlockingCalls_ = false;
  std::vector<std::vector<std::string>> presented_;
};
