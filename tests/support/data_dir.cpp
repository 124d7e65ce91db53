// The data-directory maker of the tests and benchmarks: the small data set in one place,
// with the book list taken from the data builder's own table, so that the fixture's
// books are the real data set's; and the benchmarks' copy of the built data directory.
#include "support/data_dir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "data/builder/books.h"

namespace fs = std::filesystem;

// Builds the directories the program is run in. WriteSmallDataSet generates a small set from
// DosLines and BookFile, while CopyDataSet copies a built one and adjusts it to open a given book.
// Both write through WriteFile and report failure by returning false, whereas ScratchDir throws
// when it cannot make its directory. A ScratchDir owns its directory through its path, and an
// empty path means that it owns nothing.
const char kSmallDataConfig[] =
    ";Sorvel configuration\r\nLast_File_Read = KJV 1\r\nLast_Study_Guide = 1\r\n"
    "Keep_Compiled_Study_Guides = YES\r\n";

std::string DosLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::string BookFile(std::string_view code, const std::vector<int>& versesPerChapter,
                     const std::vector<std::string>& longVerses) {
  std::vector<std::string> lines;
  for (size_t c = 0; c < versesPerChapter.size(); ++c) {
    for (int v = 1; v <= versesPerChapter[c]; ++v) {
      std::string ref = std::to_string(c + 1) + ":" + std::to_string(v);
      lines.push_back("\x1f" + std::string(code) + " " + ref + " Text of " + std::string(code) +
                      " " + ref + ".");
      // A continuation line must directly follow its verse, as it carries no reference of its own.
      // A verse listed twice gets two of them.
      for (const std::string& lv : longVerses) {
        if (lv == ref) lines.push_back(" continued text of " + std::string(code) + " " + ref);
      }
    }
  }
  return DosLines(lines);
}

bool WriteFile(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  // The error code is not looked at here: if the directory could not be made, opening the file
  // fails and the result is false.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteSmallDataSet(const fs::path& dir) {
  std::vector<std::string> books;
  for (int b = 1; b <= kBooks; ++b) books.push_back(BookListLine(b));
  std::vector<std::string> guide;
  for (int i = 1; i <= 40; ++i) guide.push_back(" Users guide line " + std::to_string(i));
  const std::pair<const char*, std::string> files[] = {
      {"sorvel.bkl", DosLines(books)},
      {"kjv/GEN.txt", BookFile("GEN", {31, 25, 24})},
      {"kjv/EXO.txt", BookFile("EXO", {22, 25})},
      {"kjv/REV.txt", BookFile("REV", {30})},
      {"sorvel.idl", DosLines({"Alpha", "Beta", "Gamma"})},
      {"sorvel.idx", DosLines({"index=Alpha", "1: 1: 3", "1: 2: 5", "2: 2: 10", "", "index=Beta",
                               "2: 1: 7", ""})},
      {"sorvel.cfg", kSmallDataConfig},
      {"sorvel.doc", DosLines(guide)},
      {"I_READ.DOC", ""},
  };
  // Stops at the first failure, leaving the files already written in place.
  for (const auto& [name, bytes] : files)
    if (!WriteFile(dir / name, bytes)) return false;
  return true;
}

namespace {

// The configuration with its "Last_File_Read" line (added when missing) naming the book.
std::string OpeningBook(const std::string& config, int book) {
  // getline takes off only the "\n", so the lines read keep their "\r". The replacement carries
  // its own to match, and the loop puts the "\n" back on both.
  const std::string wanted = "Last_File_Read = KJV " + std::to_string(book) + "\r";
  std::istringstream in(config);
  std::string out, line;
  bool found = false;
  while (std::getline(in, line)) {
    // rfind with position 0 matches only at the start of the line, so a comment line beginning
    // with ";" is left alone. The match is case-sensitive.
    if (line.rfind("Last_File_Read", 0) == 0) {
      line = wanted;
      found = true;
    }
    out += line + "\n";
  }
  if (!found) out += wanted + "\n";
  return out;
}

}  // namespace

bool CopyDataSet(const fs::path& built, const fs::path& dir, int book, std::string& error) {
  std::error_code ec;
  // Without an overwrite option, a file already present in the target makes the copy fail.
  fs::copy(built, dir, fs::copy_options::recursive, ec);
  if (ec) {
    error = "cannot copy " + built.string() + ": " + ec.message();
    return false;
  }
  // Removing a file that does not exist is no error, so a source without this marker works too.
  fs::remove(dir / ".built", ec);
  if (!WriteFile(dir / "I_READ.DOC", "") ||
      !WriteFile(dir / "sorvel.cfg", OpeningBook(ReadFile(dir / "sorvel.cfg"), book))) {
    error = "cannot write into " + dir.string();
    return false;
  }
  return true;
}

std::string MakeScratchDir(std::string_view tag) {
  std::string pattern =
      (fs::temp_directory_path() / ("sorvel-" + std::string(tag) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in the buffer it is given, so pattern must be writable and holds the
  // real name afterwards.
  return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

void RemoveScratchDir(const fs::path& dir) {
  // The error code overload reports failures without throwing a filesystem error, which matters
  // because the destructor and the noexcept move assignment come through here.
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

ScratchDir::ScratchDir(std::string_view tag) : path_(MakeScratchDir(tag)) {
  if (path_.empty()) throw std::runtime_error("cannot make a scratch directory");
}

ScratchDir::~ScratchDir() {
  if (!path_.empty()) RemoveScratchDir(path_);
}

ScratchDir& ScratchDir::operator=(ScratchDir&& other) noexcept {
  // Without this check, assigning an object to itself would delete its own directory.
  if (this != &other) {
    if (!path_.empty()) RemoveScratchDir(path_);
    path_ = std::move(other.path_);
    // A moved-from string has no guaranteed value. Clearing it keeps the other object's destructor
    // from removing the directory that now belongs here.
    other.path_.clear();
  }
  return *this;
}
