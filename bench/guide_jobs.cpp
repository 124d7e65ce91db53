// Jobs 1 and 2: compiling study guides. CompileGuide runs in-process, set up as the
// study guide menu leaves it before Enter (the guide's title in GuideTable, CurrentGuide
// on it, no compiled document yet), in a scratch copy of the data directory with the
// guide's source written by the benchmark. The peer is Debian's `bible` printing the
// same verses to a file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/jobs.h"
#include "console/console.h"
#include "console/headless.h"
#include "guides/compiler.h"
#include "guides/guide_list.h"
#include "navigation/book_picker.h"
#include "navigation/term_picker.h"
#include "shell/globals.h"

namespace {

using Clock = std::chrono::steady_clock;

HeadlessConsole console;

// A small fixed generator (splitmix64), so that the scattered list is the same on every
// machine and library.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

struct Verse {
  int book, chapter, verse;
};

// 100 single verses: one in each of the 66 books, 34 more anywhere in the Bible, in a
// shuffled order so that consecutive references seldom share a book.
std::vector<Verse> ScatteredVerses(const BookFacts& facts) {
  Random rng{20261220};
  std::vector<Verse> all;
  for (int b = 1; b <= 66; ++b)
    for (size_t c = 0; c < facts.chapters[b].size(); ++c)
      for (int v = 1; v <= facts.chapters[b][c]; ++v)
        all.push_back({b, static_cast<int>(c) + 1, v});
  std::vector<Verse> picked;
  for (int b = 1; b <= 66; ++b) {
    const int c = rng.Below(static_cast<int>(facts.chapters[b].size()));
    picked.push_back({b, c + 1, rng.Below(facts.chapters[b][c]) + 1});
  }
  while (picked.size() < 100) picked.push_back(all[rng.Below(static_cast<int>(all.size()))]);
  for (size_t i = picked.size() - 1; i > 0; --i)
    std::swap(picked[i], picked[rng.Below(static_cast<int>(i) + 1)]);
  return picked;
}

std::string SourceLines(const std::vector<std::string>& refs) {
  std::string out;
  for (const std::string& r : refs) out += r + "\r\n";
  return out;
}

// Compiles guide n from no n.csg to a complete one; returns the wall time.
std::chrono::nanoseconds CompileOnce(int n) {
  std::error_code ec;
  std::filesystem::remove(std::to_string(n) + ".csg", ec);
  CurrentGuide = n;
  const auto start = Clock::now();
  CompileGuide();
  const auto took = Clock::now() - start;
  if (CompiledGuide != n) {
    std::fprintf(stderr, "run_benchmarks: guide %d did not compile\n", n);
    std::exit(1);
  }
  return took;
}

// Verse lines in a compiled document: the check that the guide held what it should.
int VerseLines(const std::string& file) {
  const std::string text = ReadFile(file);
  int count = 0;
  for (size_t i = 0; (i = text.find("\n\x1f", i)) != std::string::npos; ++i) ++count;
  return count;
}

struct GuideJob {
  std::string job;
  int guide;
  std::vector<std::string> peerArgs;
  int expectedVerses;
  double target;
};

void RunGuideJob(const GuideJob& g, const std::string& dir, int runs) {
  std::vector<double> ours, peer;
  for (int i = 0; i < runs; ++i) {
    ours.push_back(Milliseconds(CompileOnce(g.guide)));
    peer.push_back(Milliseconds(RunPeer(g.peerArgs, dir + "/peer.txt")));
  }
  const int verses = VerseLines(dir + "/" + std::to_string(g.guide) + ".csg");
  if (verses != g.expectedVerses)
    std::fprintf(stderr, "warning: %s compiled %d verses, expected %d\n", g.job.c_str(), verses,
                 g.expectedVerses);
  Report(g.job, Median(ours), "bible", Median(peer), "ms", g.target);
}

}  // namespace

void StartProgramIn(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "run_benchmarks: cannot enter %s\n", dir.c_str());
    std::exit(1);
  }
  ResetGlobals();
  UseBackend(&console);
  NormalColor = 11;
  SetForeground(NormalColor);
  LoadBookList();
  LoadGuideList();
  LoadIndexTerms();
  KeepCompiled = true;
  CompiledGuide = 0;
}

void RunGuideJobs(const BenchPaths& paths, const BookFacts& facts) {
  const std::string dir = MakeWorkDir(paths, "guides");
  StartProgramIn(dir);

  // Two new guides behind the ones the data directory brings.
  const int whole = GuideCount + 1, scattered = GuideCount + 2;
  GuideCount += 2;
  GuideTable[whole] = "The whole Bible, chapter by chapter";
  GuideTable[scattered] = "One hundred scattered verses";

  std::vector<std::string> chapters;
  int allVerses = 0;
  for (int b = 1; b <= 66; ++b)
    for (size_t c = 0; c < facts.chapters[b].size(); ++c) {
      chapters.push_back(facts.code[b] + " " + std::to_string(c + 1) + ":1-");
      allVerses += facts.chapters[b][c];
    }
  WriteWholeFile(dir + "/" + std::to_string(whole) + ".sgl", SourceLines(chapters));

  std::vector<std::string> refs;
  std::vector<std::string> peerArgs = {"bible", "-f", "-l0"};
  for (const Verse& v : ScatteredVerses(facts)) {
    const std::string cv = std::to_string(v.chapter) + ":" + std::to_string(v.verse);
    refs.push_back(facts.code[v.book] + " " + cv);
    peerArgs.push_back(facts.bibleName[v.book] + cv);
  }
  WriteWholeFile(dir + "/" + std::to_string(scattered) + ".sgl", SourceLines(refs));

  RunGuideJob({"1 compile whole Bible (1,189 chapters)",
               whole,
               {"bible", "-f", "-l0", "gen1:1-rev22:21"},
               allVerses,
               0.5},
              dir, 5);
  RunGuideJob({"2 compile 100 scattered verses", scattered, peerArgs, 100, 0.5}, dir, 15);
  RemoveWorkDir(dir);
}
