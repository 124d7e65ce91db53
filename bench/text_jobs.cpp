// Jobs 13 to 17: the command line over the text layer, each side by side with what a
// reader would run instead, on the real data set, every command from fork to exit with
// its output in a file (so that no peer can skip its work for an output nobody reads):
//
// 13 `sorvel` with `jn3:16` given 66 times, against Debian's `bible` with the same 66
//    arguments: one book read once for all of them, and the arguments grouped in one pass.
// 14 `sorvel ps 119` against `bible -f ps119:1-176`: a whole chapter.
// 15 `sorvel --find the --count` against `grep -c -w -i the` over the book files: a
//    count of the commonest word, from the word index alone.
// 16 `sorvel --find the` against `grep -h -w -i the`: every verse that holds it, each
//    book read once.
// 17 the peak resident memory of `sorvel --find the --count` against that of `sorvel
//    --find shibboleth --count` (a word of 2 verses): a count does not grow with the
//    verses it counts.
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/jobs.h"

namespace {

constexpr int kRuns = 61;
constexpr int kMemoryRuns = 15;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "run_benchmarks: %s\n", why.c_str());
  std::exit(1);
}

std::string ReadOutput(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t CountLines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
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

// The peak resident memory of a command: its VmHWM read at the moment it exits, with the
// process stopped there by ptrace. (The system's count for a child, ru_maxrss, would
// include the memory of the benchmark itself, which the child is a copy of until exec.)
double PeakKb(const std::vector<std::string>& argv, const std::string& outFile) {
  const pid_t pid = fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    if (!std::freopen(outFile.c_str(), "w", stdout)) _exit(126);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(125);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  // The first stop is the exec; from there on the child stops once more, as it exits.
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) Fail(argv[0] + " did not start");
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  long kb = -1;
  while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    int signal = WSTOPSIG(status);
    if (signal == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXIT) {
      kb = PeakResidentKbOf(pid);
      signal = 0;
    }
    ptrace(PTRACE_CONT, pid, nullptr, signal);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(argv[0] + " failed");
  if (kb < 0) Fail("no VmHWM in /proc for " + argv[0]);
  return static_cast<double>(kb);
}

// Runs both commands in turn kRuns times (after one of each not counted, which brings
// the programs and files into the cache) and reports the medians of their times.
void TimeSideBySide(const std::string& job, const std::vector<std::string>& ours,
                    const std::string& peerName, const std::vector<std::string>& peer,
                    double target, const std::string& ourOut, const std::string& peerOut) {
  RunPeer(ours, ourOut);
  RunPeer(peer, peerOut);
  std::vector<double> a, b;
  for (int i = 0; i < kRuns; ++i) {
    a.push_back(Milliseconds(RunPeer(ours, ourOut)));
    b.push_back(Milliseconds(RunPeer(peer, peerOut)));
  }
  Report(job, Median(a), peerName, Median(b), "ms", target);
}

}  // namespace

void RunTextJobs(const BenchPaths& paths) {
  const std::string dir = MakeWorkDir(paths, "text");
  // The peers name the book files relative to the data directory.
  if (chdir(dir.c_str()) != 0) Fail("cannot change into " + dir);
  const std::string ourOut = dir + "/out-sorvel";
  const std::string peerOut = dir + "/out-peer";

  std::vector<std::string> ours = {paths.sorvel};
  std::vector<std::string> bible = {"bible"};
  for (int i = 0; i < 66; ++i) {
    ours.push_back("jn3:16");
    bible.push_back("jn3:16");
  }
  TimeSideBySide("13 print jn3:16 given 66 times", ours, "bible", bible, 1.0, ourOut, peerOut);
  if (CountLines(ReadOutput(ourOut)) != 66 ||
      ReadOutput(peerOut).find("everlasting") == std::string::npos)
    Fail("sorvel and bible did not both print John 3:16 66 times");

  TimeSideBySide("14 print ps 119", {paths.sorvel, "ps", "119"}, "bible -f ps119:1-176",
                 {"bible", "-f", "ps119:1-176"}, 1.0, ourOut, peerOut);
  if (CountLines(ReadOutput(ourOut)) != 176) Fail("sorvel ps 119 did not print 176 verses");

  const std::vector<std::string> files = BookFiles(dir);
  std::vector<std::string> grepCount = {"grep", "-c", "-w", "-i", "the"};
  std::vector<std::string> grepLines = {"grep", "-h", "-w", "-i", "the"};
  grepCount.insert(grepCount.end(), files.begin(), files.end());
  grepLines.insert(grepLines.end(), files.begin(), files.end());
  const std::vector<std::string> countThe = {paths.sorvel, "--find", "the", "--count"};
  TimeSideBySide("15 --find the --count", countThe, "grep -c -w -i the", grepCount, 0.5, ourOut,
                 peerOut);
  const std::string counted = ReadOutput(ourOut);
  if (counted.empty() || counted == "0\n") Fail("sorvel --find the --count counted nothing");

  TimeSideBySide("16 --find the into a file", {paths.sorvel, "--find", "the"}, "grep -h -w -i the",
                 grepLines, 1.0, ourOut, peerOut);
  if (std::to_string(CountLines(ReadOutput(ourOut))) + "\n" != counted)
    Fail("sorvel --find the printed another number of verses than it counted");

  const std::vector<std::string> countRare = {paths.sorvel, "--find", "shibboleth", "--count"};
  std::vector<double> common, rare;
  for (int i = 0; i < kMemoryRuns; ++i) {
    common.push_back(PeakKb(countThe, ourOut));
    rare.push_back(PeakKb(countRare, peerOut));
  }
  Report("17 peak memory of --find the --count", Median(common), "--find shibboleth --count",
         Median(rare), "KiB", 1.5);

  std::error_code ec;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  RemoveWorkDir(dir);
}
