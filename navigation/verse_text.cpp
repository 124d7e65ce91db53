// Reading verses out of the book files for the word search and the word index.
#include "navigation/verse_text.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "console/file_services.h"
#include "shell/globals.h"

namespace {

constexpr char kVerseMarker = '\x1f';
constexpr char kEndOfFile = '\x1a';

constexpr std::array<char, 256> MakeLowerTable() {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return table;
}
constexpr std::array<char, 256> kLower = MakeLowerTable();

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool AtLineStart(std::string_view text, size_t at) {
  return at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
}

int ReadNumber(std::string_view text, size_t& i) {
  int n = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000)
    n = n * 10 + (text[i++] - '0');
  return n;
}

}  // namespace

void SplitWords(std::string_view text, std::string& lowered, std::vector<std::string_view>& words) {
  lowered.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) lowered[i] = kLower[static_cast<unsigned char>(text[i])];
  words.clear();
  size_t i = 0;
  while (i < lowered.size()) {
    if (!IsWordChar(lowered[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < lowered.size() && IsWordChar(lowered[i])) ++i;
    words.emplace_back(lowered.data() + start, i - start);
    if (i + 1 < lowered.size() && lowered[i] == '\'' && lowered[i + 1] == 's' &&
        (i + 2 == lowered.size() || !IsWordChar(lowered[i + 2])))
      i += 2;
  }
}

int OpenRegularFile(const std::string& hostPath) {
  if (hostPath.empty()) return -1;
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool ReadBookFile(int book, std::string& bytes) {
  bytes.clear();
  const std::string& code = BookAt(book).code;
  if (code.empty()) return false;
  const std::string path = HostPath("kjv\\" + code + ".txt");
  if (path.empty()) return false;
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  struct stat info;
  size_t size = fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  // One read for the size the file has; a file that grew meanwhile is read on.
  bytes.resize(size + 1);
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
    const ssize_t got = read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += static_cast<size_t>(got);
  }
  close(fd);
  bytes.resize(have);
  const size_t eof = bytes.find(kEndOfFile);
  if (eof != std::string::npos) bytes.resize(eof);
  return !bytes.empty();
}

// The text with A..Z made a..z, eight bytes at a time: in each byte of a word, the high
// bit of (b + 0x80 - 'A') says b >= 'A' and that of (b + 0x7F - 'Z') says b > 'Z' (for
// b below 0x80, which the sums then cannot carry out of); bytes from 0x80 up are left.
void LowerInto(std::string_view text, std::string& lowered) {
  lowered.resize(text.size());
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t x;
    memcpy(&x, text.data() + i, 8);
    const uint64_t low7 = x & ~kHigh;
    const uint64_t atLeastA = low7 + kOnes * (0x80 - 'A');
    const uint64_t aboveZ = low7 + kOnes * (0x7F - 'Z');
    const uint64_t upper = (atLeastA ^ aboveZ) & ~x & kHigh;
    x |= upper >> 2;
    memcpy(lowered.data() + i, &x, 8);
  }
  for (; i < text.size(); ++i) lowered[i] = kLower[static_cast<unsigned char>(text[i])];
}

// The start of the next verse line at or after `from`, or the end of the text.
size_t NextVerseStart(std::string_view text, size_t from) {
  while (from < text.size()) {
    const void* hit = memchr(text.data() + from, kVerseMarker, text.size() - from);
    if (hit == nullptr) return text.size();
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    if (AtLineStart(text, at)) return at;
    from = at + 1;
  }
  return text.size();
}

// The start of the verse line at or before `at`, or npos when no verse begins before it.
size_t VerseStartBefore(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end > 0) {
    const void* hit = memrchr(text.data(), kVerseMarker, end);
    if (hit == nullptr) return std::string_view::npos;
    const size_t pos = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    if (AtLineStart(text, pos)) return pos;
    end = pos;
  }
  return std::string_view::npos;
}

VerseHead ReadVerseHead(std::string_view text, size_t start, size_t end, int book) {
  VerseHead span;
  span.place.book = book;
  size_t i = start + 1;
  while (i < end && text[i] != ' ' && text[i] != '\r' && text[i] != '\n') ++i;  // the code
  if (i < end && text[i] == ' ') ++i;
  span.place.chapter = ReadNumber(text, i);
  if (i < end && text[i] == ':') {
    ++i;
    span.place.verse = ReadNumber(text, i);
  }
  span.textStart = i;
  return span;
}

// The verse's words as one text: its lines joined by blanks, each without its marker.
void VerseWordsText(std::string_view text, size_t from, size_t end, std::string& out) {
  out.clear();
  size_t i = from;
  while (i < end) {
    size_t lineEnd = i;
    while (lineEnd < end && text[lineEnd] != '\r' && text[lineEnd] != '\n') ++lineEnd;
    out.append(text.data() + i, lineEnd - i);
    out.push_back(' ');
    i = lineEnd;
    while (i < end && (text[i] == '\r' || text[i] == '\n')) ++i;
    if (i < end) ++i;  // the next line's marker
  }
}

void AddLines(std::string_view text, size_t start, size_t end, std::vector<std::string>& lines) {
  size_t i = start;
  while (i < end) {
    size_t lineEnd = i;
    while (lineEnd < end && text[lineEnd] != '\r' && text[lineEnd] != '\n') ++lineEnd;
    lines.emplace_back(text.substr(i, lineEnd - i));
    // One line end: CR LF, CR or LF.
    i = lineEnd;
    if (i < end && text[i] == '\r') ++i;
    if (i < end && text[i] == '\n') ++i;
  }
}
