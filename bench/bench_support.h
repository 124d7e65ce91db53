// What every benchmark job shares: a scratch copy of the data directory to run in, the
// facts about the books that the jobs build their inputs from, running a peer command,
// medians, and the one report line per figure that scripts read.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "support/data_dir.h"
#include "support/pty_session.h"

struct BenchPaths {
  std::string dataDir;  // the built data directory (kjv/PSA.txt etc.)
  std::string sorvel;   // the sorvel program
};

// A fresh copy of the data directory under the system's temporary directory, set up as a
// returning reader has it: I_READ.DOC present (no first-run users' guide) and the
// configuration opening Psalms. Removed again by RemoveWorkDir.
std::string MakeWorkDir(const BenchPaths& paths, const std::string& tag);
void RemoveWorkDir(const std::string& dir);

// Chapters and their verse counts for each book, read from the book files: chapters[b]
// holds the verse count of each chapter of book b (1-based books, 0-based chapters).
struct BookFacts {
  std::string code[67];
  std::string bibleName[67];  // the name Debian's `bible` prints and accepts, e.g. "Ge"
  std::vector<int> chapters[67];
};
BookFacts ReadBookFacts(const std::string& dataDir);

// Runs a command with its standard output sent to a file (or /dev/null), and its standard
// input from a file when one is named, and returns its wall time from fork to its end.
// Exits the benchmark when the command fails.
std::chrono::nanoseconds RunPeer(const std::vector<std::string>& argv, const std::string& outFile,
                                 const std::string& inFile = {});

double Median(std::vector<double> values);
double Milliseconds(std::chrono::nanoseconds d);

// One report line: "JOB: sorvel VALUE UNIT, PEER VALUE UNIT, ratio R (target <= T)".
void Report(const std::string& job, double sorvel, const std::string& peer, double peerValue,
            const std::string& unit, double target);

// Writes the file, or exits the benchmark when it cannot.
void WriteWholeFile(const std::string& path, const std::string& bytes);

// A program (argv[0] looked up in PATH) to run in dir on an 80x25 pty, with an
// environment of only TERM, LANG, PATH and HOME, so that the user's LESS or LESSOPEN
// cannot change the peer.
PtyProgram InTerminal(const std::vector<std::string>& argv, const std::string& dir);
