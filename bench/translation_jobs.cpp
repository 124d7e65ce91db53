// Job 21: the parallel view's first page. In-process on the real data set, Psalms (the
// longest book) as the pager shows it: the single view's first page, from the load to
// the page drawn, against P on that page, from the key to the parallel view's page
// drawn, in the same run. P keeps the loaded KJV lines and reads one book more, the
// World English Bible's Psalms, so the figure is what the second column and pairing
// the rows cost beside the load of one book.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/jobs.h"
#include "console/console.h"
#include "console/headless.h"
#include "reader/document.h"
#include "reader/page_view.h"
#include "reader/parallel_rows.h"
#include "reader/translation_view.h"
#include "shell/globals.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 41;
constexpr int kPsalms = 19;

HeadlessConsole console;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "run_benchmarks: %s\n", why.c_str());
  std::exit(1);
}

void DrawTheNewPage() {
  DrawPagerFrame();
  DrawPage();
  PresentScreen();
}

// The single view of Psalms in the KJV, loaded and drawn as the book picker's Enter
// leaves it.
double ShowPsalms() {
  ChosenTranslation.clear();
  ParallelTranslation.clear();
  const auto start = Clock::now();
  FreeDocument();
  ChooseBook(kPsalms);
  SetWindow(1, 1, kScreenCols, kScreenRows);
  LoadDocument();
  PageStart = ListHead->next;
  DrawTheNewPage();
  const double ms = Milliseconds(Clock::now() - start);
  if (CurrentBook != kPsalms || PageTop == nullptr || !PageTop->text.starts_with("PSA 1:1 "))
    Fail("the single view did not show Psalms 1:1");
  return ms;
}

double OpenParallel() {
  const auto start = Clock::now();
  if (!ToggleParallelView()) Fail("P did not open the parallel view");
  DrawTheNewPage();
  const double ms = Milliseconds(Clock::now() - start);
  if (PageTop == nullptr || !IsParallelRow(PageTop->text) || !PageTop->text.starts_with("PSA 1:1 "))
    Fail("the parallel view did not show Psalms 1:1 in two columns");
  return ms;
}

}  // namespace

void RunTranslationJobs(const BenchPaths& paths) {
  const std::string dir = MakeWorkDir(paths, "parallel");
  StartProgramIn(dir);
  UseBackend(&console);
  NormalColor = 11;
  // One of each first, not counted: the files into the cache.
  ShowPsalms();
  OpenParallel();
  std::vector<double> single, parallel;
  for (int i = 0; i < kRuns; ++i) {
    single.push_back(ShowPsalms());
    parallel.push_back(OpenParallel());
  }
  FreeDocument();
  Report("21 P on Psalms 1:1, key to the parallel page", Median(parallel),
         "single view's first page", Median(single), "ms", 1.5);
  RemoveWorkDir(dir);
}
