// Text files and whole-file operations with DOS habits, over POSIX calls.
//
// Reading goes through our own buffer, filled by read(2) in blocks of 64 KiB. A CR ends
// a line and an LF right after it belongs to that line end; a lone LF ends a line too,
// so files made with a Linux editor read as they look. A Ctrl-Z (26) anywhere ends the
// file, as it did for DOS text files. Reads never go past the line end: the next read
// carries on in the same line until SkipLine steps over its end.
//
// Writing is buffered as well and ends lines with CR LF. CloseDurably and ReplaceFile
// are how a file that matters (the configuration, the guide list) is rewritten: the
// scratch copy reaches the disk before it is renamed over the old file in one step, and
// the directory entry is flushed afterwards, so a crash leaves either the old or the new
// content.
//
// Devices: NUL swallows what is written; CON writes on the screen; both read as an
// empty file, and so do the printer and serial devices (there is nothing to read from a
// printer, and the program never reads a serial line).
//
// A failure that the caller does not test for ends the run with IoErrorStop. The error
// numbers are DOS's (see ErrnoToDos). A test can make the nth file operation fail with
// InjectFileFault; the operations that count are named at CountOperation.
#include "console/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/devices.h"
#include "console/dosnames.h"

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr uint8_t kCtrlZ = 26;
constexpr size_t kAppendScan = 128;  // how far back OpenAppend looks for a Ctrl-Z

enum class Direction { kRead, kWrite };

}  // namespace

struct TextFileImpl {
  std::string name;  // the DOS name as given, for messages
  DeviceKind device = DeviceKind::kNone;
  Direction direction = Direction::kRead;
  int fd = -1;
  pid_t child = -1;  // the print spooler behind a printer device
  std::string buffer;
  size_t pos = 0;         // next unread character in buffer
  bool drained = false;   // read(2) has reported the end
  bool sawCtrlZ = false;  // a Ctrl-Z ended the file
};

