// The whole-file operations on closed files, by DOS name: erase, rename, the one-step
// replace that rewrites the configuration and the guide list, FileExists, and the
// directory search; and the list of scratch files that a signal ending erases.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/dos_names.h"
#include "console/file_errors.h"
#include "console/file_services.h"

namespace {

// The scratch files under way, for the signal handler: fixed storage it may read
// without allocating. A rewrite has one scratch file at a time and a whole-file target
// one more, so a few slots are plenty.
constexpr int kScratchSlots = 8;
constexpr size_t kScratchPathMax = 1024;
char scratchPaths[kScratchSlots][kScratchPathMax];
volatile sig_atomic_t scratchInUse[kScratchSlots];

}  // namespace

int RememberScratch(const std::string& path) {
  if (path.size() >= kScratchPathMax) return -1;
  for (int i = 0; i < kScratchSlots; ++i) {
    if (scratchInUse[i]) continue;
    std::memcpy(scratchPaths[i], path.c_str(), path.size() + 1);
    scratchInUse[i] = 1;
    return i;
  }
  return -1;
}

void ForgetScratch(int slot) {
  if (slot >= 0 && slot < kScratchSlots) scratchInUse[slot] = 0;
}

void EraseScratchFilesAfterSignal() {
  for (int i = 0; i < kScratchSlots; ++i)
    if (scratchInUse[i]) unlink(scratchPaths[i]);
}

// Flushes the directory entry of host path to the disk: after a rename, the new name is
// not safe until its directory is, so a failure here is a failed write. It counts as a
// file operation of its own, which the fault injection reaches after the rename.
int SyncDirectoryOf(const std::string& path, int& err) {
  err = 0;
  if (const int injected = CountFileOperation()) return injected;
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  OnDisk(path, [&] {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      err = errno;
    } else {
      // Some file systems cannot sync a directory and say so with EINVAL; nothing is lost.
      if (fsync(fd) != 0 && errno != EINVAL) err = errno;
      close(fd);
    }
  });
  return err != 0 ? DosErrorFromErrno(err, FileAction::kWrite, path) : 0;
}

namespace {

// A link may lead the old file onto another file system, where the scratch copy cannot
// be renamed: it is copied into a second scratch file beside the old one, flushed, and
// that is renamed over it, so the old file is still replaced in one step. 0 or errno;
// on failure the old file is untouched and the second scratch file gone.
int MoveAcrossFileSystems(const std::string& source, const std::string& dest) {
  const size_t slash = dest.find_last_of('/');
  std::string copy = (slash == std::string::npos ? "" : dest.substr(0, slash + 1)) + "~out~XXXXXX";
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = mkostemp(copy.data(), O_CLOEXEC);
  if (out < 0) {
    const int err = errno;
    close(in);
    return err;
  }
  const int slot = RememberScratch(copy);
  int err = 0;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) err = errno;
      break;
    }
    for (ssize_t done = 0; done < got && err == 0;) {
      const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno != EINTR) err = errno;
      if (put > 0) done += put;
    }
    if (err != 0) break;
  }
  struct stat st;
  if (err == 0 && fstat(in, &st) == 0) fchmod(out, st.st_mode & 07777);
  if (err == 0 && fsync(out) != 0) err = errno;
  close(in);
  if (close(out) != 0 && err == 0) err = errno;
  if (err == 0 && rename(copy.c_str(), dest.c_str()) != 0) err = errno;
  if (err != 0)
    unlink(copy.c_str());
  else
    unlink(source.c_str());
  ForgetScratch(slot);
  return err;
}

// Resolves a name for a whole-file operation; stops on a device or an unusable name.
std::string PathOrStop(std::string_view name, const char* verb) {
  const ResolvedName r = ResolveDosName(name);
  if (r.error != 0) FailFileOperation(r.error, 0, verb, name);
  if (r.device != DeviceKind::kNone) FailFileOperation(ioerr::kAccessDenied, 0, verb, name);
  return r.path;
}

}  // namespace

int TryEraseFile(std::string_view name) {
  if (const int injected = CountFileOperation()) return injected;
  if (HeldText(name) != nullptr) {
    DropHeldText(name);
    return 0;
  }
  const ResolvedName r = ResolveDosName(name);
  if (r.error != 0) return r.error;
  if (r.device != DeviceKind::kNone) return ioerr::kAccessDenied;
  if (unlink(r.path.c_str()) != 0) return DosErrorFromErrno(errno, FileAction::kOpen, r.path);
  return 0;
}

void EraseFile(std::string_view name) {
  if (const int injected = CountFileOperation()) FailFileOperation(injected, 0, "erase", name);
  const std::string path = PathOrStop(name, "erase");
  if (unlink(path.c_str()) != 0) {
    const int err = errno;
    FailFileOperation(DosErrorFromErrno(err, FileAction::kOpen, path), err, "erase", name);
  }
}

