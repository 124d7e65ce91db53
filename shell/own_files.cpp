// Which host files are the program's own. A name the user types may reach one of them
// in many ways: another case (the file services match names without regard to case),
// "sub/../sorvel.cfg", an absolute path, a symbolic link or a hard link. Two tests
// catch them all: the name's directory, once resolved, is the working directory (or the
// book directory) and its last part is one of the own names; or the file it names
// exists and is, by device and inode, one of the own files found in those two
// directories.
#include "shell/own_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/dos_names.h"
#include "console/file_services.h"
#include "shell/globals.h"
#include "text/translation.h"

namespace {

constexpr std::string_view kOwnNames[] = {
    "sorvel.cfg", "sorvel.sgl", "sorvel.bkl",   "sorvel.idl", "sorvel.idx",
    "sorvel.doc", "I_READ.DOC", "sorv_s_h.txt", "sorvel.lck", "sorvel.wdx",
};
// Whole-file targets are written beside the target under names that begin so.
constexpr std::string_view kTargetScratch = "~out~";
// The scratch names of the rewrites (configuration, list, source, journal, compiled
// guide), and the two names under which earlier versions wrote a search's results and
// a kept search to the disk.
constexpr std::string_view kScratchNames[] = {
    "~tmp~", "~sgl~.tmp", "~src~.tmp", "~jnl~.tmp", "~csg~.tmp", "~found~.txt", "~found~.sgf",
};

// The resolved absolute path of an existing directory, or empty.
std::string RealDirectory(const std::string& path) {
  char* real = realpath(path.empty() ? "." : path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string result = real;
  free(real);
  return result;
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view tail) {
  return name.size() >= tail.size() &&
         SameNameIgnoringCase(name.substr(name.size() - tail.size()), tail);
}

// n.sgl or n.csg: digits, then one of the two extensions.
bool IsGuideFileName(std::string_view name) {
  if (!EndsWithIgnoringCase(name, ".sgl") && !EndsWithIgnoringCase(name, ".csg")) return false;
  const std::string_view digits = name.substr(0, name.size() - 4);
  if (digits.empty()) return false;
  for (const char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

// A name of the working directory that is one of the program's: the fixed names, the
// guide files, and the scratch files and journal, whose names all begin with a tilde
// (a character no DOS user puts at the start of a file of their own).
bool IsOwnNameInWorkingDirectory(std::string_view name) {
  for (const std::string_view own : kOwnNames)
    if (SameNameIgnoringCase(name, own)) return true;
  return IsGuideFileName(name) || (!name.empty() && name[0] == '~');
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether some file of host directory dir, taken by ownName (or every file when ownName
// is null), is the file target.
bool DirectoryHolds(const std::string& dir, const struct stat& target,
                    bool (*ownName)(std::string_view)) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (const dirent* e = readdir(d)) {
    const std::string_view entry = e->d_name;
    if (entry == "." || entry == ".." || (ownName != nullptr && !ownName(entry))) continue;
    struct stat st;
    if (stat((dir + "/" + std::string(entry)).c_str(), &st) == 0 && SameFile(st, target)) {
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

}  // namespace

bool IsOwnFile(std::string_view name) {
  const std::string path = HostPath(name);
  if (path.empty()) return false;
  const size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string here = RealDirectory("");
  const std::string dir = RealDirectory(parent);
  // Every file in a translation's book directory is a book (or belongs beside them).
  std::vector<std::string> books;
  for (const Translation& t : kTranslations) books.push_back(RealDirectory(HostPath(t.directory)));

  if (base.rfind(kTargetScratch, 0) == 0) return true;
  if (!dir.empty() && dir == here && IsOwnNameInWorkingDirectory(base)) return true;
  for (const std::string& b : books)
    if (!dir.empty() && dir == b && base != "." && base != "..") return true;

  struct stat target;
  if (stat(path.c_str(), &target) != 0) return false;
  if (S_ISDIR(target.st_mode)) return false;
  const std::string document = HostPath(DocPath);
  struct stat st;
  if (!document.empty() && stat(document.c_str(), &st) == 0 && SameFile(st, target)) return true;
  if (DirectoryHolds(here, target, IsOwnNameInWorkingDirectory)) return true;
  for (const std::string& b : books)
    if (!b.empty() && DirectoryHolds(b, target, nullptr)) return true;
  return false;
}

bool WritesIntoWorkingDirectory(std::string_view name) {
  std::string path = HostPath(name);
  if (path.empty()) return false;
  if (char* real = realpath(path.c_str(), nullptr)) {
    path = real;
    free(real);
  }
  const size_t slash = path.find_last_of('/');
  const std::string dir =
      RealDirectory(slash == std::string::npos ? "" : path.substr(0, slash + 1));
  return !dir.empty() && dir == RealDirectory("");
}

bool IsScratchName(std::string_view name) {
  for (const std::string_view scratch : kScratchNames)
    if (SameNameIgnoringCase(name, scratch)) return true;
  // mkostemp's six characters after the prefix.
  return name.size() == kTargetScratch.size() + 6 && name.rfind(kTargetScratch, 0) == 0;
}
