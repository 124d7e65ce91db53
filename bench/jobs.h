// The benchmark jobs. Each runs Sorvel and its peer side by side, repeatedly, in the
// same run, and prints its report lines (medians).
#pragma once

#include "bench/bench_support.h"

// 1 and 2: compiling a whole-Bible guide and a guide of 100 scattered verses, in-process,
// against Debian's `bible` printing the same text.
void RunGuideJobs(const BenchPaths& paths, const BookFacts& facts);

// 5: the index jump from Genesis 1:1 to a topic whose first entry is in Revelation,
// in-process: time and bytes read, against the book picker loading that book.
void RunIndexJob(const BenchPaths& paths);

// 7 and 8: G in the pager from Genesis 1:1 to Revelation 22:21 against the book picker
// loading Revelation, in-process; `sorvel jn3:16` into a pipe against `bible -f jn3:16`.
void RunReferenceJobs(const BenchPaths& paths);

// 20: C on a verse to its notes on screen against G from it to a verse of another book,
// in-process.
void RunNotesJob(const BenchPaths& paths);

// 9: an index block of a million same-book entries over Psalms, in-process, against
// reading the index file once.
void RunIndexBlockJob(const BenchPaths& paths);

// 3, 4 and 6: the program in an 80x25 pty against `less` on the same book file: start to
// the first complete page and bytes per key for Down, PgDn and End are reported at once;
// the peak memory of the same sessions is returned, for ReportPeakMemory to print in
// its place after job 5.
struct PeakMemory {
  double sorvelKb, lessKb;
};
PeakMemory RunTerminalJobs(const BenchPaths& paths);
void ReportPeakMemory(const PeakMemory& m);

// 10, 11 and 12: the word search, F in the pager against Debian's `bible` and GNU grep, and
// `sorvel --find love --count` against `grep -c`.
void RunFindJobs(const BenchPaths& paths);

// 13 to 17: the command line over the text layer against Debian's `bible` and GNU grep:
// 66 references, a chapter, a count and a listing of a common word, and the memory of a
// count.
void RunTextJobs(const BenchPaths& paths);

// 18 and 19: the word study, `--find G25 --count` against `--find love --count`, and L,
// Right, Right, Enter to the lexicon entry on screen against G to a verse, in-process.
void RunWordStudyJobs(const BenchPaths& paths);

// The program's global state set up as start-up leaves it, on a headless console, in
// `dir` (which becomes the current directory).
void StartProgramIn(const std::string& dir);
