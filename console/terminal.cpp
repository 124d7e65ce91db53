// The console on a real terminal. The terminal is put in raw mode (keeping Ctrl-C as a
// signal, which stands for Ctrl-Break), shown the model through the diffing renderer,
// read through the key decoder, and given back as it was on every way out: the
// destructor, Ctrl-C, SIGTERM and SIGHUP, and the fatal signals.
//
// What a signal handler touches is kept in file-level variables: the terminal settings
// to give back and a self-pipe that tells the key loop of a resize.
#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

#include "console/ansi_output.h"
#include "console/file_services.h"
#include "console/key_decoder.h"
#include "console/locale_charset.h"

namespace {

// ---- State shared with the signal handlers ----

termios savedTermios;  // the user's settings, given back on the way out
termios rawTermios;
volatile sig_atomic_t terminalTaken = 0;
int wakePipe[2] = {-1, -1};  // a resize (or a return from a stop) writes one byte here

// The restore strings for a signal ending: the cursor then goes to the line under the
// screen, so the shell's prompt comes below the last screen rather than over it.
constexpr char kSignalRestore[] = "\e[0m\e[?7h\e[?25h\e[0 q\e[25;1H\r\n";
constexpr char kLinuxSignalRestore[] = "\e[0m\e[?7h\e[?25h\e[?0c\e[25;1H\r\n";
// Outside UTF-8 a signal may cut a draw short inside the line-drawing set: ASCII first.
constexpr char kSignalRestoreAscii[] = "\e(B\e[0m\e[?7h\e[?25h\e[0 q\e[25;1H\r\n";
constexpr char kLinuxSignalRestoreAscii[] = "\e(B\e[0m\e[?7h\e[?25h\e[?0c\e[25;1H\r\n";
const char* signalRestore = kSignalRestore;  // the one for this terminal
size_t signalRestoreSize = sizeof kSignalRestore - 1;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Every other signal whose default action ends the process, the real-time signals too
// (ForEachFatalSignal): each gives the terminal back first and then ends the process as
// it would have. SIGXFSZ is not among them: the program ignores it, so that a file size
// limit fails the write as a full disk does (shell/main.cpp).
constexpr int kFatalSignals[] = {
    SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,   SIGQUIT, SIGTRAP, SIGSYS,
    SIGXCPU,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
struct sigaction previousAction[NSIG];  // by signal number

template <typename F>
void ForEachFatalSignal(F f) {
  for (const int sig : kFatalSignals) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

// The signals that the processor raises at a faulting instruction, which strikes again
// when the handler returns to it.
bool IsFault(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGTRAP ||
         sig == SIGSYS;
}

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      return;  // the terminal is gone; nothing more can be shown
    }
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void RestoreFromSignal() {
  if (!terminalTaken) return;
  terminalTaken = 0;
  WriteAll(STDOUT_FILENO, signalRestore, signalRestoreSize);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTermios);
}

void OnEndSignal(int) {
  RestoreFromSignal();
  // The run ends without saving, so a scratch copy under way is of no use to anyone.
  EraseScratchFilesAfterSignal();
  _exit(255);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  RestoreFromSignal();
  EraseScratchFilesAfterSignal();
  if (sig > 0 && sig < NSIG) sigaction(sig, &previousAction[sig], nullptr);
  // A fault returns to the faulting instruction and strikes again under the previous
  // action (the default, or a sanitizer's report); any other signal, sent or raised by
  // the kernel (a CPU time limit), has to be raised again, and ends the process when
  // the handler returns.
  if (!IsFault(sig) || info == nullptr || info->si_code <= 0) raise(sig);
  errno = savedErrno;
}

void OnWinch(int) {
  const int savedErrno = errno;
  const char byte = 'w';
  [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

// A stop sent from outside (Ctrl-Z itself is only a key here): give the terminal back
// while stopped, take it again on return and have the screen repainted.
void OnStop(int) {
  const int savedErrno = errno;
  const bool taken = terminalTaken;
  RestoreFromSignal();
  raise(SIGSTOP);
  if (taken) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &rawTermios);
    terminalTaken = 1;
    WriteAll(STDOUT_FILENO, kTerminalStart, sizeof kTerminalStart - 1);
    OnWinch(0);
  }
  errno = savedErrno;
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}

void InstallHandlers() {
  for (int sig : kEndSignals) Install(sig, OnEndSignal);
  ForEachFatalSignal([](int sig) {
    struct sigaction sa {};
    sa.sa_sigaction = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO;
    sigaction(sig, &sa, &previousAction[sig]);
  });
  Install(SIGWINCH, OnWinch);
  Install(SIGTSTP, OnStop);
  // A closed pipe or printer is reported by the file services as an error, not a death.
  Install(SIGPIPE, SIG_IGN);
}

void RemoveHandlers() {
  for (int sig : kEndSignals) Install(sig, SIG_DFL);
  ForEachFatalSignal([](int sig) { sigaction(sig, &previousAction[sig], nullptr); });
  Install(SIGWINCH, SIG_DFL);
  Install(SIGTSTP, SIG_DFL);
}

// Raw input but Ctrl-C still a signal; Ctrl-Z, Ctrl-\, Ctrl-S and Ctrl-Q come as keys.
termios MakeRaw(const termios& t) {
  termios raw = t;
  raw.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

std::chrono::milliseconds SteadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

std::string TermName() {
  const char* term = std::getenv("TERM");
  return term != nullptr ? term : "";
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The length the Linux console gives a bell whose tone's length is not known yet.
constexpr std::chrono::milliseconds kDefaultBell{100};

// While the program waits for a key it takes whatever comes, so a name or a reference
// pasted (or sent by a script) in one burst arrives whole. While it pauses (a beep, a
// message) it takes no keys, and then the waiting keys are held in a buffer the size of
// the PC's (15 keys): what lies beyond it, or comes while it is full, is dropped, as the
// PC dropped it. So a paste into a short prompt, or a held key against the end of a
// book, costs at most a buffer's worth of refusals instead of one beep per byte.
constexpr size_t kKeyBufferSize = 15;
// How many keys the buffer takes while the program waits for one: all that come.
constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

// Ctrl-C as a byte (the line discipline normally makes it a signal, which ends the run
// at once and drops whatever waits): how the user stops, so it ends the run as soon as it
// is read, ahead of the keys that wait before it.
constexpr Key kCtrlC = PlainKey(3);

bool IsCtrlC(Key key) {
  return key == kCtrlC;
}

// How much one look at the terminal reads at most, so that a flood of input is still
// taken in bounded steps.
constexpr size_t kReadAtMost = 1 << 16;

class TerminalConsole : public ConsoleBackend {
 public:
  TerminalConsole(const std::string& term, const TerminalCharset& charset)
      : linuxConsole_(term == "linux"),
        monochrome_(term.find("-mono") != std::string::npos || EndsWith(term, "-m")),
        renderer_(linuxConsole_, charset.utf8, monochrome_) {
    if (!charset.utf8) decoder_.UseSingleByteCodeset(charset.typedHigh);
    renderer_.UseCodesetBytes(CodesetBytesOfCp437(charset));
    rawTermios = MakeRaw(savedTermios);
    if (charset.utf8)
      signalRestore = linuxConsole_ ? kLinuxSignalRestore : kSignalRestore;
    else
      signalRestore = linuxConsole_ ? kLinuxSignalRestoreAscii : kSignalRestoreAscii;
    signalRestoreSize = std::strlen(signalRestore);
    InstallHandlers();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &rawTermios);
    terminalTaken = 1;
    Send(kTerminalStart);
    ReadSize();
  }

  ~TerminalConsole() override {
    // The last screen stays standing, with the cursor where the program left it.
    if (!TooSmall()) Present();
    std::string out = TooSmall() ? std::string(signalRestore)
                                 : TerminalLeave(Screen.curX, Screen.curY, linuxConsole_);
    if (linuxConsole_) out += "\e[10]\e[11]";  // the bell's own pitch and length again
    terminalTaken = 0;
    Send(out);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTermios);
    RemoveHandlers();
  }

  void Present() override {
    if (TooSmall()) {
      if (!noticeShown_) Send(renderer_.RenderSizeNotice(cols_, rows_));
      noticeShown_ = true;
    } else {
      Send(renderer_.Render(Screen, cols_));
    }
    Screen.hints.clear();
  }

  Key ReadKey() override {
    RingBell(kDefaultBell);
    Present();
    for (;;) {
      if (!keys_.empty()) {
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
      }
      WaitForInput();
    }
  }

  void StartTone(int hz) override {
    if (hz <= 0) return StopTone();
    // A terminal has one sound: the bell rings once when a tone starts after silence,
    // and a change of pitch within the sound adds nothing. The Linux console alone
    // sets the bell's pitch, so there each new pitch rings again (ErrorBeep's 700 Hz).
    if (!toneOn_ || (linuxConsole_ && hz != toneHz_)) {
      bellPending_ = true;
      toneHz_ = hz;
    }
    toneOn_ = true;
  }

  void StopTone() override {
    RingBell(kDefaultBell);
    toneOn_ = false;
  }

  void Pause(std::chrono::milliseconds time) override {
    Present();
    // The bell waits for the first pause, which tells the Linux console its length.
    RingBell(std::max(time, std::chrono::milliseconds{1}));
    DropBeyondBuffer();
    const auto until = SteadyNow() + time;
    for (;;) {
      const auto left = until - SteadyNow();
      if (left.count() <= 0) return;
      // Keys typed meanwhile go into the buffer, as the PC's keyboard interrupt put them.
      pollfd fds[2] = {{wakePipe[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
      const int r = poll(fds, 2, static_cast<int>(left.count()));
      if (r <= 0) continue;
      if (fds[0].revents & POLLIN) Resized();
      if (fds[1].revents & POLLIN) TakeWaitingInput(kKeyBufferSize);
    }
  }

  bool IsMonochrome() override { return monochrome_; }
  uint8_t InitialAttribute() override { return 7; }

 private:
  bool TooSmall() const { return cols_ < kScreenCols || rows_ < kScreenRows; }

  void Send(const std::string& bytes) { WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()); }

  void RingBell(std::chrono::milliseconds length) {
    if (!bellPending_) return;
    bellPending_ = false;
    std::string out;
    if (linuxConsole_)
      out = "\e[10;" + std::to_string(toneHz_) + "]\e[11;" + std::to_string(length.count()) + "]";
    Send(out + "\a");
  }

  void ReadSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
      cols_ = ws.ws_col;
      rows_ = ws.ws_row;
    } else {
      cols_ = kScreenCols;  // a terminal that does not say: take it to be the right size
      rows_ = kScreenRows;
    }
  }

  // After a resize (or a return from a stop) the terminal's contents are not known:
  // everything is painted again, or the notice shown while it is too small.
  void Resized() {
    char drain[64];
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
    ReadSize();
    renderer_.Invalidate();
    noticeShown_ = false;
    Present();
  }

  // Waits for bytes, a resize or the end of a held Esc, and decodes what came.
  void WaitForInput() {
    int timeout = -1;
    if (const auto deadline = decoder_.Deadline())
      timeout = static_cast<int>(std::max<int64_t>((*deadline - SteadyNow()).count(), 1));
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    const int r = poll(fds, 2, timeout);
    if (r < 0) return;  // EINTR: look again
    if (fds[1].revents & POLLIN) Resized();
    if (fds[0].revents & POLLIN) {
      TakeWaitingInput(kNoLimit);
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      throw ProgramEnd{255};
    }
    // Held bytes are decided alone only now that everything waiting has been read.
    std::vector<Key> keys;
    decoder_.Expire(SteadyNow(), keys);
    Buffer(keys, kNoLimit);
  }

  // Reads everything the terminal holds (up to kReadAtMost), then decodes it in one go,
  // so that a read boundary never splits a key's sequence or character.
  void TakeWaitingInput(size_t limit) {
    std::string bytes;
    char buf[4096];
    while (bytes.size() < kReadAtMost) {
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        bytes.append(buf, static_cast<size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n == 0 || errno != EAGAIN) {
        if (!bytes.empty()) break;  // keep what came before the hang-up
        throw ProgramEnd{255};      // the terminal hung up: end as Ctrl-Break does
      }
      pollfd more{STDIN_FILENO, POLLIN, 0};
      if (poll(&more, 1, 0) <= 0 || !(more.revents & POLLIN)) break;
    }
    std::vector<Key> keys;
    decoder_.Feed(bytes, SteadyNow(), keys);
    Buffer(keys, limit);
  }

  // Keys into the buffer while it holds fewer than `limit`. A Ctrl-C among them ends the
  // run there and then, while a wait, a pause or the size notice reads them.
  void Buffer(const std::vector<Key>& keys, size_t limit) {
    if (std::any_of(keys.begin(), keys.end(), IsCtrlC)) throw ProgramEnd{255};
    // Keys pressed while the size notice shows are dropped: the user cannot see what
    // they would do.
    if (TooSmall()) return;
    for (const Key& key : keys)
      if (keys_.size() < limit) keys_.push_back(key);
  }

  // A pause begins: of the keys still waiting, the first 15 are kept.
  void DropBeyondBuffer() {
    if (keys_.size() > kKeyBufferSize)
      keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(kKeyBufferSize), keys_.end());
  }

