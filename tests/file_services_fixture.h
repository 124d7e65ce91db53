// A private working directory for the file service tests: made fresh under /tmp for each
// test, entered for its length and removed afterwards, with the headless console in use
// so that CON output and error stops can be read off the screen.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "console/headless.h"

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/sorvel-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    con = std::make_unique<HeadlessConsole>();
    UseBackend(con.get());
    ResetFileServices();
  }
  void TearDown() override {
    ResetFileServices();
    UseBackend(nullptr);
    std::filesystem::current_path(oldCwd);
    std::error_code ignored;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
  }

  // Host files by path relative to the test directory, "/" between parts.
  static void Put(const std::string& path, std::string_view bytes) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool Has(const std::string& path) { return std::filesystem::exists(path); }
  // Every line of a file as ReadLine gives them, until AtEnd.
  static std::vector<std::string> ReadAllLines(const std::string& name) {
    TextFile f;
    OpenRead(f, name);
    std::vector<std::string> lines;
    while (!AtEnd(f)) lines.push_back(ReadLine(f));
    Close(f);
    return lines;
  }

  std::string dir;
  std::filesystem::path oldCwd;
  std::unique_ptr<HeadlessConsole> con;
};

// Runs an operation that should end the run; gives the exit code, or -1 when it returned.
template <typename Op>
int StopCode(Op op) {
  try {
    op();
  } catch (const ProgramEnd& end) {
    return end.code;
  }
  return -1;
}
