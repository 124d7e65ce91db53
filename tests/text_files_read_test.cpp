// ReadText takes a line's characters from the read buffer a run at a time. These tests
// hold ReadLine and AtEnd against a plain model of the line rules (CR, LF or CR LF ends
// a line, Ctrl-Z ends the file, at most n characters are taken and the rest of the line
// is skipped) on files whose line ends, Ctrl-Z and n-th characters fall on every byte
// around the boundary of the 64 KiB read blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/file_services.h"
#include "support/scenario.h"

namespace {

constexpr size_t kBlock = 65536;

// What a reader of these rules gets from the file: every line, cut to n characters.
std::vector<std::string> ModelLines(std::string bytes, size_t n) {
  const size_t z = bytes.find('\x1a');
  if (z != std::string::npos) bytes.resize(z);
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(pos, std::min(n, end - pos)));
    pos = end;
    if (pos == bytes.size()) break;
    // CR, LF, or CR LF as one line end.
    if (bytes[pos++] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

class FilesRunReadTest : public ScenarioTest {
 protected:
  std::vector<std::string> ReadAll(const std::string& bytes, int n) {
    Put("t.txt", bytes);
    TextFile f;
    OpenRead(f, "t.txt");
    std::vector<std::string> lines;
    while (!AtEnd(f)) lines.push_back(ReadLine(f, n));
    Close(f);
    return lines;
  }
};

// A filler of 250-character CR LF lines up to `at`, then the tail.
std::string At(size_t at, const std::string& tail) {
  std::string bytes;
  while (bytes.size() + 252 <= at) bytes += std::string(250, 'a') + "\r\n";
  bytes += std::string(at - bytes.size(), 'b');
  return bytes + tail;
}

struct Tail {
  const char* name;
  std::string bytes;
};

const std::vector<Tail> kTails = {
    {"CrLf", "\r\nnext line\r\n"},
    {"CrAlone", "\rnext\rlast"},
    {"LfAlone", "\nnext\nlast\n"},
    {"CrThenCrLf", "\r\r\nafter an empty line\r\n"},
    {"CtrlZ", "\x1ahidden\r\n"},
    {"CtrlZAfterLineEnd", "\r\n\x1ahidden\r\n"},
    {"LongLine", std::string(600, 'L') + "\r\nshort\r\n"},
    {"NoLineEndAtTheEnd", "tail without an end"},
    {"EmptyLines", "\r\n\r\n\n\r\r\nx"},
};

TEST_F(FilesRunReadTest, EveryByteAroundTheBlockBoundary) {
  for (const Tail& tail : kTails) {
    for (size_t at = kBlock - 4; at <= kBlock + 4; ++at) {
      // Lines that start just before the boundary reach their n-th character on it.
      const std::string bytes = At(at - 20, std::string(20, 'c') + tail.bytes);
      for (int n : {1, 20, 21, 255}) {
        ASSERT_EQ(ReadAll(bytes, n), ModelLines(bytes, static_cast<size_t>(n)))
            << tail.name << " at " << at << ", n = " << n;
      }
    }
  }
}

}  // namespace
