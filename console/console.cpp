// The console model: the 80x25 screen of cells, the output window, the cursor and the
// key queue, behaving like the DOS text console the program was written for. Every
// screen draws here and nowhere else; the backend in use is told to show the model
// before the program waits (for a key or for time), and supplies keys, tones and time.
// Long work shows the model too: between the blocks it reads, and from a watching
// thread while one system call of it blocks.
#include "console/console.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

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

// The watch over blocking calls (see BlockingCall): one thread, started at the first
// watched call and sleeping whenever no call is watched, which shows the screen once a
// call has blocked past its time. Its state is made once and never freed, so that the
// thread, left running until the process ends, never meets a destroyed lock.
struct CallWatch {
  std::mutex lock;
  std::condition_variable wake;
  bool running = false;    // the thread exists in this process
  bool sleeping = false;   // it waits for a call with no time set, and must be woken
  unsigned long call = 0;  // numbers the watched calls
  bool inCall = false;
  std::chrono::steady_clock::time_point showAt;
  ConsoleBackend* shownOn = nullptr;
  bool shown = false;  // the screen was shown during this call
};

CallWatch* callWatch = nullptr;
int blockingDepth = 0;  // BlockingCalls held by the program's thread; only the outer one watches

void WatchCalls(CallWatch& w) {
  std::unique_lock<std::mutex> held(w.lock);
  for (;;) {
    w.sleeping = true;
    w.wake.wait(held, [&] { return w.inCall && !w.shown; });
    w.sleeping = false;
    // Nobody wakes the thread before the time is up, so that a run of quick calls costs
    // no more than a lock each; a call that began meanwhile is looked at then, and its
    // own time may have passed already.
    const unsigned long call = w.call;
    if (w.wake.wait_until(held, w.showAt, [&] { return !w.inCall || w.call != call; })) continue;
    // Still blocked: the program's thread is inside the call and waits for this lock
    // before it touches the screen again.
    w.shownOn->Present();
    w.shown = true;
  }
}

// Starts the thread; false when the system has none to give, and the calls then go
// unwatched. The thread takes no signals: their handlers run on the program's thread,
// as they did before there was a second one.
bool StartWatch(CallWatch& w) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    std::thread(WatchCalls, std::ref(w)).detach();
    w.running = true;
  } catch (const std::system_error&) {
    w.running = false;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return w.running;
}

CallWatch& Watch() {
  if (callWatch == nullptr) {
    callWatch = new CallWatch;
    // A fork while the thread held the lock would leave the child a lock nobody gives
    // back, and the child has no such thread: the forking thread holds the lock across
    // the fork, both sides give it back, and a child starts a thread of its own should it
    // ever watch a call.
    pthread_atfork([] { callWatch->lock.lock(); }, [] { callWatch->lock.unlock(); },
                   [] {
                     callWatch->running = false;
                     callWatch->lock.unlock();
                   });
  }
  return *callWatch;
}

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

BlockingCall::BlockingCall() {
  if (blockingDepth++ > 0 || backend == nullptr || !backend->WatchesBlockingCalls()) return;
  // Work that has already run long shows the screen now; the call then has the whole
  // time again before it is shown from the watch.
  KeepScreenCurrent();
  const milliseconds left =
      std::max(kShowWorkAfter - (backend->Clock() - workSince), milliseconds{0});
  CallWatch& w = Watch();
  bool wake;
  {
    std::lock_guard<std::mutex> held(w.lock);
    if (!w.running && !StartWatch(w)) return;
    w.inCall = true;
    ++w.call;
    w.shown = false;
    w.shownOn = backend;
    w.showAt = std::chrono::steady_clock::now() + left;
    wake = w.sleeping;
  }
  if (wake) w.wake.notify_one();
  watched_ = true;
}

BlockingCall::~BlockingCall() {
  --blockingDepth;
  if (!watched_) return;
  // The caller reads the call's errno after this.
  const int callErrno = errno;
  CallWatch& w = Watch();
  bool shown;
  {
    std::lock_guard<std::mutex> held(w.lock);
    w.inCall = false;
    shown = w.shown;
  }
  if (shown) workSince = backend->Clock();
  errno = callErrno;
}
