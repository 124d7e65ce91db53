// Jobs 7 and 8: going to a reference. 7 is G in the pager from Genesis 1:1 to Revelation
// 22:21, in-process, from the Enter that ends the answer to the page drawn, against the
// book picker loading Revelation the way the main loop does, from its Enter to the first
// page drawn, in the same run: both build the same document, so the figure is what
// finding the verse costs beside the load. 8 is `sorvel jn3:16` with its output in a
// pipe, against `bible -f jn3:16`, each a process from fork to exit with the pipe read to
// its end. 20 is C on a verse, from the key to the notes drawn, against G from the same
// verse to a verse of another book, from the Enter to the page drawn.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/jobs.h"
#include "console/console.h"
#include "console/headless.h"
#include "navigation/book_picker.h"
#include "reader/document.h"
#include "reader/goto.h"
#include "reader/notes_view.h"
#include "reader/page_view.h"
#include "shell/globals.h"

namespace {

using Clock = std::chrono::steady_clock;

// A headless console that notes the moment it hands out an Enter.
class EnterTimingConsole : public HeadlessConsole {
 public:
  Clock::time_point enterAt;
  Key ReadKey() override {
    const Key key = HeadlessConsole::ReadKey();
    if (key.code == 13) enterAt = Clock::now();
    return key;
  }
};

EnterTimingConsole console;

void Fail(const std::string& what) {
  std::fprintf(stderr, "run_benchmarks: %s\n", what.c_str());
  std::exit(1);
}

// A book loaded and drawn from the line of a verse (its first line when none is named),
// as the pager shows it.
void ShowBook(int book, const BibleRef& at = {}) {
  FreeDocument();
  ChooseBook(book);
  SetWindow(1, 1, kScreenCols, kScreenRows);
  LoadDocument();
  PageStart = at.book == 0 ? ListHead->next : FindVerseLine(at);
  if (PageStart == nullptr) Fail("the book has no such verse");
  DrawPagerFrame();
  DrawPage();
}

// Genesis loaded and its first page drawn, as the pager shows it after start-up.
void ShowGenesis() {
  ShowBook(1);
}

void DrawTheNewPage() {
  DrawPagerFrame();
  DrawPage();
  PresentScreen();
}

double GoToEnd() {
  ShowGenesis();
  console.Keys("rev 22:21<Enter>");
  GoToReference();
  DrawTheNewPage();
  const double ms = Milliseconds(Clock::now() - console.enterAt);
  if (CurrentBook != 66 || PageTop == nullptr || PageTop->text.rfind("REV 22:21 ", 0) != 0)
    Fail("G did not reach Revelation 22:21");
  return ms;
}

// The main loop's load of a book chosen in the picker, and the pager's first page.
double PickRevelation() {
  ShowGenesis();
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ClearWindow();
  console.Keys("<End><Enter>");
  const int chosen = BookPicker(CurrentBook);
  ChooseBook(chosen);
  ClearWindow();
  FreeDocument();
  LoadDocument();
  PageStart = ListHead->next;
  DrawTheNewPage();
  const double ms = Milliseconds(Clock::now() - console.enterAt);
  if (CurrentBook != 66 || PageTop == nullptr || PageTop->text.rfind("REV 1:1 ", 0) != 0)
    Fail("the book picker did not load Revelation");
  return ms;
}

// Runs a command in `dir` with its standard output a pipe that is read to its end;
// returns the wall time from fork to exit and leaves the output in `out`.
std::chrono::nanoseconds RunIntoPipe(const std::vector<std::string>& argv, const std::string& dir,
                                     std::string& out) {
  int fds[2];
  if (pipe(fds) != 0) Fail("pipe failed");
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  out.clear();
  char buffer[4096];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const auto took = Clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(argv[0] + " failed");
  return took;
}

// C on the verse on the top row of its book, from the key to the notes drawn.
double NotesOf(const BibleRef& verse) {
  ShowBook(verse.book, verse);
  const auto start = Clock::now();
  ShowNotesOfTopRow();
  DrawTheNewPage();
  const double ms = Milliseconds(Clock::now() - start);
  if (DocTitle != "Notes on " + DisplayReference(verse)) Fail("C did not show the notes");
  return ms;
}

// G from a verse to a verse of another book, from the Enter to the page drawn.
double GoToOtherBook(const BibleRef& from, const char* keys, int book) {
  ShowBook(from.book, from);
  console.Keys(keys);
  GoToReference();
  DrawTheNewPage();
  const double ms = Milliseconds(Clock::now() - console.enterAt);
  if (CurrentBook != book) Fail("G did not reach the other book");
  return ms;
}

}  // namespace

void RunNotesJob(const BenchPaths& paths) {
  const std::string dir = MakeWorkDir(paths, "notes");
  StartProgramIn(dir);
  UseBackend(&console);
  NormalColor = 11;
  const struct {
    const char* name;
    BibleRef verse;
    const char* keys;  // G's answer: a verse of another book
    int book;
    const char* peer;
  } cases[] = {
      {"20 C on JOH 3:16, key to notes on screen",
       {43, 3, 16, 0},
       "rom 5:8<Enter>",
       45,
       "G-to-ROM-5:8"},
      {"20 C on PSA 119:105 (the largest notes), key to notes",
       {19, 119, 105, 0},
       "isa 55:11<Enter>",
       23,
       "G-to-ISA-55:11"},
  };
  for (const auto& c : cases) {
    std::vector<double> ours, peer;
    for (int i = 0; i < 41; ++i) {
      ours.push_back(NotesOf(c.verse));
      peer.push_back(GoToOtherBook(c.verse, c.keys, c.book));
    }
    Report(c.name, Median(ours), c.peer, Median(peer), "ms", 2.0);
  }
  FreeDocument();
  RemoveWorkDir(dir);
}

void RunReferenceJobs(const BenchPaths& paths) {
  const std::string dir = MakeWorkDir(paths, "goto");
  StartProgramIn(dir);
  UseBackend(&console);
  NormalColor = 11;
  std::vector<double> ours, peer;
  for (int i = 0; i < 41; ++i) {
    ours.push_back(GoToEnd());
    peer.push_back(PickRevelation());
  }
  FreeDocument();
  Report("7 G from GEN 1:1 to REV 22:21, Enter to page", Median(ours), "picker-loads-REV",
         Median(peer), "ms", 1.2);

  ours.clear();
  peer.clear();
  std::string printed, peerPrinted;
  for (int i = 0; i < 61; ++i) {
    ours.push_back(Milliseconds(RunIntoPipe({paths.sorvel, "jn3:16"}, dir, printed)));
    peer.push_back(Milliseconds(RunIntoPipe({"bible", "-f", "jn3:16"}, dir, peerPrinted)));
  }
  if (printed.find("everlasting life.") == std::string::npos ||
      peerPrinted.find("everlasting life.") == std::string::npos)
    Fail("sorvel jn3:16 and bible -f jn3:16 did not both print John 3:16");
  Report("8 print jn3:16 into a pipe", Median(ours), "bible", Median(peer), "ms", 1.0);
  RemoveWorkDir(dir);
}
