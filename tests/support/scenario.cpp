// The scenario fixture: a private working directory per test and the standard data set.
#include "support/scenario.h"

#include <unistd.h>

#include <filesystem>

#include "console/file_services.h"
#include "shell/globals.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

// A failed ASSERT returns from SetUp at once, so the later steps can rely on the earlier ones. The
// old directory is noted before the chdir, because TearDown has to return there.
void ScenarioTest::SetUp() {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  oldCwd_ = cwd;
  dir = MakeScratchDir("scenario");
  ASSERT_FALSE(dir.empty()) << "cannot make a working directory";
  ASSERT_EQ(chdir(dir.c_str()), 0);
  ResetGlobals();
  ResetFileServices();
  con = std::make_unique<HeadlessConsole>();
  UseBackend(con.get());
}

void ScenarioTest::TearDown() {
  // The backend is unhooked before con is destroyed, so the console layer is not left with a
  // pointer to a dead object. The directory is left before it is removed.
  ResetGlobals();
  UseBackend(nullptr);
  con.reset();
  if (chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << oldCwd_;
  RemoveScratchDir(dir);
}

std::string ScenarioTest::Path(std::string_view name) const {
  // The name must be relative: one that starts with "/" would replace dir instead of extending it.
  return (fs::path(dir) / fs::path(std::string(name))).string();
}

void ScenarioTest::Put(std::string_view name, std::string_view bytes) {
  // The ASSERT leaves only this helper; the test itself runs on with the failure recorded.
  ASSERT_TRUE(WriteFile(Path(name), bytes)) << "cannot write " << Path(name);
}

std::string ScenarioTest::Get(std::string_view name) const {
  return ReadFile(Path(name));
}

bool ScenarioTest::Has(std::string_view name) const {
  return fs::exists(Path(name));
}

void ScenarioTest::Remove(std::string_view name) {
  std::error_code ignored;
  fs::remove(Path(name), ignored);
}

void ScenarioTest::PutStandardData() {
  ASSERT_TRUE(WriteSmallDataSet(dir)) << "cannot write the data set into " << dir;
}

int ScenarioTest::Run(std::string_view keys) {
  con->Keys(keys);
  return RunProgram();
}

void ScenarioTest::RunToPrompt(std::string_view keys) {
  con->Keys(keys);
  try {
    const int code = RunProgram();
    // RunProgram returning at all is the failure here; success arrives as the exception thrown
    // when the script has no key left.
    ADD_FAILURE() << "the run ended with exit code " << code << " instead of waiting for a key";
  } catch (const ScriptExhausted&) {
    // the prompt the test wanted to reach
  }
}

std::string ScenarioTest::Row(int row) const {
  return con->Row(row);
}

uint8_t ScenarioTest::Attr(int column, int row) const {
  return con->AttrAt(column, row);
}
