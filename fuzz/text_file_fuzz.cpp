// Arbitrary bytes read through the text file services the way every reader does: lines
// of at most n characters, single characters, the rest of a line skipped. A line never
// holds a line end or a Ctrl-Z, is never longer than asked for, and reading always
// comes to the end. The first input byte chooses the read widths; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/file_services.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"

int fuzz::FuzzTextFile(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::FreshRun(0);
  const int width = 1 + data[0] % 255;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzz::Put("t.txt", bytes);
  fuzz::Call([&] {
    TextFile f;
    OpenRead(f, "t.txt");
    size_t steps = 0;
    while (!AtEnd(f)) {
      if (++steps > bytes.size() + 1) fuzz::Fail("reading does not come to the end");
      switch (steps % 3) {
        case 0: {
          const std::string line = ReadLine(f, width);
          if (static_cast<int>(line.size()) > width) fuzz::Fail("a line longer than asked for");
          if (line.find_first_of("\r\n\x1a") != std::string::npos)
            fuzz::Fail("a line end or Ctrl-Z inside a line");
          break;
        }
        case 1: {
          const uint8_t c = ReadChar(f);
          if (c == 10) fuzz::Fail("ReadChar gave a line feed");
          if (c == 13 || c == 26) SkipLine(f);
          break;
        }
        default:
          ReadText(f, width);
          SkipLine(f);
      }
    }
    if (ReadChar(f) != 26) fuzz::Fail("no Ctrl-Z at the end");
    Close(f);
  });
  return 0;
}
