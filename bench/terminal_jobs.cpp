// Jobs 3, 4 and 6: Sorvel and `less` in the same 80x25 pseudo-terminal, on Psalms.
// Start-up is timed in sessions of its own (exec, first complete page, quit). The other
// figures come from one session per run and program: the first page, then Down ten
// times, PgDn three times and End (bytes per key), then the peak resident memory of the
// session so far (VmHWM), by which both have had all of Psalms in hand (less reads the
// rest of the file for End), and quit. Runs of the two programs alternate.
//
// A first complete page is recognised by the text each program writes last when it
// draws one: Sorvel's bottom bar (its renderer paints the rows top to bottom in one
// write) and the prompt that less writes under its first page, the file's name.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/jobs.h"

namespace {

using std::chrono::milliseconds;

struct Program {
  std::string name;
  std::vector<std::string> argv;
  std::string firstPageMarker;
  std::string quitKeys;
};

struct SessionFigures {
  double down = 0, pgDn = 0, end = 0;  // bytes
  double peakKb = 0;
};

struct Series {
  std::vector<double> down, pgDn, end, peakKb;
  void Add(const SessionFigures& f) {
    down.push_back(f.down);
    pgDn.push_back(f.pgDn);
    end.push_back(f.end);
    peakKb.push_back(f.peakKb);
  }
};

// Waits this long for a key's first byte, and takes the answer as complete after this
// much silence. Generous: a miss would count too few bytes, never too many.
constexpr milliseconds kFirstByte{2000};
constexpr milliseconds kQuiet{60};

// Keys are pressed several times and the bytes averaged, so that one short line (less
// shows the wrapped tail of a long line as a row of its own) does not decide the figure.
constexpr int kDownPresses = 10;
constexpr int kPgDnPresses = 3;

// The keys as the terminal sends them in the program's current cursor key mode.
std::string KeyDown(PtySession& s) {
  return s.Screen().AppCursorKeys() ? "\x1bOB" : "\x1b[B";
}
std::string KeyEnd(PtySession& s) {
  return s.Screen().AppCursorKeys() ? "\x1bOF" : "\x1b[F";
}
std::string KeyPgDn(PtySession&) {
  return "\x1b[6~";
}

double BytesPerKey(PtySession& s, std::string (*key)(PtySession&), int presses) {
  size_t total = 0;
  for (int i = 0; i < presses; ++i) {
    s.Send(key(s));
    total += s.ReadAnswer(kFirstByte, kQuiet);
  }
  return static_cast<double>(total) / presses;
}

[[noreturn]] void Fail(const Program& p, const std::string& why) {
  std::fprintf(stderr, "run_benchmarks: %s: %s\n", p.name.c_str(), why.c_str());
  std::exit(1);
}

// The configuration every session starts from. Sorvel records the line it was left on
// and reopens there, so without this each session would start where the one before it
// ended (at the end of Psalms, where Down only beeps) instead of on the first page.
std::string pristineConfig;

bool StartFresh(PtySession& s, const Program& p, const std::string& dir) {
  WriteWholeFile(dir + "/sorvel.cfg", pristineConfig);
  return s.Start(InTerminal(p.argv, dir));
}

// Exec to the first complete page, then quit at once: the start-up figure alone, cheap
// enough to repeat often on a noisy machine.
double TimeFirstPage(const Program& p, const std::string& dir) {
  PtySession s;
  if (!StartFresh(s, p, dir)) Fail(p, "cannot start in a pty");
  if (!s.ReadUntil(p.firstPageMarker, 0, milliseconds(5000))) Fail(p, "no first page");
  const double ms = Milliseconds(std::chrono::steady_clock::now() - s.Started());
  s.Send(p.quitKeys);
  if (!s.WaitForEnd(milliseconds(5000))) Fail(p, "did not end on its quit key");
  return ms;
}

SessionFigures RunSession(const Program& p, const std::string& dir) {
  PtySession s;
  SessionFigures f;
  if (!StartFresh(s, p, dir)) Fail(p, "cannot start in a pty");
  if (!s.ReadUntil(p.firstPageMarker, 0, milliseconds(5000))) Fail(p, "no first page");
  // Anything still coming after the first page (a cursor move) belongs to it.
  s.ReadAnswer(milliseconds(0), kQuiet);
  f.down = BytesPerKey(s, KeyDown, kDownPresses);
  f.pgDn = BytesPerKey(s, KeyPgDn, kPgDnPresses);
  f.end = BytesPerKey(s, KeyEnd, 1);
  f.peakKb = static_cast<double>(s.PeakResidentKb());
  if (f.peakKb < 0) Fail(p, "no VmHWM in /proc");
  s.Send(p.quitKeys);
  if (!s.WaitForEnd(milliseconds(5000))) Fail(p, "did not end on its quit key");
  return f;
}

}  // namespace

PeakMemory RunTerminalJobs(const BenchPaths& paths) {
  const std::string dir = MakeWorkDir(paths, "pty");
  pristineConfig = ReadFile(dir + "/sorvel.cfg");
  const Program sorvel{"sorvel", {paths.sorvel}, "Alt-X Exit", "\x1bx"};
  const Program less{"less", {"less", "kjv/PSA.txt"}, "kjv/PSA.txt", "q"};

  // One session each first, not counted: it brings the programs and files into the cache.
  RunSession(sorvel, dir);
  RunSession(less, dir);
  std::vector<double> ourStart, peerStart;
  for (int i = 0; i < 61; ++i) {
    ourStart.push_back(TimeFirstPage(sorvel, dir));
    peerStart.push_back(TimeFirstPage(less, dir));
  }
  Report("3 start to first page of Psalms", Median(ourStart), "less", Median(peerStart), "ms", 1.0);
  Series ours, peer;
  for (int i = 0; i < 7; ++i) {
    ours.Add(RunSession(sorvel, dir));
    peer.Add(RunSession(less, dir));
  }
  Report("4 bytes to the terminal for Down", Median(ours.down), "less", Median(peer.down), "B",
         1.0);
  Report("4 bytes to the terminal for PgDn", Median(ours.pgDn), "less", Median(peer.pgDn), "B",
         1.0);
  Report("4 bytes to the terminal for End", Median(ours.end), "less", Median(peer.end), "B", 1.0);
  RemoveWorkDir(dir);
  return {Median(ours.peakKb), Median(peer.peakKb)};
}

void ReportPeakMemory(const PeakMemory& m) {
  Report("6 peak resident memory, Psalms in the pager", m.sorvelKb, "less", m.lessKb, "KiB", 1.0);
}
