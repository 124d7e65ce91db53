// DOS names on a Linux file system. The program and its data speak DOS: names in any
// case, backslashes between the parts, device names such as PRN. Here a name becomes
// either a device or a host path:
//
// - Backslash and slash both separate parts; a name that begins with one is absolute, so
//   a Linux user may type /home/me/notes.txt. Every other name is relative to the
//   working directory.
// - Each part is looked up in the directory reached so far: the exact spelling first,
//   else the case-insensitive match that sorts first (a directory may hold both a.txt
//   and A.TXT; taking the first in byte order keeps the choice the same on every run).
//   Because the callers upper-case what the user typed, /HOME/ME/X.TXT still finds
//   /home/me. A part that does not exist keeps the case it was given, and so do all
//   parts after it: that is how a new file gets its name.
// - A drive prefix such as "A:" has no meaning here and gives error 15 (invalid drive);
//   a name with a NUL byte in it gives error 3.
// - The device names PRN, LPT1-3, COM1-4, AUX, CON and NUL are recognised in any case,
//   alone or with an extension ("NUL.TXT", as DOS allowed) or a trailing colon ("PRN:").
//   Only the bare name counts; "out\PRN" is an ordinary file in the directory out.
#include "console/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "console/file_errors.h"

namespace {

struct DeviceName {
  const char* name;
  DeviceKind kind;
  int port;
};

constexpr DeviceName kDevices[] = {
    {"NUL", DeviceKind::kNul, 0},      {"CON", DeviceKind::kCon, 0},
    {"PRN", DeviceKind::kPrinter, 0},  {"LPT1", DeviceKind::kPrinter, 1},
    {"LPT2", DeviceKind::kPrinter, 2}, {"LPT3", DeviceKind::kPrinter, 3},
    {"AUX", DeviceKind::kSerial, 1},   {"COM1", DeviceKind::kSerial, 1},
    {"COM2", DeviceKind::kSerial, 2},  {"COM3", DeviceKind::kSerial, 3},
    {"COM4", DeviceKind::kSerial, 4},
};

char Fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

const DeviceName* FindDevice(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  for (const DeviceName& d : kDevices)
    if (SameNameIgnoringCase(base, d.name)) return &d;
  return nullptr;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The spelling of part inside directory dir, or part itself when nothing matches.
std::string MatchPart(const std::string& dir, const std::string& part, bool& found) {
  const std::string joined = dir.empty() ? part : (dir == "/" ? "/" + part : dir + "/" + part);
  if (Exists(joined)) {
    found = true;
    return part;
  }
  found = false;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return part;
  std::string best;
  while (const dirent* e = readdir(d)) {
    const std::string_view entry = e->d_name;
    if (SameNameIgnoringCase(entry, part) && (!found || entry < best)) {
      best = entry;
      found = true;
    }
  }
  closedir(d);
  return found ? best : part;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

ResolvedName ResolveDosName(std::string_view name) {
  ResolvedName r;
  if (name.empty()) {
    r.error = ioerr::kFileNotFound;
    return r;
  }
  // The system would take a name with a NUL in it only up to the NUL: another file
  // than the one the name spells, which could slip past the check that keeps an export
  // off its own document. No DOS name holds one.
  if (name.find('\0') != std::string_view::npos) {
    r.error = ioerr::kPathNotFound;
    return r;
  }
  if (name.size() >= 2 && name[1] == ':' && Fold(name[0]) >= 'A' && Fold(name[0]) <= 'Z') {
    r.error = ioerr::kInvalidDrive;
    return r;
  }
  if (const DeviceName* d = FindDevice(name)) {
    r.device = d->kind;
    r.port = d->port;
    return r;
  }
  // The directory reached so far: "" for the working directory, "/" for the root.
  std::string dir = IsSeparator(name[0]) ? "/" : "";
  bool resolving = true;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::string part(name.substr(start, end - start));
    start = end + 1;
    if (part.empty()) continue;
    std::string spelled = part;
    if (resolving && part != "." && part != "..") {
      bool found = false;
      spelled = MatchPart(dir, part, found);
      resolving = found;
    }
    if (dir.empty())
      dir = spelled;
    else if (dir == "/")
      dir += spelled;
    else
      dir += "/" + spelled;
  }
  r.path = dir.empty() ? "." : dir;
  return r;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // Classic backtracking match: remember the last '*' and how much of the name it took.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  // A '*' in the pattern is always the wildcard, also where the name holds a '*' itself
  // (a Linux name may).
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
