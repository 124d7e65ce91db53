// Jobs 18 and 19: the word study. 18 is `sorvel --find G25 --count` against `sorvel
// --find love --count`, each a process from fork to exit: a number's verses come from
// the index of numbers beside the word tags, a word's from the word index. 19 is, in
// process, L, Right, Right and Enter on John 3:16's page to the lexicon entry drawn,
// against G from the same page to a verse drawn, both from the first key: to Romans 5:8,
// which loads that book as G to another book does, and to John 15:13, in the book
// shown, which reads nothing at all (the entry reads a few KiB of the word tags and the
// lexicon, so this ratio is large however small its figure).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/jobs.h"
#include "console/console.h"
#include "console/headless.h"
#include "reader/document.h"
#include "reader/goto.h"
#include "reader/lexicon_entry.h"
#include "reader/page_view.h"
#include "reader/word_pick.h"
#include "shell/globals.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCommandRuns = 61;
constexpr int kScreenRuns = 101;

HeadlessConsole console;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "run_benchmarks: %s\n", why.c_str());
  std::exit(1);
}

// John loaded and John 3:16 on the top row, as G leaves the pager.
void ShowJohn316() {
  FreeDocument();
  ChooseBook(43);
  SetWindow(1, 1, kScreenCols, kScreenRows);
  LoadDocument();
  PageStart = ListHead->next;
  while (PageStart->text.rfind("JOH 3:16 ", 0) != 0) PageStart = PageStart->next;
  DrawPagerFrame();
  DrawPage();
  PresentScreen();
}

void DrawTheNewPage() {
  DrawPagerFrame();
  DrawPage();
  PresentScreen();
}

double PickToEntry() {
  ShowJohn316();
  console.Keys("<Right><Right><Enter>");
  const auto start = Clock::now();
  PickWord();
  DrawTheNewPage();
  const double ms = Milliseconds(Clock::now() - start);
  if (!ShownLexiconEntry()) Fail("L, Right, Right, Enter opened no lexicon entry");
  return ms;
}

double GoToVerse(const char* reference, const char* line) {
  ShowJohn316();
  console.Keys(std::string(reference) + "<Enter>");
  const auto start = Clock::now();
  GoToReference();
  DrawTheNewPage();
  const double ms = Milliseconds(Clock::now() - start);
  if (PageTop == nullptr || PageTop->text.rfind(line, 0) != 0)
    Fail(std::string("G did not reach ") + reference);
  return ms;
}

}  // namespace

void RunWordStudyJobs(const BenchPaths& paths) {
  const std::string dir = MakeWorkDir(paths, "words");
  if (chdir(dir.c_str()) != 0) Fail("cannot change into " + dir);
  const std::vector<std::string> number = {paths.sorvel, "--find", "G25", "--count"};
  const std::vector<std::string> word = {paths.sorvel, "--find", "love", "--count"};
  RunPeer(number, "/dev/null");
  RunPeer(word, "/dev/null");
  std::vector<double> ours, peer;
  for (int i = 0; i < kCommandRuns; ++i) {
    ours.push_back(Milliseconds(RunPeer(number, "/dev/null")));
    peer.push_back(Milliseconds(RunPeer(word, "/dev/null")));
  }
  Report("18 --find G25 --count", Median(ours), "--find love --count", Median(peer), "ms", 1.5);

  StartProgramIn(dir);
  UseBackend(&console);
  ours.clear();
  peer.clear();
  std::vector<double> sameBook;
  PickToEntry();
  GoToVerse("rom 5:8", "ROM 5:8 ");
  GoToVerse("joh 15:13", "JOH 15:13 ");
  for (int i = 0; i < kScreenRuns; ++i) {
    ours.push_back(PickToEntry());
    peer.push_back(GoToVerse("rom 5:8", "ROM 5:8 "));
    sameBook.push_back(GoToVerse("joh 15:13", "JOH 15:13 "));
  }
  FreeDocument();
  UseBackend(nullptr);
  Report("19 L Right Right Enter to the entry on screen", Median(ours), "G to ROM 5:8",
         Median(peer), "ms", 1.5);
  Report("19b L Right Right Enter to the entry on screen", Median(ours),
         "G to JOH 15:13 (book shown)", Median(sameBook), "ms", 1.5);
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  RemoveWorkDir(dir);
}
