// The pty driver behind the terminal benchmarks: forkpty gives the program a terminal of
// 80 columns and 25 rows, the driver plays the terminal's part (it reads everything the
// program writes and types keys), and /proc tells the program's peak memory.
#include "bench/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

// Keeps DECCKM up to date from the bytes just read. A sequence split across two reads is
// still seen, since the scan starts a few bytes before the new ones.
void TrackModes(PtySession& s, size_t from) {
  constexpr std::string_view kSet = "\x1b[?1h", kReset = "\x1b[?1l";
  const size_t start = from >= kSet.size() ? from - kSet.size() + 1 : 0;
  for (size_t i = s.output.find("\x1b[?1", start); i != std::string::npos;
       i = s.output.find("\x1b[?1", i + 1)) {
    const std::string_view rest = std::string_view(s.output).substr(i);
    if (rest.starts_with(kSet)) s.appCursor = true;
    if (rest.starts_with(kReset)) s.appCursor = false;
  }
}

// Waits up to `wait` for output and appends what came. Returns the number of bytes read,
// 0 on a timeout and -1 when the program has closed the terminal.
long ReadSome(PtySession& s, std::chrono::milliseconds wait) {
  pollfd p{s.fd, POLLIN, 0};
  const int r = poll(&p, 1, static_cast<int>(std::max<long>(wait.count(), 0)));
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  char buf[65536];
  const ssize_t n = read(s.fd, buf, sizeof buf);
  if (n <= 0) return (n < 0 && errno == EINTR) ? 0 : -1;  // EIO: the slave side is closed
  const size_t before = s.output.size();
  s.output.append(buf, static_cast<size_t>(n));
  TrackModes(s, before);
  return n;
}

std::chrono::milliseconds Left(Clock::time_point until) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
}

}  // namespace

bool StartInPty(PtySession& s, const std::vector<std::string>& argv, const std::string& dir) {
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  s.started = Clock::now();
  s.pid = forkpty(&s.fd, nullptr, nullptr, &ws);
  if (s.pid < 0) return false;
  if (s.pid == 0) {
    const char* path = std::getenv("PATH");
    const std::string keepPath = path != nullptr ? path : "/usr/bin:/bin";
    clearenv();
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("PATH", keepPath.c_str(), 1);
    setenv("HOME", dir.c_str(), 1);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return true;
}

bool ReadUntil(PtySession& s, std::string_view marker, size_t from,
               std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  for (;;) {
    // Only the tail can hold a marker that the last read completed.
    if (s.output.find(marker, from) != std::string::npos) return true;
    if (s.output.size() > from + marker.size()) from = s.output.size() - marker.size();
    const auto left = Left(until);
    if (left.count() <= 0) return false;
    if (ReadSome(s, left) < 0) return false;
  }
}

size_t ReadAnswer(PtySession& s, std::chrono::milliseconds first, std::chrono::milliseconds quiet) {
  const size_t before = s.output.size();
  if (ReadSome(s, first) <= 0) return 0;
  while (ReadSome(s, quiet) > 0) {
  }
  return s.output.size() - before;
}

void SendBytes(PtySession& s, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(s.fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string KeyDown(const PtySession& s) {
  return s.appCursor ? "\x1bOB" : "\x1b[B";
}

std::string KeyEnd(const PtySession& s) {
  return s.appCursor ? "\x1bOF" : "\x1b[F";
}

long PeakResidentKb(const PtySession& s) {
  std::ifstream status("/proc/" + std::to_string(s.pid) + "/status");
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

bool WaitForEnd(PtySession& s, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  bool killed = false;
  for (;;) {
    const pid_t r = waitpid(s.pid, &s.status, WNOHANG);
    if (r == s.pid) break;
    if (!killed && Left(until).count() <= 0) {
      kill(s.pid, SIGKILL);
      killed = true;
    }
    // Keep draining, so a program blocked on a full terminal can finish its last writes.
    if (ReadSome(s, std::chrono::milliseconds(5)) < 0) usleep(1000);
  }
  close(s.fd);
  s.fd = -1;
  return !killed;
}
