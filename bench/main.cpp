// The benchmark runner behind `make bench`: sorvel_bench DATA_DIR SORVEL runs the
// jobs against their peers and prints one line per figure, after a line naming the
// machine the figures come from.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/jobs.h"

namespace {

std::string CpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line))
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown CPU";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sorvel_bench DATA_DIR SORVEL\n");
    return 2;
  }
  // Absolute, since the in-process jobs work inside their scratch directories.
  const BenchPaths paths{std::filesystem::absolute(argv[1]).string(),
                         std::filesystem::absolute(argv[2]).string()};
  std::printf("# machine: %ld cores (nproc), %s; medians of repeated runs, side by side\n",
              sysconf(_SC_NPROCESSORS_ONLN), CpuModel().c_str());
  std::fflush(stdout);
  const BookFacts facts = ReadBookFacts(paths.dataDir);
  RunGuideJobs(paths, facts);
  const PeakMemory memory = RunTerminalJobs(paths);
  RunIndexJob(paths);
  ReportPeakMemory(memory);
  RunReferenceJobs(paths);
  RunIndexBlockJob(paths);
  RunFindJobs(paths);
  RunTextJobs(paths);
  RunWordStudyJobs(paths);
  RunNotesJob(paths);
  return 0;
}
