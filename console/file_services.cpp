// Text files with DOS habits, over POSIX calls: opening, reading, writing and closing.
//
// Reading goes through our own buffer, filled by read(2) in blocks of 64 KiB. A CR ends
// a line and an LF right after it belongs to that line end; a lone LF ends a line too,
// so files made with a Linux editor read as they look. A Ctrl-Z (26) anywhere ends the
// file, as it did for DOS text files. Reads never go past the line end: the next read
// carries on in the same line until SkipLine steps over its end.
//
// Writing is buffered as well and ends lines with CR LF. CloseDurably is the first half
// of rewriting a file that matters (the configuration, the guide list): the scratch copy
// reaches the disk before ReplaceFile renames it over the old file.
//
// A whole-file target (TryCreateWhole) is written to a scratch file beside it; closing
// flushes that to the disk and renames it over the target, and any other ending erases
// it, so the target is always either the old file or the complete new one.
//
// Devices: NUL swallows what is written; CON writes on the screen; both read as an
// empty file, and so do the printer and serial devices (there is nothing to read from a
// printer, and the program never reads a serial line).
//
// A failure that the caller does not test for ends the run with the I/O error stop
// (file_errors.cpp). Counted for the tests' fault injection: each open, create or append;
// each block read; each flush of written data (a Write to CON flushes at once); each
// close. The whole-file operations count one each, FileExists and FindFirst included;
// FindNext, IsOpen, HostPath and reads served from the buffer do not count.
#include "console/file_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/devices.h"
#include "console/dos_names.h"
#include "console/file_errors.h"

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr uint8_t kCtrlZ = 26;
constexpr size_t kAppendScan = 128;  // how far back OpenAppend looks for a Ctrl-Z
// The err of OpenAs for a file opened to be read that is no regular file; no errno.
constexpr int kNotRegularFile = -1;

enum class Direction { kRead, kWrite };

// The texts held in memory under names of their own (few: the results of a search).
struct HeldFile {
  std::string name;
  std::string text;
};
std::vector<HeldFile> heldFiles;

HeldFile* FindHeld(std::string_view name) {
  for (HeldFile& held : heldFiles)
    if (SameNameIgnoringCase(held.name, name)) return &held;
  return nullptr;
}

}  // namespace

void HoldText(std::string_view name, std::string text) {
  if (HeldFile* held = FindHeld(name)) {
    held->text = std::move(text);
    return;
  }
  heldFiles.push_back({std::string(name), std::move(text)});
}

const std::string* HeldText(std::string_view name) {
  const HeldFile* held = FindHeld(name);
  return held != nullptr ? &held->text : nullptr;
}

void DropHeldText(std::string_view name) {
  std::erase_if(heldFiles,
                [name](const HeldFile& held) { return SameNameIgnoringCase(held.name, name); });
}

void DropHeldTexts() {
  heldFiles.clear();
}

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
  // The first failure of writing to the file (0: none). It sticks: what follows a lost
  // block is never written after it, and closing reports it instead of putting a file
  // with a hole in it, or cut short, in its target's place.
  int writeError = 0;
  bool held = false;  // written into memory, held under the name when closed
  // A whole-file target: the scratch file written, the file it is to replace, and its
  // slot among the scratch files a signal ending erases.
  std::string scratchPath;
  std::string finalPath;
  int scratchSlot = -1;
};

