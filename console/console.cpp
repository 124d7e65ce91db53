// The console model: the 80x25 screen of cells, the output window, the cursor and the
// key queue, behaving like the DOS text console the program was written for. Every
// screen draws here and nowhere else; the backend in use is told to show the model
// before the program waits (for a key or for time), and supplies keys, tones and time.
#include "console/console.h"

#include <chrono>
#include <stdexcept>

ScreenModel Screen;

namespace {

ConsoleBackend* backend = nullptr;

// GetKey hands out an extended key in two calls: 0 first, then this scan code.
bool scanPending = false;
uint8_t pendingScan = 0;

// The terminal backend replays hints to save bytes; it diffs the model against what it
// shows in any case, so dropping every pending hint is always safe. A long run of
// scrolls between two presents (a listing written line by line) would cost more to
// replay than to repaint, so past this many the hints are dropped and the backend
// simply repaints the rows that differ.
constexpr size_t kMaxPendingHints = 25;

using std::chrono::milliseconds;

// Work that runs longer than this without waiting shows the screen as it stands.
constexpr milliseconds kShowWorkAfter{100};
milliseconds workSince{0};  // when the screen was last shown or a wait ended

Cell& CellAt(int x, int y) {
  return Screen.cells[y - 1][x - 1];
}

void BlankCells(int left, int right, int y) {
  for (int x = left; x <= right; ++x) CellAt(x, y) = Cell{' ', Screen.attr};
}

void NoteScroll(int top, int bottom, int direction) {
  if (Screen.winLeft != 1 || Screen.winRight != kScreenCols) return;
  if (Screen.hints.size() >= kMaxPendingHints) {
    Screen.hints.clear();
    return;
  }
  Screen.hints.push_back(ScrollHint{Screen.winLeft, top, Screen.winRight, bottom, direction});
}

// Moves screen rows top..bottom (within the window's columns) by one row: up for
// direction +1, with a blank row coming in at the bottom; down for -1, with a blank
// row at the top.
void ShiftRows(int top, int bottom, int direction) {
  const int left = Screen.winLeft, right = Screen.winRight;
  if (direction > 0) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x <= right; ++x) CellAt(x, y) = CellAt(x, y + 1);
    BlankCells(left, right, bottom);
  } else {
    for (int y = bottom; y > top; --y)
      for (int x = left; x <= right; ++x) CellAt(x, y) = CellAt(x, y - 1);
    BlankCells(left, right, top);
  }
  NoteScroll(top, bottom, direction);
}

// Code 10: the next row in the same column, scrolling the window at its bottom.
void LineFeed() {
  if (Screen.curY < Screen.winBottom)
    ++Screen.curY;
  else
    ShiftRows(Screen.winTop, Screen.winBottom, +1);
}

ConsoleBackend& Backend() {
  if (backend == nullptr) throw std::logic_error("no console backend installed");
  return *backend;
}

}  // namespace

void UseBackend(ConsoleBackend* newBackend) {
  backend = newBackend;
  Screen = ScreenModel{};
  if (backend != nullptr) Screen.attr = backend->InitialAttribute();
  for (int y = 1; y <= kScreenRows; ++y) BlankCells(1, kScreenCols, y);
  scanPending = false;
  pendingScan = 0;
  workSince = backend != nullptr ? backend->Clock() : milliseconds{0};
}

ConsoleBackend* CurrentBackend() {
  return backend;
}

void SetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenCols || bottom > kScreenRows) return;
  if (left > right || top > bottom) return;
  Screen.winLeft = left;
  Screen.winTop = top;
  Screen.winRight = right;
  Screen.winBottom = bottom;
  Screen.curX = left;
  Screen.curY = top;
}

void ClearWindow() {
  for (int y = Screen.winTop; y <= Screen.winBottom; ++y)
    BlankCells(Screen.winLeft, Screen.winRight, y);
  Screen.curX = Screen.winLeft;
  Screen.curY = Screen.winTop;
}

void ClearToEndOfLine() {
  BlankCells(Screen.curX, Screen.winRight, Screen.curY);
}

void InsertRow() {
  ShiftRows(Screen.curY, Screen.winBottom, -1);
}

void DeleteRow() {
  ShiftRows(Screen.curY, Screen.winBottom, +1);
}

