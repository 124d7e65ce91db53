// Job 5: the index jump across the Bible. From Genesis 1:1, Enter on a topic whose first
// entry lies in Revelation: IndexSearch finds the topic's block in sorvel.idx, loads
// Revelation and finds the verse. The built index has no such topic, so the benchmark's
// copy of sorvel.idx gets one, "Armageddon" (Revelation 16:16, its only mention), at its
// alphabetical place among the blocks. Bytes read are the process's rchar (every read(2)
// it made) around the call; the yardstick is the book picker's load of Revelation from
// Genesis, the main loop's free and load, since both build the same document.
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

constexpr char kTopic[] = "Armageddon";
constexpr char kBlock[] = "index=Armageddon\r\n66: 16: 16\r\n\r\n";

// The block goes before the first header that sorts after the topic.
void AddTopic(const std::string& dir) {
  const std::string path = dir + "/sorvel.idx";
  std::string index = ReadFile(path);
  size_t at = index.size();
  for (size_t h = 0; (h = index.find("index=", h)) != std::string::npos; h += 6) {
    if (h != 0 && index[h - 1] != '\n') continue;
    const size_t end = index.find_first_of("\r\n", h);
    if (index.substr(h + 6, end - h - 6) > kTopic) {
      at = h;
      break;
    }
  }
  index.insert(at, kBlock);
  WriteWholeFile(path, index);
}

// Bytes this process has read through read(2) and its kin so far.
long ReadBytesSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// Genesis loaded and its first line on top, as after start-up on book 1.
void OpenGenesis() {
  FreeDocument();
  ChooseBook(1);
  LoadDocument();
  PageStart = PageTop = ListHead->next;
  SetWindow(1, 1, kScreenCols, kScreenRows);
}

// What the main loop does with Revelation chosen in the book picker.
void PickerLoadsRevelation() {
  ChooseBook(66);
  ClearWindow();
  FreeDocument();
  LoadDocument();
  PageStart = ListHead->next;
}

}  // namespace

void RunIndexJob(const BenchPaths& paths) {
  const std::string dir = MakeWorkDir(paths, "index");
  AddTopic(dir);
  StartProgramIn(dir);
  // The picker's highlight on the topic (the term list is full, so it takes the place
  // of the first term in this copy).
  IndexTermTable[1] = kTopic;

  // What reading /proc/self/io costs by itself, taken off every figure.
  const long probe0 = ReadBytesSoFar();
  const long probe = ReadBytesSoFar() - probe0;
  if (probe0 < 0) {
    std::fprintf(stderr, "run_benchmarks: /proc/self/io is not readable\n");
    std::exit(1);
  }

  std::vector<double> ourMs, peerMs, ourBytes, peerBytes;
  for (int i = 0; i < 21; ++i) {
    OpenGenesis();
    SelectedTerm = 1;
    long before = ReadBytesSoFar();
    auto start = Clock::now();
    IndexSearch();
    ourMs.push_back(Milliseconds(Clock::now() - start));
    ourBytes.push_back(static_cast<double>(ReadBytesSoFar() - before - probe));
    if (CurrentBook != 66 || PageTop == nullptr || PageTop->text.rfind("REV 16:16", 0) != 0) {
      std::fprintf(stderr, "run_benchmarks: the index jump did not reach Revelation 16:16\n");
      std::exit(1);
    }

    OpenGenesis();
    before = ReadBytesSoFar();
    start = Clock::now();
    PickerLoadsRevelation();
    peerMs.push_back(Milliseconds(Clock::now() - start));
    peerBytes.push_back(static_cast<double>(ReadBytesSoFar() - before - probe));
  }
  FreeDocument();
  Report("5 index jump GEN 1:1 to REV 16:16, time", Median(ourMs), "picker-loads-REV",
         Median(peerMs), "ms", 1.5);
  Report("5 index jump GEN 1:1 to REV 16:16, bytes read", Median(ourBytes) / 1024,
         "picker-loads-REV", Median(peerBytes) / 1024, "KiB", 1.5);
  RemoveWorkDir(dir);
}
