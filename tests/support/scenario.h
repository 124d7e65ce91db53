// A fixture for whole-program scenarios: a fresh working directory with a small data
// set, the headless console installed, the global state reset, and helpers to run the
// program with scripted keys and to read the screen and the files it leaves.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless.h"

// Text files as the program writes them: the lines joined by CR LF, with a final CR LF.
std::string DosLines(const std::vector<std::string>& lines);

// A book file in the program's format: for every chapter c (1-based) and verse v, a line
// of character 31, "CODE c:v" and a short text naming the verse ("Text of GEN 1:5.").
// Every verse listed in `long_verses` ("1:3") gets a second line with a blank marker.
std::string BookFile(std::string_view code, const std::vector<int>& versesPerChapter,
                     const std::vector<std::string>& longVerses = {});

// The 66 book codes and names that the fixture's book list holds.
extern const char* const kFixtureBookCodes[66];
extern const char* const kFixtureBookNames[66];

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Files of the working directory, by relative path with "/" between parts.
  void Put(std::string_view name, std::string_view bytes);
  std::string Get(std::string_view name) const;
  bool Has(std::string_view name) const;
  void Remove(std::string_view name);
  std::string Path(std::string_view name) const;  // absolute host path

  // The standard small data set: the 66-book list; GEN (chapters of 31, 25 and 24
  // verses), EXO (2 chapters of 22 and 25) and REV (1 chapter of 30); index terms and
  // blocks "Alpha" (GEN 1:3, GEN 2:5, EXO 2:10), "Beta" (EXO 1:7), "Gamma" (no block);
  // a configuration opening book 1; a users' guide of 40 lines; I_READ.DOC; no guides.
  void PutStandardData();

  // Runs the whole program with the given keys (headless.h syntax); returns its exit
  // code. A scenario that runs out of keys fails the test.
  int Run(std::string_view keys);
  // Runs the whole program with the given keys until it waits for one more, so that the
  // screen and the global state can be read as the user sees them at that prompt. Fails
  // the test if the run ends instead.
  void RunToPrompt(std::string_view keys);

  // Screen row (1-based) with trailing blanks cut, and the attribute of a cell.
  std::string Row(int row) const;
  uint8_t Attr(int column, int row) const;

  std::unique_ptr<HeadlessConsole> con;
  std::string dir;

 private:
  std::string oldCwd_;
};