void MoveCursor(int column, int row) {
  const int width = Screen.winRight - Screen.winLeft + 1;
  const int height = Screen.winBottom - Screen.winTop + 1;
  if (column < 1 || column > width || row < 1 || row > height) return;
  Screen.curX = Screen.winLeft + column - 1;
  Screen.curY = Screen.winTop + row - 1;
}

int CursorColumn() {
  return Screen.curX - Screen.winLeft + 1;
}

int CursorRow() {
  return Screen.curY - Screen.winTop + 1;
}

void SetForeground(int colour) {
  uint8_t attr = static_cast<uint8_t>((Screen.attr & 0x70) | (colour & 0x0F));
  if (colour > 15) attr |= 0x80;
  Screen.attr = attr;
}

void SetBackground(int colour) {
  Screen.attr = static_cast<uint8_t>((Screen.attr & 0x8F) | ((colour & 0x07) << 4));
}

uint8_t TextAttribute() {
  return Screen.attr;
}

void SetTextAttribute(uint8_t attr) {
  Screen.attr = attr;
}

void WriteChar(uint8_t ch) {
  switch (ch) {
    case 7:  // the bell: a short tick of the speaker
      StartTone(800);
      StopTone();
      return;
    case 8:
      if (Screen.curX > Screen.winLeft) --Screen.curX;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      Screen.curX = Screen.winLeft;
      return;
    default:
      break;
  }
  CellAt(Screen.curX, Screen.curY) = Cell{ch, Screen.attr};
  if (Screen.curX < Screen.winRight) {
    ++Screen.curX;
  } else {
    Screen.curX = Screen.winLeft;
    LineFeed();
  }
}

void WriteText(std::string_view text) {
  for (char ch : text) WriteChar(static_cast<uint8_t>(ch));
}

void NewLine() {
  WriteChar(13);
  WriteChar(10);
}

void PutChar(int column, int row, uint8_t ch) {
  const int x = Screen.winLeft + column - 1, y = Screen.winTop + row - 1;
  if (column < 1 || x > Screen.winRight || row < 1 || y > Screen.winBottom) return;
  CellAt(x, y) = Cell{ch, Screen.attr};
}

Key GetWholeKey() {
  if (scanPending) {
    // GetKey gave the first half of this key.
    scanPending = false;
    return ExtendedKey(pendingScan);
  }
  PresentScreen();
  const Key key = Backend().ReadKey();
  workSince = Backend().Clock();
  return key;
}

int GetKey() {
  if (scanPending) {
    scanPending = false;
    return pendingScan;
  }
  const Key key = GetWholeKey();
  if (!key.extended) return key.code;
  scanPending = true;
  pendingScan = static_cast<uint8_t>(key.code);
  return 0;
}

void WaitForEnter() {
  int echoed = 0;  // characters Backspace may take back
  for (;;) {
    const Key key = GetWholeKey();
    if (key.extended) continue;  // not text, ignored
    if (key.code == ascii::kEnter) {
      NewLine();
      return;
    } else if (key.code == ascii::kBackspace) {
      if (echoed > 0) {
        WriteText("\b \b");
        --echoed;
      }
    } else if (key.code >= 32) {
      WriteChar(static_cast<uint8_t>(key.code));
      ++echoed;
    }
  }
}

milliseconds ConsoleBackend::Clock() const {
  return std::chrono::duration_cast<milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

milliseconds Now() {
  return Backend().Clock();
}

void StartTone(int hz) {
  Backend().StartTone(hz);
}

void StopTone() {
  Backend().StopTone();
}

void Pause(milliseconds time) {
  PresentScreen();
  Backend().Pause(time);
  workSince = Backend().Clock();
}

void HideCursor() {
  Screen.cursor = CursorShape::kHidden;
}

void NormalCursor() {
  Screen.cursor = CursorShape::kUnderline;
}

void BlockCursor() {
  Screen.cursor = CursorShape::kBlock;
}

bool IsMonochrome() {
  return Backend().IsMonochrome();
}

void PresentScreen() {
  if (backend == nullptr) return;
  backend->Present();
  workSince = backend->Clock();
}

void KeepScreenCurrent() {
  if (backend != nullptr && backend->Clock() - workSince >= kShowWorkAfter) PresentScreen();
}
