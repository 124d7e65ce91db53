// The data directories that tests and benchmarks run the program in: a scratch
// directory of their own, the small data set written into it (the in-process scenarios,
// the pty tests and, through the sorvel_test_data command, the shell tests all start
// from the same one), or a copy of the built data directory for the benchmarks.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Text files as the program writes them: the lines joined by CR LF, with a final CR LF.
std::string DosLines(const std::vector<std::string>& lines);

// A book file in the program's format: for every chapter c (1-based) and verse v, a line
// of character 31, "CODE c:v" and a short text naming the verse ("Text of GEN 1:5.").
// Every verse listed in `long_verses` ("1:3") gets a second line with a blank marker.
std::string BookFile(std::string_view code, const std::vector<int>& versesPerChapter,
                     const std::vector<std::string>& longVerses = {});

// Writes the bytes to the file, making its directories; false when that fails.
bool WriteFile(const std::filesystem::path& path, std::string_view bytes);
// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The configuration of the small data set: it opens book 1, study guide 1, and keeps
// compiled guides.
extern const char kSmallDataConfig[];

// The small data set: the 66-book list of the real data set; GEN (chapters of 31, 25 and
// 24 verses), EXO (2 chapters of 22 and 25) and REV (1 chapter of 30) as BookFile makes
// them; index terms and blocks "Alpha" (GEN 1:3, GEN 2:5, EXO 2:10), "Beta" (EXO 1:7),
// "Gamma" (no block); kSmallDataConfig; a users' guide of 40 lines; I_READ.DOC, so the
// program starts as for a returning reader; no study guides. False when a file cannot be
// written.
bool WriteSmallDataSet(const std::filesystem::path& dir);

// A copy of the built data directory `built` in `dir`, set up as a returning reader has
// it: I_READ.DOC present (no first-run users' guide) and the configuration opening book
// `book`. False, with the reason in `error`, when the copy fails.
bool CopyDataSet(const std::filesystem::path& built, const std::filesystem::path& dir, int book,
                 std::string& error);

// A new empty directory "sorvel-TAG-XXXXXX" under the system's temporary directory; ""
// when it cannot be made.
std::string MakeScratchDir(std::string_view tag);
// Removes the directory and everything in it.
void RemoveScratchDir(const std::filesystem::path& dir);

// A scratch directory that is removed with everything in it when the object goes.
class ScratchDir {
 public:
  // Throws std::runtime_error when the directory cannot be made.
  explicit ScratchDir(std::string_view tag);
  ~ScratchDir();
  ScratchDir(ScratchDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  ScratchDir& operator=(ScratchDir&& other) noexcept;
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const {
    return std::filesystem::path(path_) / name;
  }

 private:
  std::string path_;
};