namespace {

// Releases what an open file holds without reporting anything: the way out of an error
// stop, and the second half of a failed Close. Written data still in the buffer is
// dropped. Returns the DOS error number of the release itself, or 0.
int Release(TextFileImpl& f) {
  int code = 0;
  if (f.device == DeviceKind::kPrinter) {
    if (f.fd >= 0) code = FinishPrinter(f.fd, f.child);
  } else if (f.fd >= 0 && close(f.fd) != 0 && f.direction == Direction::kWrite) {
    code = DosErrorFromErrno(errno, FileAction::kWrite);
  }
  f.fd = -1;
  f.child = -1;
  if (!f.scratchPath.empty()) {
    unlink(f.scratchPath.c_str());
    ForgetScratch(f.scratchSlot);
    f.scratchPath.clear();
    f.scratchSlot = -1;
  }
  return code;
}

void CloseFile(TextFile& f) {
  if (f.impl) Release(*f.impl);
  f.impl.reset();
}

TextFileImpl& OpenFileOrStop(TextFile& f, Direction wanted) {
  if (!f.impl)
    FailFileOperation(ioerr::kFileNotOpen, 0, wanted == Direction::kRead ? "read" : "write", {});
  if (f.impl->direction != wanted)
    FailFileOperation(
        wanted == Direction::kRead ? ioerr::kFileNotOpenForInput : ioerr::kFileNotOpenForOutput, 0,
        wanted == Direction::kRead ? "read" : "write", f.impl->name);
  return *f.impl;
}

enum class Mode { kRead, kCreate, kAppend, kWhole, kHeld };

// The scratch file of a whole-file target at host path, which is not a device: 0 and
// impl's descriptor and paths set, or the DOS error number and errno.
int OpenWhole(TextFileImpl& impl, const std::string& path, int& err) {
  struct stat st;
  std::string final = path;
  const bool exists = stat(path.c_str(), &st) == 0;
  if (exists && S_ISCHR(st.st_mode)) {
    // A device of the host named by its path (/dev/lp0, a terminal) is written as it
    // is, like the DOS device names: there is nothing to replace.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      err = errno;
      return DosErrorFromErrno(err, FileAction::kOpen, path);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    impl.fd = fd;
    return 0;
  }
  if (exists) {
    // Creating onto a named pipe nobody reads would wait for good, and a directory, a
    // socket or a disk device cannot take the text: only a regular file is replaced.
    if (!S_ISREG(st.st_mode)) return ioerr::kAccessDenied;
    if ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) return ioerr::kAccessDenied;
    if (char* real = realpath(path.c_str(), nullptr)) {
      final = real;
      free(real);
    }
  }
  const size_t slash = final.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : final.substr(0, slash + 1);
  std::string scratch = dir + "~out~XXXXXX";
  const int fd = mkostemp(scratch.data(), O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return DosErrorFromErrno(err, FileAction::kOpen, final);
  }
  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only an administrator may give a file away; the new one is then the writer's.
    }
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  impl.fd = fd;
  impl.scratchPath = scratch;
  impl.finalPath = final;
  impl.scratchSlot = RememberScratch(scratch);
  return 0;
}

// Opens name for reading, writing (emptied) or appending. 0 and f open, or the DOS error
// number, the errno behind it (0 when none) and f closed. A file variable that is still
// open is let go first, as a fresh open in DOS re-used it; the program always closes
// before it re-opens, so nothing is lost.
int OpenAs(TextFile& f, std::string_view name, Mode mode, int& err) {
  err = 0;
  CloseFile(f);
  if (const int injected = CountFileOperation()) return injected;
  if (mode == Mode::kRead) {
    if (const HeldFile* held = FindHeld(name)) {
      auto impl = std::make_unique<TextFileImpl>();
      impl->name = std::string(name);
      impl->buffer = held->text;
      impl->drained = true;
      f.impl = std::move(impl);
      return 0;
    }
  }
  if (mode == Mode::kHeld) {
    auto impl = std::make_unique<TextFileImpl>();
    impl->name = std::string(name);
    impl->direction = Direction::kWrite;
    impl->held = true;
    f.impl = std::move(impl);
    return 0;
  }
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
  if (mode == Mode::kWhole) {
    if (const int code = OpenWhole(*impl, r.path, err)) return code;
    f.impl = std::move(impl);
    return 0;
  }
  // O_NONBLOCK keeps a named pipe from hanging the open itself: with nobody reading it,
  // opening it for writing fails at once instead of waiting for good.
  const int flags = mode == Mode::kRead     ? O_RDONLY | O_NONBLOCK
                    : mode == Mode::kCreate ? O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK
                                            : O_RDWR | O_CREAT | O_NONBLOCK;
  const int fd = OnDisk(name, [&] { return open(r.path.c_str(), flags | O_CLOEXEC, 0666); });
  if (fd < 0) {
    err = errno;
    return DosErrorFromErrno(err, FileAction::kOpen, r.path);
  }
  impl->fd = fd;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // open(2) lets a directory be opened for reading; to DOS it is not a file.
    err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    Release(*impl);
    return DosErrorFromErrno(err, FileAction::kOpen, r.path);
  }
  if (mode == Mode::kRead && !S_ISREG(st.st_mode)) {
    // A data file that is a character device or a pipe (a link to /dev/zero) might
    // never end, and reading past "the rest of a line" would then hang for good; the
    // DOS names of devices are handled above and never get here.
    err = kNotRegularFile;
    Release(*impl);
    return ioerr::kAccessDenied;
  }
  // O_NONBLOCK only kept a named pipe from hanging the open itself.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (mode == Mode::kAppend && S_ISREG(st.st_mode)) {
    // An editor's closing Ctrl-Z would hide what is appended behind it: cut it off, with
    // everything after it, when it is among the last bytes.
    const off_t size = st.st_size;
    const off_t from = size > static_cast<off_t>(kAppendScan) ? size - kAppendScan : 0;
    char tail[kAppendScan];
    const ssize_t got = pread(fd, tail, static_cast<size_t>(size - from), from);
    if (got < 0) {
      err = errno;
      Release(*impl);
      return DosErrorFromErrno(err, FileAction::kRead);
    }
    const void* z = memchr(tail, kCtrlZ, static_cast<size_t>(got));
    if (z != nullptr && ftruncate(fd, from + (static_cast<const char*>(z) - tail)) != 0) {
      err = errno;
      Release(*impl);
      return DosErrorFromErrno(err, FileAction::kWrite);
    }
    lseek(fd, 0, SEEK_END);
  }
  f.impl = std::move(impl);
  return 0;
}

