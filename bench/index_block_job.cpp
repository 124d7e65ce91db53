// Job 9: an index block of a million entries. Reading Psalms from its first line, Enter
// on a topic whose block lists a million Psalms references that name no verse of the
// book and, last, Psalms 150:6: every entry is a same-book search over the whole rest of
// the book. The yardstick is reading the index file once, line by line, through the file
// services, which the search itself must do up to the block's end anyway.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/jobs.h"
#include "console/console.h"
#include "console/file_services.h"
#include "navigation/index_search.h"
#include "reader/document.h"
#include "shell/globals.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kTopic[] = "Zz million entries";
constexpr int kPsalms = 19;
constexpr int kEntries = 1000000;

// The block goes at the end of the index, so the header search reads all of it first.
void AddBlock(const std::string& dir) {
  const std::string path = dir + "/sorvel.idx";
  std::string index = ReadFile(path);
  index += std::string("\r\nindex=") + kTopic + "\r\n";
  for (int i = 0; i < kEntries; ++i) {
    // Chapters past the book's 150, with verse numbers of one to three digits.
    index += "19: " + std::to_string(151 + i % 850) + ": " + std::to_string(1 + i % 176) + "\r\n";
  }
  index += "19: 150: 6\r\n\r\n";
  WriteWholeFile(path, index);
}

// Reads the file once through, line by line through the file services, as the search
// reads the index.
void ReadTextFileOnce(const std::string& name) {
  TextFile f;
  OpenRead(f, name);
  while (!AtEnd(f)) ReadLine(f, 255);
  Close(f);
}

}  // namespace

void RunIndexBlockJob(const BenchPaths& paths) {
  const std::string dir = MakeWorkDir(paths, "indexblock");
  AddBlock(dir);
  StartProgramIn(dir);
  IndexTermTable[1] = kTopic;

  std::vector<double> ourMs, peerMs;
  long long examined = 0;
  for (int i = 0; i < 7; ++i) {
    FreeDocument();
    ChooseBook(kPsalms);
    LoadDocument();
    PageStart = PageTop = ListHead->next;
    SetWindow(1, 1, kScreenCols, kScreenRows);
    SelectedTerm = 1;
    auto start = Clock::now();
    IndexSearch();
    ourMs.push_back(Milliseconds(Clock::now() - start));
    examined = LinesExaminedByIndexSearch();
    if (CurrentBook != kPsalms || PageTop == nullptr || PageTop->text.rfind("PSA 150:6", 0) != 0) {
      std::fprintf(stderr, "run_benchmarks: the million-entry block did not reach Psalms 150:6\n");
      std::exit(1);
    }

    start = Clock::now();
    ReadTextFileOnce("sorvel.idx");
    peerMs.push_back(Milliseconds(Clock::now() - start));
  }
  long long bookLines = 0;
  for (LineNode* node = ListHead->next; node != nullptr; node = node->next) ++bookLines;
  FreeDocument();
  std::printf("# job 9 examined %lld lines of Psalms' %lld (%.1f each)\n", examined, bookLines,
              static_cast<double>(examined) / static_cast<double>(bookLines));
  Report("9 index block of a million entries over Psalms, time", Median(ourMs), "read-index-once",
         Median(peerMs), "ms", 2.0);
  RemoveWorkDir(dir);
}
