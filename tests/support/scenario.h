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
#include "support/data_dir.h"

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

  // The small data set of data_dir.h, written into the working directory.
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
