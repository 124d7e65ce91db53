// The text console every screen draws on: an 80x25 model of code page 437 cells with
// attributes, an output window, a cursor and a DOS-style key queue. The model is the
// single truth of what is on screen; a backend (the real terminal, or the headless one
// used by tests) shows it and supplies keys, time and tones.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

// One key as the keyboard gives it and every screen reads it, from the key decoder on:
// an extended key (a cursor, function or Alt key, which types no character) by its PC
// scan code, or a plain key by its character code (1 to 255).
struct Key {
  bool extended = false;
  int code = 0;
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

constexpr Key PlainKey(int code) {
  return Key{false, code};
}
constexpr Key ExtendedKey(int scanCode) {
  return Key{true, scanCode};
}

// The scan codes of the extended keys the screens name.
namespace scan {
constexpr int kF1 = 59;
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
constexpr int kIns = 82;
constexpr int kDel = 83;
constexpr int kAltX = 45;
// Alt with the cursor keys, as the PC's enhanced keyboard reports them.
constexpr int kAltLeft = 155;
constexpr int kAltRight = 157;
}  // namespace scan

// The character codes of the plain keys without a glyph that the screens name.
namespace ascii {
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
}  // namespace ascii

// One screen cell: a code page 437 character and its attribute byte
// (foreground bits 0-3, background bits 4-6, blink bit 7).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
};

enum class CursorShape { kHidden, kUnderline, kBlock };

// A hint that rows top..bottom (screen rows, 1-based) of the full-width area between
// columns left..right moved by one row: up (+1, a new blank row at the bottom) or down
// (-1, a new blank row at the top). The terminal backend may replay it as a real
// terminal scroll when that is cheaper than repainting the rows.
struct ScrollHint {
  int left, top, right, bottom;
  int direction;
};

struct ScreenModel {
  Cell cells[kScreenRows][kScreenCols];
  // Window corners in screen coordinates, inclusive, 1-based.
  int winLeft = 1, winTop = 1, winRight = kScreenCols, winBottom = kScreenRows;
  // Cursor in screen coordinates, 1-based.
  int curX = 1, curY = 1;
  uint8_t attr = 7;
  CursorShape cursor = CursorShape::kUnderline;
  std::vector<ScrollHint> hints;  // since the backend last showed the model
};

// The model itself, readable by backends and tests.
extern ScreenModel Screen;

// Thrown to unwind to main when the run ends: Alt-X (code 0), an I/O error stop (the
// error number), Ctrl-Break (255). Nothing catches it on the way.
struct ProgramEnd {
  int code;
};

// Alt-X from any screen: the run is to end normally. It unwinds to the program's top,
// which runs the shutdown there (title screen, compiled guides removed, configuration
// saved); as a ProgramEnd it carries the exit code the run will have.
struct ShutDownRequest : ProgramEnd {
  ShutDownRequest() : ProgramEnd{0} {}
};

// What a backend does for the console. Exactly one is in use at a time.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Shows the model (the terminal diffs it against what it shows); clears Screen.hints.
  virtual void Present() = 0;
  // Blocks for the next key. May throw ProgramEnd{255} for Ctrl-Break.
  virtual Key ReadKey() = 0;
  virtual void StartTone(int hz) = 0;
  virtual void StopTone() = 0;
  // Waits that long (the headless backend only advances its clock).
  virtual void Pause(std::chrono::milliseconds time) = 0;
  virtual bool IsMonochrome() = 0;
  // The attribute in force when the program started.
  virtual uint8_t InitialAttribute() = 0;
  // A steady clock of any origin, by which the time between keys is told; the
  // terminal's is the system's steady clock.
  virtual std::chrono::milliseconds Clock() const;
  // Whether a blocking call is watched (see BlockingCall), Present then being called
  // from the watching thread while the program's thread waits in the call. The watch
  // runs on the system's clock, so a backend of virtual time leaves it off.
  virtual bool WatchesBlockingCalls() const { return true; }
};

// Installs the backend (not owned) and resets the model: whole-screen window, cursor at
// (1,1), the backend's initial attribute, screen blank in that attribute.
void UseBackend(ConsoleBackend* backend);
ConsoleBackend* CurrentBackend();

// Window and cursor; positions are relative to the window, (1,1) its upper-left cell.
void SetWindow(int left, int top, int right, int bottom);  // screen corners
void ClearWindow();
void ClearToEndOfLine();
void InsertRow();
void DeleteRow();
void MoveCursor(int column, int row);
int CursorColumn();
int CursorRow();

// Attributes.
void SetForeground(int colour);
void SetBackground(int colour);
uint8_t TextAttribute();
void SetTextAttribute(uint8_t attr);

// Output. Codes 7, 8, 10 and 13 are controls; everything else shows its glyph.
void WriteText(std::string_view text);
void WriteChar(uint8_t ch);
void NewLine();
// Puts one character at a window-relative cell in the current attribute without moving
// the cursor or scrolling, so frames may use the window's bottom-right cell. A cell
// outside the window is ignored.
void PutChar(int column, int row, uint8_t ch);

// Keys, tones, time, cursor shapes.
// Waits for the next key and gives it whole; what the screens read.
Key GetWholeKey();
// The same read in the old two-call form: a plain key's character code, or 0 for an
// extended key and its scan code at the next call.
int GetKey();
// The backend's clock (see ConsoleBackend::Clock).
std::chrono::milliseconds Now();
void WaitForEnter();
void StartTone(int hz);
void StopTone();
void Pause(std::chrono::milliseconds time);
void HideCursor();
void NormalCursor();
void BlockCursor();
bool IsMonochrome();

// Makes the backend show the model now (screens call nothing else: the key reads and Pause
// show it before they wait).
void PresentScreen();
// Called by long work (the file services before each block they read): once the program
// has worked for about 100 ms since it last waited or showed the screen, shows the
// screen as it stands, so that a slow disk never leaves a frozen screen; work that ends
// sooner shows nothing early, so a fast load does not flash its messages.
void KeepScreenCurrent();

// Held around one system call that may block for long (an open, a read or a write on a
// slow or sleeping disk), so that the screen stays current even when that one call takes
// all the time: should the work go on for about 100 ms without the screen shown (as
// KeepScreenCurrent counts them) while the call still blocks, the screen is shown as it
// stands, from a thread that watches the call. The program's own thread is inside the
// call meanwhile and touches neither the model nor the backend, and it waits for that
// showing to end before it goes on. A call that ends sooner shows nothing. Nothing
// happens without a backend, or with one that does not want it (see ConsoleBackend).
class BlockingCall {
 public:
  BlockingCall();
  ~BlockingCall();
  BlockingCall(const BlockingCall&) = delete;
  BlockingCall& operator=(const BlockingCall&) = delete;

 private:
  bool watched_ = false;
};