  bool linuxConsole_;
  bool monochrome_;
  AnsiRenderer renderer_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  int cols_ = kScreenCols, rows_ = kScreenRows;
  bool noticeShown_ = false;
  bool toneOn_ = false, bellPending_ = false;
  int toneHz_ = 0;
};

}  // namespace

std::unique_ptr<ConsoleBackend> OpenTerminalConsole(std::string& why) {
  // A terminal without a name, or one that says it is dumb (an editor's shell buffer, a
  // serial line left unset), cannot be drawn on; told before anything is changed.
  const std::string term = TermName();
  if (term.empty() || term == "dumb") {
    why = std::string(term.empty() ? "TERM is not set"
                                   : "TERM=dumb names a terminal that cannot move the cursor") +
          "; Sorvel needs a terminal that can move the cursor, such as xterm, screen, tmux "
          "or the Linux console, with TERM set to its name";
    return nullptr;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    why = "standard input and output must be a terminal";
    return nullptr;
  }
  if (terminalTaken) {
    why = "the terminal is already in use";
    return nullptr;
  }
  if (tcgetattr(STDIN_FILENO, &savedTermios) != 0) {
    why = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return nullptr;
  }
  if (wakePipe[0] < 0) {
    if (pipe(wakePipe) != 0) {
      why = std::string("cannot make a pipe: ") + std::strerror(errno);
      return nullptr;
    }
    for (int fd : wakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  return std::make_unique<TerminalConsole>(term, CharsetFromLocale());
}
