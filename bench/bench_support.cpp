// Shared pieces of the benchmark jobs: the scratch data directory (the tests' maker copies
// the built one), the book facts read from the book files, peers run as child processes,
// medians and the report line.
#include "bench/bench_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The book names Debian's `bible` prints (and reads back) in the order of sorvel.bkl.
constexpr const char* kBibleNames[67] = {
    "",     "Ge",   "Exo",  "Lev",  "Num", "Deu",  "Josh", "Jdgs", "Ruth",  "1Sm",  "2Sm",   "1Ki",
    "2Ki",  "1Chr", "2Chr", "Ezra", "Neh", "Est",  "Job",  "Psa",  "Prv",   "Eccl", "SSol",  "Isa",
    "Jer",  "Lam",  "Eze",  "Dan",  "Hos", "Joel", "Amos", "Obad", "Jonah", "Mic",  "Nahum", "Hab",
    "Zep",  "Hag",  "Zec",  "Mal",  "Mat", "Mark", "Luke", "John", "Acts",  "Rom",  "1Cor",  "2Cor",
    "Gal",  "Eph",  "Phi",  "Col",  "1Th", "2Th",  "1Tim", "2Tim", "Titus", "Phmn", "Heb",   "Jas",
    "1Pet", "2Pet", "1Jn",  "2Jn",  "3Jn", "Jude", "Rev"};

// Errors go to stderr, so the report lines on stdout stay free of them. Being noreturn, it lets
// callers go straight on with a value they have just checked.
[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "run_benchmarks: %s\n", why.c_str());
  std::exit(1);
}

}  // namespace

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  if (!WriteFile(path, bytes)) Fail("cannot write " + path);
}

// The caller owns the directory returned and hands it to RemoveWorkDir when its job is done; a
// failed step ends the run here instead of returning an empty path.
std::string MakeWorkDir(const BenchPaths& paths, const std::string& tag) {
  const std::string dir = MakeScratchDir("bench-" + tag);
  if (dir.empty()) Fail("cannot make a temporary directory");
  std::string error;
  if (!CopyDataSet(paths.dataDir, dir, 19, error)) Fail(error);  // Psalms
  return dir;
}

void RemoveWorkDir(const std::string& dir) {
  RemoveScratchDir(dir);
}

PtyProgram InTerminal(const std::vector<std::string>& argv, const std::string& dir) {
  // getenv gives null when PATH is unset, and a null pointer must not be appended to a string,
  // hence the fallback.
  const char* path = std::getenv("PATH");
  return PtyProgram{
      argv,
      dir,
      {"TERM=xterm-256color", "LANG=C.UTF-8",
       std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"), "HOME=" + dir}};
}

BookFacts ReadBookFacts(const std::string& dataDir) {
  BookFacts facts;
  std::istringstream list(ReadFile(dataDir + "/sorvel.bkl"));
  std::string line;
  for (int b = 1; b <= 66; ++b) {
    if (!std::getline(list, line) || line.size() < 3) Fail("sorvel.bkl has fewer than 66 books");
    facts.code[b] = line.substr(0, 3);
    facts.bibleName[b] = kBibleNames[b];
    // Verse lines begin with character 31 and "CODE chapter:verse".
    std::istringstream book(ReadFile(dataDir + "/kjv/" + facts.code[b] + ".txt"));
    std::vector<int>& chapters = facts.chapters[b];
    while (std::getline(book, line)) {
      if (line.empty() || line[0] != 31) continue;
      // Five characters go before the number: the marker, the three-letter code and a space. For
      // "PSA 150:6" after its marker, atoi starts at "150" and stops at the colon.
      const int chapter = std::atoi(line.c_str() + 5);
      if (chapter < 1) continue;
      // Growing fills with zeros, so a chapter number that jumps ahead leaves the skipped ones at
      // a count of 0.
      if (static_cast<int>(chapters.size()) < chapter) chapters.resize(chapter, 0);
      ++chapters[chapter - 1];
    }
    // The scattered-verse picker takes a random number modulo this size, so it must not be zero.
    if (chapters.empty()) Fail("no verses in kjv/" + facts.code[b] + ".txt");
  }
  return facts;
}

std::chrono::nanoseconds RunPeer(const std::vector<std::string>& argv, const std::string& outFile,
                                 const std::string& inFile) {
  // Started before the fork, so the cost of creating the process and loading the program counts
  // towards the peer's time.
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    if (!std::freopen(outFile.c_str(), "w", stdout)) _exit(126);
    if (!inFile.empty() && !std::freopen(inFile.c_str(), "r", stdin)) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached when execvp fails. _exit skips the exit handlers and stdio buffers inherited from
    // the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const auto took = std::chrono::steady_clock::now() - start;
  // A peer ended by a signal fails too, as does a grep that matches nothing, since it exits with
  // 1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(argv[0] + " failed");
  return took;
}

// Taken by value, so sorting leaves the caller's list in run order. An even count averages the
// middle two: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Milliseconds(std::chrono::nanoseconds d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

namespace {

// Precision shrinks as values grow: 0.456 prints as 0.46, 12.34 as 12.3, 123.4 as 123, and a whole
// 5 as 5.
std::string Figure(double value) {
  char buf[32];
  if (value >= 100 || value == static_cast<long>(value))
    std::snprintf(buf, sizeof buf, "%.0f", value);
  else if (value >= 10)
    std::snprintf(buf, sizeof buf, "%.1f", value);
  else
    std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

}  // namespace

void Report(const std::string& job, double sorvel, const std::string& peer, double peerValue,
            const std::string& unit, double target) {
  // A peer value of zero reports a ratio of 0 instead of dividing by it.
  const double ratio = peerValue > 0 ? sorvel / peerValue : 0;
  std::printf("%s: sorvel %s %s, %s %s %s, ratio %.2f (target <= %.1f)\n", job.c_str(),
              Figure(sorvel).c_str(), unit.c_str(), peer.c_str(), Figure(peerValue).c_str(),
              unit.c_str(), ratio, target);
  // Text still buffered at the next fork would be copied into the child, whose freopen would write
  // it out a second time.
  std::fflush(stdout);
}