void RenameFile(std::string_view from, std::string_view to) {
  if (const int injected = CountFileOperation()) FailFileOperation(injected, 0, "rename", from);
  const std::string source = PathOrStop(from, "rename");
  const std::string target = PathOrStop(to, "rename");
  // DOS refused to rename onto an existing name; RENAME_NOREPLACE makes the test and the
  // rename one step. File systems without it get the test, then the rename.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    struct stat st;
    if (lstat(target.c_str(), &st) == 0)
      err = EEXIST;
    else if (rename(source.c_str(), target.c_str()) == 0)
      return;
    else
      err = errno;
  }
  // ENOENT may come from either side: a missing source file, or a missing directory on
  // the target's side.
  struct stat st;
  const bool sourceThere = lstat(source.c_str(), &st) == 0;
  FailFileOperation(DosErrorFromErrno(err, FileAction::kRename, sourceThere ? target : source), err,
                    "rename", from);
}

void ReplaceFile(std::string_view scratch, std::string_view target) {
  if (const int injected = CountFileOperation()) FailFileOperation(injected, 0, "replace", target);
  const std::string source = PathOrStop(scratch, "replace");
  std::string dest = PathOrStop(target, "replace");
  struct stat st;
  if (stat(dest.c_str(), &st) == 0) {
    // The old file is replaced where it really is, so a link to it stays a link.
    if (char* real = realpath(dest.c_str(), nullptr)) {
      dest = real;
      free(real);
    }
    // DOS would not erase a read-only file, not even for an administrator: the rewrite
    // fails where that erase failed, and the old file stays.
    if ((st.st_mode & 0222) == 0 || access(dest.c_str(), W_OK) != 0)
      FailFileOperation(ioerr::kAccessDenied, EACCES, "replace", target);
    // What the user set on the old file carries over; the owner only where the system
    // allows it to be given away.
    chmod(source.c_str(), st.st_mode & 07777);
    if (lchown(source.c_str(), st.st_uid, st.st_gid) != 0) {
      // Not ours to give away: the file stays the rewriting user's.
    }
  }
  if (rename(source.c_str(), dest.c_str()) != 0) {
    int err = errno;
    if (err == EXDEV) err = MoveAcrossFileSystems(source, dest);
    if (err != 0)
      FailFileOperation(DosErrorFromErrno(err, FileAction::kRename, source), err, "replace",
                        target);
  }
  int err = 0;
  if (const int code = SyncDirectoryOf(dest, err)) FailFileOperation(code, err, "replace", target);
}

// A read-only file counts as present: the callers only read or erase what this reports,
// and a file that can be read is there for them. Devices are present.
bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  if (CountFileOperation() != 0) return false;
  if (HeldText(name) != nullptr) return true;
  const ResolvedName r = ResolveDosName(name);
  if (r.error != 0) return false;
  if (r.device != DeviceKind::kNone) return true;
  const int fd =
      OnDisk(name, [&] { return open(r.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
  if (fd < 0) return false;
  struct stat st;
  const bool isFile = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  close(fd);
  return isFile;
}

// The matches are the regular files of the working directory, symbolic links to them
// included, leaving out hidden files (names beginning with a point). They come sorted by
// name, so the order is the same on every run. A pattern with a directory part matches
// nothing: the program only ever searches its own directory.
bool FindFirst(std::string_view pattern, FindState& state, std::string& name) {
  state = FindState{};
  if (CountFileOperation() != 0) return false;
  if (pattern.find_first_of("\\/") != std::string_view::npos) return false;
  const bool listed = OnDisk(pattern, [&] {
    DIR* d = opendir(".");
    if (d == nullptr) return false;
    while (const dirent* e = readdir(d)) {
      const std::string_view entry = e->d_name;
      if (entry.empty() || entry[0] == '.' || !MatchesWildcard(pattern, entry)) continue;
      struct stat st;
      if (stat(e->d_name, &st) == 0 && S_ISREG(st.st_mode)) state.names.emplace_back(entry);
    }
    closedir(d);
    return true;
  });
  if (!listed) return false;
  std::sort(state.names.begin(), state.names.end());
  return FindNext(state, name);
}

bool FindNext(FindState& state, std::string& name) {
  if (state.next >= state.names.size()) return false;
  name = state.names[state.next++];
  return true;
}

std::string HostPath(std::string_view name) {
  const ResolvedName r = ResolveDosName(name);
  if (r.error != 0 || r.device != DeviceKind::kNone) return {};
  return r.path;
}

ScratchFile::~ScratchFile() {
  // The descriptor may still be open here (an error stop unwinding); erasing an open
  // file is fine on the host, and the descriptor is closed right after. A scratch text
  // in memory goes with its file variable, or as held when it was closed.
  if (created && !held) TryEraseFile(name);
  if (created && held) DropHeldText(name);
  ForgetScratch(slot);
}

void ScratchFile::Create() {
  // Whatever an earlier run left under the scratch name (killed before it could clean
  // up, or a named pipe someone put there, which would block the create for good) is
  // never taken for anything: it goes first, and a fresh file is made.
  const std::string path = HostPath(name);
  if (!path.empty()) unlink(path.c_str());
  CreateText(file, name);
  created = true;
  if (slot < 0 && !path.empty()) slot = RememberScratch(path);
}

void ScratchFile::CreateHeld() {
  ::CreateHeld(file, name);
  created = true;
  held = true;
}

void ScratchFile::Commit(std::string_view target) {
  if (held) {
    Close(file);
    HoldText(target, *HeldText(name));
    DropHeldText(name);
    created = false;
    return;
  }
  CloseDurably(file);
  ReplaceFile(name, target);
  created = false;
  ForgetScratch(slot);
  slot = -1;
}