namespace {

// Fault injection: the operation numbered faultAt (counted from the last
// InjectFileFault) fails with faultCode.
int operations = 0;
int faultAt = 0;
int faultCode = 0;

// Every call that would go to the system on behalf of the program counts as one
// operation: an open, create or append; each block read; each flush of written data
// (a Write to CON flushes at once); each close; erase, rename and replace; FileExists;
// FindFirst. FindNext, IsOpen, HostPath and the reads served from the buffer do not.
// Returns the DOS error number to fail with, or 0.
int CountOperation() {
  ++operations;
  if (faultAt != 0 && operations == faultAt) {
    faultAt = 0;
    return faultCode;
  }
  return 0;
}

// Whether a directory above host path exists; decides between 2 and 3 for ENOENT.
bool ParentExists(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

enum class Action { kOpen, kRead, kWrite, kRename };

// The DOS error number for a system error.
int ErrnoToDos(int err, Action action, const std::string& path = {}) {
  switch (err) {
    case ENOENT:
      return ParentExists(path) ? ioerr::kFileNotFound : ioerr::kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ioerr::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return ioerr::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
    case EBUSY:
    case ENOTEMPTY:
      return ioerr::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ioerr::kDiskWriteError;
    case ENXIO:
    case ENODEV:
      return ioerr::kDriveNotReady;
    case ENOMEM:
      return ioerr::kOutOfMemory;
    case EPIPE:
      return ioerr::kDeviceWriteFault;
    case EIO:
      return action == Action::kRead ? ioerr::kDiskReadError : ioerr::kDiskWriteError;
    default:
      if (action == Action::kRead) return ioerr::kDiskReadError;
      if (action == Action::kWrite) return ioerr::kDiskWriteError;
      return ioerr::kAccessDenied;
  }
}

// The reason given for an injected fault or for a failure with no errno behind it.
const char* DosReason(int code) {
  switch (code) {
    case ioerr::kFileNotFound:
      return "File not found";
    case ioerr::kPathNotFound:
      return "Path not found";
    case ioerr::kTooManyOpenFiles:
      return "Too many open files";
    case ioerr::kAccessDenied:
      return "Access denied";
    case ioerr::kInvalidDrive:
      return "Invalid drive (drive letters are not used here)";
    case ioerr::kDiskReadError:
      return "Disk read error";
    case ioerr::kDiskWriteError:
      return "Disk write error";
    case ioerr::kFileNotOpen:
      return "File not open";
    case ioerr::kFileNotOpenForInput:
      return "File not open for input";
    case ioerr::kFileNotOpenForOutput:
      return "File not open for output";
    case ioerr::kDriveNotReady:
      return "Device not ready";
    case ioerr::kDeviceWriteFault:
      return "Device write fault";
    case ioerr::kOutOfMemory:
      return "Out of memory";
    default:
      return "I/O error";
  }
}

[[noreturn]] void EndRun(int code, const std::string& detail) {
  WriteText("Runtime error " + std::to_string(code));
  NewLine();
  WriteText("sorvel: " + detail);
  NewLine();
  throw ProgramEnd{code};
}

// The stop for a failed operation: "sorvel: cannot open NAME: reason".
[[noreturn]] void Fail(int code, const char* verb, std::string_view name, const char* reason) {
  std::string detail = "cannot ";
  detail += verb;
  if (!name.empty()) {
    detail += ' ';
    detail += name;
  }
  detail += ": ";
  detail += reason;
  EndRun(code, detail);
}

[[noreturn]] void FailErrno(int err, Action action, const char* verb, std::string_view name,
                            const std::string& path) {
  Fail(ErrnoToDos(err, action, path), verb, name, strerror(err));
}

[[noreturn]] void FailCode(int code, const char* verb, std::string_view name) {
  Fail(code, verb, name, DosReason(code));
}

// Releases what an open file holds without reporting anything: the way out of an error
// stop, and the second half of a failed Close. Written data still in the buffer is
// dropped. Returns the DOS error number of the release itself, or 0.
int Release(TextFileImpl& f) {
  int code = 0;
  if (f.device == DeviceKind::kPrinter) {
    if (f.fd >= 0) code = FinishPrinter(f.fd, f.child);
  } else if (f.fd >= 0 && close(f.fd) != 0 && f.direction == Direction::kWrite) {
    code = ErrnoToDos(errno, Action::kWrite);
  }
  f.fd = -1;
  f.child = -1;
  return code;
}

void CloseFile(TextFile& f) {
  if (f.impl) Release(*f.impl);
  f.impl.reset();
}

TextFileImpl& OpenFileOrStop(TextFile& f, Direction wanted) {
  if (!f.impl) FailCode(ioerr::kFileNotOpen, wanted == Direction::kRead ? "read" : "write", {});
  if (f.impl->direction != wanted)
    FailCode(
        wanted == Direction::kRead ? ioerr::kFileNotOpenForInput : ioerr::kFileNotOpenForOutput,
        wanted == Direction::kRead ? "read" : "write", f.impl->name);
  return *f.impl;
}

// Opens name for reading, writing (emptied) or appending. 0 and f open, or the DOS error
// number, the errno behind it (0 when none) and f closed.
enum class Mode { kRead, kCreate, kAppend };

// A file variable that is still open is let go first, as a fresh open in DOS would have
// re-used it; the program always closes before it re-opens, so nothing is lost.
int OpenAs(TextFile& f, std::string_view name, Mode mode, int& err) {
  err = 0;
  CloseFile(f);
  if (const int injected = CountOperation()) return injected;
  const ResolvedName r = ResolveDosName(name);
  if (r.error != 0) return r.error;
  auto impl = std::make_unique<TextFileImpl>();
  impl->name = std::string(name);
  impl->device = r.device;
  impl->direction = mode == Mode::kRead ? Direction::kRead : Direction::kWrite;
  if (r.device != DeviceKind::kNone) {
    if (mode == Mode::kRead) {
      impl->drained = true;
    } else if (r.device == DeviceKind::kPrinter) {
      if (const int code = StartPrinter(impl->fd, impl->child)) return code;
    } else if (r.device == DeviceKind::kSerial) {
      if (const int code = OpenSerialPort(r.port, impl->fd)) return code;
    }
    f.impl = std::move(impl);
    return 0;
  }
  const int flags = mode == Mode::kRead     ? O_RDONLY | O_NONBLOCK
                    : mode == Mode::kCreate ? O_WRONLY | O_CREAT | O_TRUNC
                                            : O_RDWR | O_CREAT;
  const int fd = open(r.path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    err = errno;
    return ErrnoToDos(err, Action::kOpen, r.path);
  }
  impl->fd = fd;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // open(2) lets a directory be opened for reading; to DOS it is not a file.
    err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    Release(*impl);
    return ErrnoToDos(err, Action::kOpen, r.path);
  }
  if (mode == Mode::kRead) {
    // O_NONBLOCK only kept a named pipe from hanging the open itself.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  } else if (mode == Mode::kAppend && S_ISREG(st.st_mode)) {
    // An editor's closing Ctrl-Z would hide what is appended behind it: cut it off, with
    // everything after it, when it is among the last bytes.
    const off_t size = st.st_size;
    const off_t from = size > static_cast<off_t>(kAppendScan) ? size - kAppendScan : 0;
    char tail[kAppendScan];
    const ssize_t got = pread(fd, tail, static_cast<size_t>(size - from), from);
    if (got < 0) {
      err = errno;
      Release(*impl);
      return ErrnoToDos(err, Action::kRead);
    }
    const void* z = memchr(tail, kCtrlZ, static_cast<size_t>(got));
    if (z != nullptr && ftruncate(fd, from + (static_cast<const char*>(z) - tail)) != 0) {
      err = errno;
      Release(*impl);
      return ErrnoToDos(err, Action::kWrite);
    }
    lseek(fd, 0, SEEK_END);
  }
  f.impl = std::move(impl);
  return 0;
}

// Writes out what Write has collected: 0, or the DOS error number and the errno behind
// it (0 for an injected fault). The buffer is empty afterwards either way.
int FlushCode(TextFileImpl& f, int& err) {
  err = 0;
  if (f.buffer.empty()) return 0;
  std::string data;
  data.swap(f.buffer);
  if (const int injected = CountOperation()) return injected;
  switch (f.device) {
    case DeviceKind::kNul:
      return 0;
    case DeviceKind::kCon:
      WriteText(data);
      return 0;
    default:
      break;
  }
  err = WriteAll(f.fd, data);
  if (err == 0) return 0;
  if (f.device != DeviceKind::kNone && err == EPIPE) return ioerr::kDeviceWriteFault;
  return ErrnoToDos(err, Action::kWrite);
}

[[noreturn]] void FailWith(int code, int err, const char* verb, std::string_view name) {
  if (err != 0) Fail(code, verb, name, strerror(err));
  FailCode(code, verb, name);
}

void OpenOrStop(TextFile& f, std::string_view name, Mode mode, const char* verb) {
  int err = 0;
  if (const int code = OpenAs(f, name, mode, err)) FailWith(code, err, verb, name);
}

void Flush(TextFileImpl& f) {
  int err = 0;
  if (const int code = FlushCode(f, err)) FailWith(code, err, "write", f.name);
}

// The next character without taking it, or -1 at the end of the file.
int Peek(TextFileImpl& f) {
  if (f.sawCtrlZ) return -1;
  if (f.pos == f.buffer.size()) {
    if (f.drained) return -1;
    if (const int injected = CountOperation()) FailCode(injected, "read", f.name);
    f.buffer.resize(kBlockSize);
    f.pos = 0;
    ssize_t got;
    do {
      got = read(f.fd, f.buffer.data(), kBlockSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      const int err = errno;
      f.buffer.clear();
      Fail(ErrnoToDos(err, Action::kRead), "read", f.name, strerror(err));
    }
    f.buffer.resize(static_cast<size_t>(got));
    if (got == 0) {
      f.drained = true;
      return -1;
    }
  }
  const uint8_t c = static_cast<uint8_t>(f.buffer[f.pos]);
  if (c == kCtrlZ) {
    f.sawCtrlZ = true;
    return -1;
  }
  return c;
}

bool IsLineEnd(int c) {
  return c == '\r' || c == '\n';
}

}  // namespace

TextFile::TextFile() = default;
TextFile::~TextFile() {
  CloseFile(*this);
}

void OpenRead(TextFile& f, std::string_view name) {
  OpenOrStop(f, name, Mode::kRead, "open");
}

void CreateText(TextFile& f, std::string_view name) {
  OpenOrStop(f, name, Mode::kCreate, "create");
}

int TryCreateText(TextFile& f, std::string_view name) {
  int err = 0;
  return OpenAs(f, name, Mode::kCreate, err);
}

void OpenAppend(TextFile& f, std::string_view name) {
  OpenOrStop(f, name, Mode::kAppend, "append to");
}

namespace {

// Flushes, syncs when asked, and closes: 0, or the DOS error number of the first
// failure and the errno behind it. The file is closed afterwards either way.
int CloseCode(TextFile& f, bool durably, int& err) {
  err = 0;
  if (!f.impl) return ioerr::kFileNotOpen;
  TextFileImpl& impl = *f.impl;
  int code = impl.direction == Direction::kWrite ? FlushCode(impl, err) : 0;
  if (code == 0) code = CountOperation();
  if (code == 0 && durably && impl.device == DeviceKind::kNone && fsync(impl.fd) != 0) {
    err = errno;
    code = ErrnoToDos(err, Action::kWrite);
  }
  const int released = Release(impl);
  f.impl.reset();
  return code != 0 ? code : released;
}

void CloseOrStop(TextFile& f, bool durably) {
  const std::string name = f.impl ? f.impl->name : std::string();
  int err = 0;
  if (const int code = CloseCode(f, durably, err)) FailWith(code, err, "close", name);
}

// Flushes the directory entry of host path to the disk: after a rename, the new name is
// not safe until its directory is.
int SyncDirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  // Some file systems cannot sync a directory and say so with EINVAL; nothing is lost.
  if (fsync(fd) != 0 && errno != EINVAL) err = errno;
  close(fd);
  return err;
}

// Resolves a name for a whole-file operation; stops on a device or an unusable name.
std::string PathOrStop(std::string_view name, const char* verb) {
  const ResolvedName r = ResolveDosName(name);
  if (r.error != 0) FailCode(r.error, verb, name);
  if (r.device != DeviceKind::kNone) FailCode(ioerr::kAccessDenied, verb, name);
  return r.path;
}

}  // namespace

