// A program run on a pseudo-terminal of its own, the way a user runs it in a terminal
// window: the session plays the terminal's part. It starts the program at a given size
// in a given directory with a given environment, types bytes, reads everything the
// program writes (as raw bytes, or as the screen they leave in a small terminal model),
// waits for a text, and stops the program. The tests of the real binary (keyboard,
// signals, terminal environment) and the terminal benchmarks all drive it through this.
//
// Every wait has a limit and reports whether what it waited for came; nothing here
// judges how long anything took.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_screen.h"

struct PtyProgram {
  std::vector<std::string> argv;  // argv[0]: a path, or a name looked up in PATH
  std::string dir;                // the working directory
  // The program's whole environment, "NAME=value" each. The sanitizers' options of this
  // process (ASAN_OPTIONS, UBSAN_OPTIONS) are added unless it sets them itself, so that
  // a sanitizer build reports as it does everywhere else.
  std::vector<std::string> env;
  int rows = 25, columns = 80;
  // Keep a descriptor of the program's side open here, so that the terminal's settings
  // can still be read once the program has ended (see Settings). The program's end is
  // then seen only by its exit, no longer by its side of the terminal closing.
  bool holdTerminal = false;
  // The terminal's interrupt character switched off, as `stty intr undef` does: Ctrl-C
  // then reaches the program as a byte instead of a signal.
  bool ctrlCIsAKey = false;
};

// This process's environment with changes made: "NAME=value" sets NAME, "NAME" alone
// removes it.
std::vector<std::string> CurrentEnvironment(const std::vector<std::string>& changes = {});

// A running process's peak resident memory so far (VmHWM), in KiB; -1 when it cannot be
// read.
long PeakResidentKbOf(pid_t pid);

class PtySession {
 public:
  using Duration = std::chrono::milliseconds;

  PtySession() = default;
  ~PtySession() { Stop(); }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Starts the program on a new terminal as its controlling terminal. False when the
  // terminal or the fork cannot be had; a program that cannot be executed exits with 127
  // (126 when it cannot enter its directory). A session that ran before is stopped first.
  bool Start(const PtyProgram& program);

  // Types the bytes. Whatever the program writes meanwhile is read, so that a program
  // that answers each key cannot block the typing of the next. False when the program
  // stopped taking input for `limit`, or closed the terminal.
  bool Send(std::string_view bytes, Duration limit = std::chrono::seconds(60));

  // Everything the program has written to the terminal.
  const std::string& Output() const { return output_; }
  // The screen those bytes leave.
  const TerminalScreen& Screen();

  // Reads until `text` occurs in the output at or after byte `from`. False on the limit
  // or when the program closes the terminal first.
  bool ReadUntil(std::string_view text, size_t from, Duration limit);
  // Reads until some row of the screen shows `text`.
  bool WaitForScreen(std::string_view text, Duration limit);
  // Reads what one key makes the program write: waits up to `first` for the first byte,
  // then until the program has been silent for `quiet`. Returns the bytes read.
  size_t ReadAnswer(Duration first, Duration quiet);
  // Reads until the program has written nothing for `quiet`, for at most `limit`.
  void Settle(Duration quiet = Duration(500), Duration limit = std::chrono::seconds(60));
  // Reads whatever comes for `time`.
  void ReadFor(Duration time);

  // Waits for the program to end, reading its output meanwhile (to the last byte); after
  // `limit` it is killed. False when it had to be killed.
  bool WaitForEnd(Duration limit);
  // After the end: the wait status, and the exit code (-1 when a signal ended it).
  int Status() const { return status_; }
  int ExitCode() const;

  // Sends the program a signal. False when it has ended.
  bool Signal(int signal);
  // Stops the program (SIGSTOP cannot be caught) and takes in all it wrote before, so
  // that keys can be put on its terminal for it to find all at once when it goes on.
  bool Pause();
  // Lets a paused program go on.
  bool Resume();
  // Waits until the program's side of the terminal holds at least `bytes` bytes of input
  // not yet read.
  bool WaitForInput(size_t bytes, Duration limit);
  // Kills the program if it still runs and closes the terminal.
  void Stop();

  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  std::chrono::steady_clock::time_point Started() const { return started_; }
  // The terminal's settings when the session opened it, and now (with holdTerminal).
  const termios& SettingsAtStart() const { return settingsAtStart_; }
  bool Settings(termios& now) const;
  // The program's peak resident memory so far (VmHWM), in KiB; -1 when it cannot be read.
  long PeakResidentKb() const;

 private:
  // Waits up to `wait` for output and appends it. The bytes read, 0 when none came, -1
  // when the program's side of the terminal is closed.
  long ReadSome(Duration wait);

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // held only with holdTerminal
  bool closed_ = false;
  std::string output_;
  TerminalScreen screen_;
  size_t shown_ = 0;  // bytes of output_ fed to screen_
  std::chrono::steady_clock::time_point started_;
  termios settingsAtStart_{};
  int status_ = 0;
};
