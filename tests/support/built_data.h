// The built data directory (SORVEL_BUILD_DIR/data) as the tests of its files read it: a
// file's bytes, and a book file's verses with their text on one line.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

std::filesystem::path BuiltData();

// The whole file as bytes (empty when it cannot be read).
std::string WholeFile(const std::filesystem::path& path);

// A book file's verses: reference ("JON 1:17") to text, its continuation lines joined
// with a blank as the program joins them, in file order. A test failure names any line
// without CR LF, or text before the first verse.
struct BookVerses {
  std::vector<std::string> order;
  std::map<std::string, std::string> text;
};
BookVerses ReadBuiltBook(const std::string& directory, const std::string& code);