void Close(TextFile& f) {
  CloseOrStop(f, false);
}

void CloseDurably(TextFile& f) {
  CloseOrStop(f, true);
}

int TryClose(TextFile& f) {
  int err = 0;
  return CloseCode(f, false, err);
}

bool IsOpen(const TextFile& f) {
  return f.impl != nullptr;
}

std::string ReadText(TextFile& f, int n) {
  TextFileImpl& impl = OpenFileOrStop(f, Direction::kRead);
  std::string text;
  while (static_cast<int>(text.size()) < n) {
    const int c = Peek(impl);
    if (c < 0 || IsLineEnd(c)) break;
    text += static_cast<char>(c);
    ++impl.pos;
  }
  return text;
}

// At a line end this gives 13 and leaves the line end in place, as ReadText does: a
// book list line too short for its separator then cannot swallow the line after it.
uint8_t ReadChar(TextFile& f) {
  TextFileImpl& impl = OpenFileOrStop(f, Direction::kRead);
  const int c = Peek(impl);
  if (c < 0) return kCtrlZ;
  if (IsLineEnd(c)) return '\r';
  ++impl.pos;
  return static_cast<uint8_t>(c);
}

void SkipLine(TextFile& f) {
  TextFileImpl& impl = OpenFileOrStop(f, Direction::kRead);
  for (;;) {
    const int c = Peek(impl);
    if (c < 0) return;
    ++impl.pos;
    if (c == '\n') return;
    if (c == '\r') {
      if (Peek(impl) == '\n') ++impl.pos;
      return;
    }
  }
}

