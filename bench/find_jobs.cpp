// Jobs 10, 11 and 12: the word search on the real data set.
//
// 10 and 11 time F in the pager: Sorvel runs in an 80x25 pty on Psalms, F opens the prompt,
// "faith" is typed, and the clock runs from the Enter to the results' bottom bar on the
// terminal (the renderer paints the rows top to bottom, so the bar comes last). Every
// run is a session of its own, so each search draws a whole new page. The peers are
// Debian's `bible` answering "??faith" and "?view" (its concordance search and the
// listing of the verses found) from a file of commands, and GNU grep looking for the
// word in the book files, each from fork to exit.
//
// 12 times `sorvel --find love --count` against `grep -c -i -w love` over the same files,
// both as commands from fork to exit.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/jobs.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr int kSessions = 31;
constexpr int kCommandRuns = 61;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "run_benchmarks: %s\n", why.c_str());
  std::exit(1);
}

// The book files as the shell would list kjv/*.txt: sorted by name.
std::vector<std::string> BookFiles(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/kjv"))
    if (entry.path().extension() == ".txt")
      files.push_back("kjv/" + entry.path().filename().string());
  std::sort(files.begin(), files.end());
  if (files.size() != 66) Fail("expected 66 book files in " + dir + "/kjv");
  return files;
}

// One session: the first page of Psalms, F, "faith", then the Enter timed to the bar.
double TimeFindInPager(const BenchPaths& paths, const std::string& dir) {
  PtySession s;
  if (!s.Start(InTerminal({paths.sorvel}, dir))) Fail("sorvel: cannot start in a pty");
  if (!s.ReadUntil("Alt-X Exit", 0, milliseconds(5000))) Fail("sorvel: no first page");
  s.ReadAnswer(milliseconds(0), milliseconds(60));
  s.Send("F");
  if (!s.ReadUntil("Enter=Find", s.Output().size(), milliseconds(5000))) Fail("sorvel: no prompt");
  s.Send("faith");
  s.ReadAnswer(milliseconds(2000), milliseconds(60));
  const size_t from = s.Output().size();
  const auto start = Clock::now();
  s.Send("\r");
  if (!s.ReadUntil("Alt-X", from, milliseconds(5000))) Fail("sorvel: no results page");
  const double ms = Milliseconds(Clock::now() - start);
  if (s.Output().find("Find: faith", from) == std::string::npos) Fail("sorvel: no results title");
  s.Send("\x1bx");
  if (!s.WaitForEnd(milliseconds(5000))) Fail("sorvel: did not end on Alt-X");
  return ms;
}

}  // namespace

void RunFindJobs(const BenchPaths& paths) {
  const std::string dir = MakeWorkDir(paths, "find");
  const std::string commands = dir + "/bible-commands";
  WriteWholeFile(commands, "??faith\n?view\n");
  const std::vector<std::string> files = BookFiles(dir);
  std::vector<std::string> grepFaith = {"grep", "-h", "-i", "-w", "faith"};
  std::vector<std::string> grepLove = {"grep", "-c", "-i", "-w", "love"};
  grepFaith.insert(grepFaith.end(), files.begin(), files.end());
  grepLove.insert(grepLove.end(), files.begin(), files.end());
  const std::vector<std::string> sorvelLove = {paths.sorvel, "--find", "love", "--count"};

  // The peers name the book files relative to the data directory. (The jobs before
  // may have left the process in a directory that is gone, so none is kept to return to.)
  if (chdir(dir.c_str()) != 0) Fail("cannot change into " + dir);

  // One of each first, not counted: programs and files into the cache.
  TimeFindInPager(paths, dir);
  RunPeer({"bible"}, "/dev/null", commands);
  RunPeer(grepFaith, "/dev/null");
  std::vector<double> pager, bible, grep;
  for (int i = 0; i < kSessions; ++i) {
    pager.push_back(TimeFindInPager(paths, dir));
    bible.push_back(Milliseconds(RunPeer({"bible"}, "/dev/null", commands)));
    grep.push_back(Milliseconds(RunPeer(grepFaith, "/dev/null")));
  }
  Report("10 F faith, Enter to results on screen", Median(pager), "bible ??faith ?view",
         Median(bible), "ms", 0.5);
  Report("11 F faith, Enter to results on screen", Median(pager), "grep -h -i -w faith",
         Median(grep), "ms", 1.0);

  RunPeer(sorvelLove, "/dev/null");
  RunPeer(grepLove, "/dev/null");
  std::vector<double> ours, peer;
  for (int i = 0; i < kCommandRuns; ++i) {
    ours.push_back(Milliseconds(RunPeer(sorvelLove, "/dev/null")));
    peer.push_back(Milliseconds(RunPeer(grepLove, "/dev/null")));
  }
  Report("12 --find love --count", Median(ours), "grep -c -i -w love", Median(peer), "ms", 1.0);

  std::error_code ec;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  RemoveWorkDir(dir);
}
