// Reading the built data directory's files for the tests.
#include "support/built_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

// Reads the files of the built data directory and turns a book file back into verses.
// ReadBuiltBook takes the bytes from WholeFile and walks the lines, with the last reference seen
// deciding where a continuation line goes. Format faults are reported as non-fatal test failures,
// so reading goes on to the end.
std::filesystem::path BuiltData() {
  return std::filesystem::path(SORVEL_BUILD_DIR) / "data";
}

std::string WholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

BookVerses ReadBuiltBook(const std::string& directory, const std::string& code) {
  const std::filesystem::path path = BuiltData() / directory / (code + ".txt");
  BookVerses v;
  std::istringstream in(WholeFile(path));
  std::string line;
  std::string current;
  while (std::getline(in, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << path << ": a line without CR LF";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '\x1f') {
      const size_t colon = line.find(':');
      const size_t blank = line.find(' ', colon);
      // The search for the blank starts at the colon to skip the one after the book code. In
      // "\x1fJON 1:17 Now" it is at index 9, so 8 characters from index 1 give "JON 1:17".
      current = line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
      v.order.push_back(current);
      v.text[current] = blank == std::string::npos ? "" : line.substr(blank + 1);
    } else {
      EXPECT_FALSE(current.empty()) << path << ": text before the first verse";
      EXPECT_EQ(line.substr(0, 1), " ") << path << ": " << line;
      v.text[current] += line;  // the marker blank stands for the blank the wrap took
    }
  }
  return v;
}
