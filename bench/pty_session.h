// A program run in an 80x25 pseudo-terminal, the way a reader runs it: the benchmarks
// type keys into it, count the bytes it sends to the screen, wait for a text that marks
// its first complete page, and read its peak resident memory.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

struct PtySession {
  pid_t pid = -1;
  int fd = -1;         // the terminal's side of the pty
  std::string output;  // every byte the program has written to the terminal
  // Whether the program asked for application cursor keys (DECCKM): the arrows and
  // Home/End then arrive as ESC O x instead of ESC [ x, as from a real terminal.
  bool appCursor = false;
  std::chrono::steady_clock::time_point started;
  int status = 0;
};

// The program's peak resident memory so far (VmHWM), in KiB; -1 when it cannot be read.
// Not wait4's ru_maxrss: that also holds the size of the benchmark process that was
// forked before the exec.
long PeakResidentKb(const PtySession& s);

// Starts argv[0] (looked up in PATH) in dir on a new 80x25 pty, with an environment of
// only TERM, LANG, PATH and HOME, so that the user's LESS or LESSOPEN cannot change the
// peer. False when the pty or the fork fails.
bool StartInPty(PtySession& s, const std::vector<std::string>& argv, const std::string& dir);

// Reads until `marker` occurs in the output at or after byte `from`. False on a timeout
// or when the program closes the terminal first.
bool ReadUntil(PtySession& s, std::string_view marker, size_t from,
               std::chrono::milliseconds limit);

// Reads what one key makes the program write: waits up to `first` for the first byte,
// then until the program has been silent for `quiet`. Returns the bytes read.
size_t ReadAnswer(PtySession& s, std::chrono::milliseconds first, std::chrono::milliseconds quiet);

void SendBytes(PtySession& s, std::string_view bytes);

// The keys as the terminal sends them in the program's current cursor key mode.
std::string KeyDown(const PtySession& s);
std::string KeyEnd(const PtySession& s);
inline constexpr char kKeyPgDn[] = "\x1b[6~";

// Waits for the program to end, reading its output meanwhile; after `limit` it gets
// SIGKILL. Fills status. False when it had to be killed.
bool WaitForEnd(PtySession& s, std::chrono::milliseconds limit);