// Writes out what Write has collected: 0, or the DOS error number and the errno behind
// it (0 for an injected fault). The buffer is empty afterwards either way. After a
// failure every later flush gives the same number and writes nothing.
int FlushCode(TextFileImpl& f, int& err) {
  err = 0;
  if (f.held) return 0;  // the whole text stays in the buffer until it is closed
  if (f.writeError != 0) {
    f.buffer.clear();
    return f.writeError;
  }
  if (f.buffer.empty()) return 0;
  std::string data;
  data.swap(f.buffer);
  if (const int injected = CountFileOperation()) return f.writeError = injected;
  switch (f.device) {
    case DeviceKind::kNul:
      return 0;
    case DeviceKind::kCon:
      WriteText(data);
      return 0;
    default:
      break;
  }
  err = OnDisk(f.name, [&] { return WriteAll(f.fd, data); });
  if (err == 0) return 0;
  if (f.device != DeviceKind::kNone && err == EPIPE) return f.writeError = ioerr::kDeviceWriteFault;
  return f.writeError = DosErrorFromErrno(err, FileAction::kWrite);
}

void OpenOrStop(TextFile& f, std::string_view name, Mode mode, const char* verb) {
  int err = 0;
  const int code = OpenAs(f, name, mode, err);
  if (code != 0 && err == kNotRegularFile)
    IoErrorStop(code, "",
                std::string("cannot ") + verb + " " + std::string(name) +
                    ": not a regular file (a device or a pipe)");
  if (code != 0) FailFileOperation(code, err, verb, name);
}

void Flush(TextFileImpl& f) {
  int err = 0;
  if (const int code = FlushCode(f, err)) FailFileOperation(code, err, "write", f.name);
}

// Reads the next block into the buffer; false at the end of the file. Kept out of Peek,
// which runs for every character read and must stay small enough to be inlined there.
[[gnu::noinline]] bool Refill(TextFileImpl& f) {
  if (f.drained) return false;
  if (const int injected = CountFileOperation()) FailFileOperation(injected, 0, "read", f.name);
  // A slow disk shows the screen as it stands (a loading message) instead of freezing.
  KeepScreenCurrent();
  f.buffer.resize(kBlockSize);
  f.pos = 0;
  const ssize_t got = OnDisk(f.name, [&] {
    ssize_t n;
    do {
      n = read(f.fd, f.buffer.data(), kBlockSize);
    } while (n < 0 && errno == EINTR);
    return n;
  });
  if (got < 0) {
    const int err = errno;
    f.buffer.clear();
    FailFileOperation(DosErrorFromErrno(err, FileAction::kRead), err, "read", f.name);
  }
  f.buffer.resize(static_cast<size_t>(got));
  if (got == 0) f.drained = true;
  return got > 0;
}