bool AtEnd(TextFile& f) {
  return Peek(OpenFileOrStop(f, Direction::kRead)) < 0;
}

std::string ReadLine(TextFile& f, int n) {
  std::string text = ReadText(f, n);
  SkipLine(f);
  return text;
}

void Write(TextFile& f, std::string_view text) {
  TextFileImpl& impl = OpenFileOrStop(f, Direction::kWrite);
  impl.buffer += text;
  if (impl.device == DeviceKind::kCon || impl.buffer.size() >= kBlockSize) Flush(impl);
}

void WriteLine(TextFile& f, std::string_view text) {
  TextFileImpl& impl = OpenFileOrStop(f, Direction::kWrite);
  impl.buffer += text;
  impl.buffer += "\r\n";
  if (impl.device == DeviceKind::kCon || impl.buffer.size() >= kBlockSize) Flush(impl);
}

int TryWrite(TextFile& f, std::string_view text) {
  if (!f.impl) return ioerr::kFileNotOpen;
  TextFileImpl& impl = *f.impl;
  if (impl.direction != Direction::kWrite) return ioerr::kFileNotOpenForOutput;
  impl.buffer += text;
  if (impl.device != DeviceKind::kCon && impl.buffer.size() < kBlockSize) return 0;
  int err = 0;
  return FlushCode(impl, err);
}

