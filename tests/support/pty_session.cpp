// The pty session: openpty gives the pair, a forked child makes the program's side its
// controlling terminal and standard streams and executes the program, and this side
// reads and writes the other end without blocking, so that neither a program flooding
// the screen nor one that takes keys slowly can stall the other direction.
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Duration = PtySession::Duration;

Duration Left(Clock::time_point until) {
  return std::max(Duration(0), std::chrono::duration_cast<Duration>(until - Clock::now()));
}

std::string_view NameOf(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

// The sanitizers' options of this process, for a program whose environment lacks them.
void AddSanitizerOptions(std::vector<std::string>& env) {
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* value = std::getenv(name);
    const bool set = std::any_of(env.begin(), env.end(),
                                 [name](const std::string& e) { return NameOf(e) == name; });
    if (value != nullptr && !set) env.push_back(std::string(name) + "=" + value);
  }
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::vector<std::string> CurrentEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    const std::string_view name = NameOf(change);
    std::erase_if(env, [name](const std::string& e) { return NameOf(e) == name; });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

bool PtySession::Start(const PtyProgram& program) {
  Stop();
  output_.clear();
  screen_ = TerminalScreen(program.rows, program.columns);
  shown_ = 0;
  closed_ = false;
  status_ = 0;
  if (program.argv.empty()) return false;

  // All the child needs is made before the fork.
  std::vector<std::string> argvStrings = program.argv, envStrings = program.env;
  AddSanitizerOptions(envStrings);
  const std::vector<char*> argv = Pointers(argvStrings), envp = Pointers(envStrings);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(program.rows);
  size.ws_col = static_cast<unsigned short>(program.columns);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return false;
  if (program.ctrlCIsAKey) {
    termios settings{};
    tcgetattr(slave, &settings);
    settings.c_cc[VINTR] = _POSIX_VDISABLE;
    tcsetattr(slave, TCSANOW, &settings);
  }
  tcgetattr(slave, &settingsAtStart_);
  // Neither end leaks into programs started later (another session's, a benchmark's peer).
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  started_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) {
    close(slave);
    close(master_);
    master_ = -1;
    return false;
  }
  if (pid_ == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (chdir(program.dir.c_str()) != 0) _exit(126);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (program.holdTerminal)
    slave_ = slave;
  else
    close(slave);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  return true;
}

long PtySession::ReadSome(Duration wait) {
  if (master_ < 0 || closed_) return -1;
  pollfd p{master_, POLLIN, 0};
  const int r = poll(&p, 1, static_cast<int>(wait.count()));
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    output_.append(buffer, static_cast<size_t>(n));
    return n;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  closed_ = true;  // EIO: every descriptor of the program's side is closed
  return -1;
}

bool PtySession::Send(std::string_view bytes, Duration limit) {
  const auto until = Clock::now() + limit;
  while (!bytes.empty()) {
    if (master_ < 0 || closed_) return false;
    // What the program wrote is read first, every time: while it waits for its output
    // to be taken, it takes no more input.
    pollfd p{master_, POLLIN | POLLOUT, 0};
    const int r = poll(&p, 1, static_cast<int>(std::min(Left(until), Duration(20)).count()));
    if (r < 0 && errno != EINTR) return false;
    if ((p.revents & (POLLIN | POLLHUP)) && ReadSome(Duration(0)) < 0) return false;
    if (p.revents & POLLOUT) {
      const ssize_t n = write(master_, bytes.data(), bytes.size());
      if (n > 0)
        bytes.remove_prefix(static_cast<size_t>(n));
      else if (n < 0 && errno != EINTR && errno != EAGAIN)
        return false;
    } else if (Left(until).count() == 0) {
      return false;
    }
  }
  return true;
}

const TerminalScreen& PtySession::Screen() {
  screen_.Feed(std::string_view(output_).substr(shown_));
  shown_ = output_.size();
  return screen_;
}

bool PtySession::ReadUntil(std::string_view text, size_t from, Duration limit) {
  const auto until = Clock::now() + limit;
  for (;;) {
    if (output_.find(text, from) != std::string::npos) return true;
    // Only the tail can hold a text that the next read completes.
    if (output_.size() > from + text.size()) from = output_.size() - text.size();
    const Duration left = Left(until);
    if (left.count() == 0 || ReadSome(left) < 0) return false;
  }
}

bool PtySession::WaitForScreen(std::string_view text, Duration limit) {
  const auto until = Clock::now() + limit;
  for (;;) {
    if (Screen().Shows(text)) return true;
    const Duration left = Left(until);
    if (left.count() == 0 || ReadSome(left) < 0) return false;
  }
}

size_t PtySession::ReadAnswer(Duration first, Duration quiet) {
  const size_t before = output_.size();
  if (ReadSome(first) <= 0) return 0;
  while (ReadSome(quiet) > 0) {
  }
  return output_.size() - before;
}

void PtySession::Settle(Duration quiet, Duration limit) {
  const auto until = Clock::now() + limit;
  auto quietSince = Clock::now();
  while (Left(until).count() > 0 && Clock::now() - quietSince < quiet) {
    const long n = ReadSome(Duration(20));
    if (n < 0) return;
    if (n > 0) quietSince = Clock::now();
  }
}

void PtySession::ReadFor(Duration time) {
  const auto until = Clock::now() + time;
  while (Left(until).count() > 0)
    if (ReadSome(Left(until)) < 0) return;
}

bool PtySession::WaitForEnd(Duration limit) {
  if (pid_ <= 0) return true;
  const auto until = Clock::now() + limit;
  bool killed = false;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno != EINTR)) {
      status_ = status;
      pid_ = -1;
      break;
    }
    if (!killed && Left(until).count() == 0) {
      kill(pid_, SIGKILL);
      killed = true;
    }
    // Keep reading, so that a program blocked on a full terminal can finish its writes.
    if (ReadSome(Duration(5)) < 0) usleep(1000);
  }
  // What it wrote last may still be on its way through the terminal.
  while (ReadSome(Duration(100)) > 0) {
  }
  return !killed;
}

