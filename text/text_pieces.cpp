// Reading texts a piece at a time, from memory or from a data file kept open.
#include "text/text_pieces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/file_services.h"

namespace {

// What one read from the disk takes at least: a lookup's steps near its end fall in the
// same block.
constexpr uint64_t kBlock = 4096;
// A piece this large is a pass over the file: it goes straight to the caller.
constexpr size_t kPassPiece = 16 * kBlock;

// Reads size bytes at `at` into buffer; false when the file gives fewer.
bool ReadFully(int fd, uint64_t at, std::string& buffer, size_t size) {
  buffer.resize(size);
  size_t have = 0;
  while (have < size) {
    const ssize_t got = pread(fd, buffer.data() + have, size - have, static_cast<off_t>(at + have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      buffer.clear();
      return false;
    }
    have += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

bool MemoryPieces::Read(uint64_t at, size_t n, std::string& out) {
  out.clear();
  if (at < text_.size()) out.assign(text_.substr(static_cast<size_t>(at), n));
  return true;
}

FilePieces::FilePieces(std::string_view name) {
  const std::string path = HostPath(name);
  if (path.empty()) return;
  // Not waiting on the open: a named pipe put where the file belongs must not hold the
  // reader up, and anything but a regular file is let go at once.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(info.st_size);
}

FilePieces::~FilePieces() {
  if (fd_ >= 0) close(fd_);
}

bool FilePieces::Read(uint64_t at, size_t n, std::string& out) {
  out.clear();
  if (at >= size_ || n == 0) return true;
  const uint64_t end = std::min<uint64_t>(size_, at + n);
  if (n >= kPassPiece) return ReadFully(fd_, at, out, static_cast<size_t>(end - at));
  auto holds = [&](const Block& b) { return at >= b.at && end <= b.at + b.bytes.size(); };
  auto kept = std::find_if(blocks_.begin(), blocks_.end(), holds);
  if (kept == blocks_.end()) {
    // Whole blocks around the piece, so that the next steps near it are served here; the
    // oldest blocks kept make room. A file that shrank or failed under the reader keeps
    // nothing of this read.
    const uint64_t from = at / kBlock * kBlock;
    const uint64_t to = std::min<uint64_t>(size_, (end + kBlock - 1) / kBlock * kBlock);
    Block block{from, {}};
    if (!ReadFully(fd_, from, block.bytes, static_cast<size_t>(to - from))) return false;
    if (blocks_.size() == kKeptBlocks) blocks_.pop_back();
    blocks_.insert(blocks_.begin(), std::move(block));
    kept = blocks_.begin();
  } else if (kept != blocks_.begin()) {
    std::rotate(blocks_.begin(), kept, kept + 1);  // the newest first
    kept = blocks_.begin();
  }
  out.assign(kept->bytes, static_cast<size_t>(at - kept->at), static_cast<size_t>(end - at));
  return true;
}

uint64_t NextLineStart(TextPieces& text, uint64_t at) {
  if (at == 0) return 0;
  // The line start after `at - 1`: the byte after the next LF from there.
  std::string piece;
  for (uint64_t from = at - 1; from < text.Size(); from += piece.size()) {
    if (!text.Read(from, kBlock, piece) || piece.empty()) break;
    const size_t lf = piece.find('\n');
    if (lf != std::string::npos) return from + lf + 1;
  }
  return text.Size();
}