// The next character without taking it, or -1 at the end of the file.
int Peek(TextFileImpl& f) {
  if (f.sawCtrlZ) return -1;
  if (f.pos == f.buffer.size() && !Refill(f)) return -1;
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

int TryCreateWhole(TextFile& f, std::string_view name) {
  int err = 0;
  return OpenAs(f, name, Mode::kWhole, err);
}

int TryOpenRead(TextFile& f, std::string_view name) {
  int err = 0;
  return OpenAs(f, name, Mode::kRead, err);
}

void OpenAppend(TextFile& f, std::string_view name) {
  OpenOrStop(f, name, Mode::kAppend, "append to");
}

void CreateHeld(TextFile& f, std::string_view name) {
  OpenOrStop(f, name, Mode::kHeld, "create");
}

namespace {

// The second half of closing a whole-file target whose text is on the disk: the scratch
// file takes the target's name in one step (counted as one operation of its own), and
// the directory is synced (another). 0 or the DOS error number; on a failure before the
// rename the scratch file is left for Release to erase.
int CommitWhole(TextFileImpl& impl, int& err) {
  if (close(impl.fd) != 0) {
    impl.fd = -1;
    err = errno;
    return DosErrorFromErrno(err, FileAction::kWrite);
  }
  impl.fd = -1;
  if (const int injected = CountFileOperation()) return injected;
  if (rename(impl.scratchPath.c_str(), impl.finalPath.c_str()) != 0) {
    err = errno;
    return DosErrorFromErrno(err, FileAction::kRename, impl.finalPath);
  }
  impl.scratchPath.clear();
  ForgetScratch(impl.scratchSlot);
  impl.scratchSlot = -1;
  return SyncDirectoryOf(impl.finalPath, err);
}

// Flushes, syncs when asked, and closes: 0, or the DOS error number of the first
// failure and the errno behind it. The file is closed afterwards either way.
int CloseCode(TextFile& f, bool durably, int& err) {
  err = 0;
  if (!f.impl) return ioerr::kFileNotOpen;
  TextFileImpl& impl = *f.impl;
  int code = impl.direction == Direction::kWrite ? FlushCode(impl, err) : 0;
  if (code == 0) code = CountFileOperation();
  if (code == 0 && impl.held) HoldText(impl.name, std::move(impl.buffer));
  const bool whole = !impl.scratchPath.empty();
  if (code == 0 && (durably || whole) && impl.device == DeviceKind::kNone &&
      OnDisk(impl.name, [&] { return fsync(impl.fd); }) != 0) {
    err = errno;
    code = DosErrorFromErrno(err, FileAction::kWrite);
  }
  if (code == 0 && whole) code = CommitWhole(impl, err);
  const int released = Release(impl);
  f.impl.reset();
  return code != 0 ? code : released;
}

void CloseOrStop(TextFile& f, bool durably) {
  const std::string name = f.impl ? f.impl->name : std::string();
  int err = 0;
  if (const int code = CloseCode(f, durably, err)) FailFileOperation(code, err, "close", name);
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
    // Peek has the buffer filled and its next character ordinary: the run of them up to
    // the line end, a Ctrl-Z, the n-th character or the end of the buffer goes in one
    // piece: a step per character was most of the time a book took to load.
    const char* run = impl.buffer.data() + impl.pos;
    const size_t most =
        std::min(static_cast<size_t>(n) - text.size(), impl.buffer.size() - impl.pos);
    const char* end = run + most;
    for (const char stop : {'\n', '\r', static_cast<char>(kCtrlZ)})
      if (const void* hit = memchr(run, stop, static_cast<size_t>(end - run)))
        end = static_cast<const char*>(hit);
    const size_t len = static_cast<size_t>(end - run);
    text.append(run, len);
    impl.pos += len;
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

bool ReadRest(TextFile& f, std::string& bytes, size_t limit) {
  TextFileImpl& impl = OpenFileOrStop(f, Direction::kRead);
  size_t taken = 0;
  // Peek fills the buffer when it is used up and stops at a Ctrl-Z; each pass takes the
  // buffer's rest up to the next Ctrl-Z in one piece.
  while (Peek(impl) >= 0) {
    if (taken == limit) return false;
    const char* run = impl.buffer.data() + impl.pos;
    const size_t left = std::min(impl.buffer.size() - impl.pos, limit - taken);
    const void* stop = memchr(run, kCtrlZ, left);
    const size_t len =
        stop == nullptr ? left : static_cast<size_t>(static_cast<const char*>(stop) - run);
    bytes.append(run, len);
    impl.pos += len;
    taken += len;
  }
  return true;
}

bool ReadPiece(TextFile& f, uint64_t offset, size_t length, std::string& bytes) {
  TextFileImpl& impl = OpenFileOrStop(f, Direction::kRead);
  bytes.clear();
  if (impl.fd < 0) {
    // A held text is its buffer, whole; a device has no places to read from.
    if (impl.device != DeviceKind::kNone || offset > impl.buffer.size() ||
        length > impl.buffer.size() - offset)
      return false;
    bytes.assign(impl.buffer, static_cast<size_t>(offset), length);
    return true;
  }
  if (const int injected = CountFileOperation()) FailFileOperation(injected, 0, "read", impl.name);
  bytes.resize(length);
  size_t have = 0;
  while (have < length) {
    const ssize_t got = OnDisk(impl.name, [&] {
      ssize_t n;
      do {
        n = pread(impl.fd, bytes.data() + have, length - have, static_cast<off_t>(offset + have));
      } while (n < 0 && errno == EINTR);
      return n;
    });
    if (got < 0) {
      const int err = errno;
      bytes.clear();
      FailFileOperation(DosErrorFromErrno(err, FileAction::kRead), err, "read", impl.name);
    }
    if (got == 0) {
      bytes.clear();
      return false;
    }
    have += static_cast<size_t>(got);
  }
  return true;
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
  if (impl.writeError != 0) return impl.writeError;
  impl.buffer += text;
  if (impl.device != DeviceKind::kCon && impl.buffer.size() < kBlockSize) return 0;
  int err = 0;
  return FlushCode(impl, err);
}