int PtySession::ExitCode() const {
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

bool PtySession::Signal(int signal) {
  return pid_ > 0 && kill(pid_, signal) == 0;
}

bool PtySession::Pause() {
  if (!Signal(SIGSTOP)) return false;
  int status = 0;
  if (waitpid(pid_, &status, WUNTRACED) != pid_ || !WIFSTOPPED(status)) return false;
  while (ReadSome(Duration(100)) > 0) {
  }
  return true;
}

bool PtySession::Resume() {
  return Signal(SIGCONT);
}

bool PtySession::WaitForInput(size_t bytes, Duration limit) {
  if (master_ < 0) return false;
  // The count is the program's side's: a descriptor of that side tells it.
  const int side = slave_ >= 0 ? slave_ : open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (side < 0) return false;
  const auto until = Clock::now() + limit;
  int waiting = 0;
  while (ioctl(side, FIONREAD, &waiting) == 0 && static_cast<size_t>(waiting) < bytes &&
         Left(until).count() > 0)
    usleep(5000);
  if (side != slave_) close(side);
  return static_cast<size_t>(waiting) >= bytes;
}

void PtySession::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    pid_ = -1;
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  master_ = slave_ = -1;
}

bool PtySession::Settings(termios& now) const {
  return slave_ >= 0 && tcgetattr(slave_, &now) == 0;
}

long PtySession::PeakResidentKb() const {
  return PeakResidentKbOf(pid_);
}

long PeakResidentKbOf(pid_t pid) {
  if (pid <= 0) return -1;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      long kb = -1;
      status >> kb;
      return kb;
    }
    status.ignore(4096, '\n');
  }
  return -1;
}