int TryEraseFile(std::string_view name) {
  if (const int injected = CountOperation()) return injected;
  const ResolvedName r = ResolveDosName(name);
  if (r.error != 0) return r.error;
  if (r.device != DeviceKind::kNone) return ioerr::kAccessDenied;
  if (unlink(r.path.c_str()) != 0) return ErrnoToDos(errno, Action::kOpen, r.path);
  return 0;
}

void EraseFile(std::string_view name) {
  if (const int injected = CountOperation()) FailCode(injected, "erase", name);
  const std::string path = PathOrStop(name, "erase");
  if (unlink(path.c_str()) != 0) FailErrno(errno, Action::kOpen, "erase", name, path);
}

void RenameFile(std::string_view from, std::string_view to) {
  if (const int injected = CountOperation()) FailCode(injected, "rename", from);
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
  FailErrno(err, Action::kRename, "rename", from, sourceThere ? target : source);
}

void ReplaceFile(std::string_view scratch, std::string_view target) {
  if (const int injected = CountOperation()) FailCode(injected, "replace", target);
  const std::string source = PathOrStop(scratch, "replace");
  const std::string dest = PathOrStop(target, "replace");
  if (rename(source.c_str(), dest.c_str()) != 0)
    FailErrno(errno, Action::kRename, "replace", target, source);
  if (const int err = SyncDirectoryOf(dest))
    FailErrno(err, Action::kWrite, "replace", target, dest);
}

// A read-only file counts as present: the callers only read or erase what this reports,
// and a file that can be read is there for them. Devices are present.
bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  if (CountOperation() != 0) return false;
  const ResolvedName r = ResolveDosName(name);
  if (r.error != 0) return false;
  if (r.device != DeviceKind::kNone) return true;
  const int fd = open(r.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
  if (CountOperation() != 0) return false;
  if (pattern.find_first_of("\\/") != std::string_view::npos) return false;
  DIR* d = opendir(".");
  if (d == nullptr) return false;
  while (const dirent* e = readdir(d)) {
    const std::string_view entry = e->d_name;
    if (entry.empty() || entry[0] == '.' || !MatchesWildcard(pattern, entry)) continue;
    struct stat st;
    if (stat(e->d_name, &st) == 0 && S_ISREG(st.st_mode)) state.names.emplace_back(entry);
  }
  closedir(d);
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

// The second line is "sorvel: NAME: reason", or "sorvel: reason" without a name.
void IoErrorStop(int code, std::string_view name, std::string_view reason) {
  std::string detail;
  if (!name.empty()) {
    detail += name;
    detail += ": ";
  }
  detail += reason;
  EndRun(code, detail);
}

void InjectFileFault(int nth, int code) {
  operations = 0;
  faultAt = nth > 0 ? nth : 0;
  faultCode = code;
}

int FileOperations() {
  return operations;
}

void ResetFileServices() {
  operations = 0;
  faultAt = 0;
  faultCode = 0;
}
