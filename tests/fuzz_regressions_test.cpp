// Replays the fuzz targets' committed inputs in the ordinary test build: every seed of
// fuzz/corpus/<target>/ and every input kept under fuzz/regressions/<target>/ (each a
// crash or a broken invariant the fuzzers once found), so that a fault found once stays
// found without clang or libFuzzer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "shell/globals.h"

namespace fs = std::filesystem;

namespace fuzz {
// How a failing test names its target.
void PrintTo(const Target& target, std::ostream* out) {
  *out << target.name;
}
}  // namespace fuzz

namespace {

struct FuzzFinding : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowFinding(const std::string& what) {
  throw FuzzFinding(what);
}

std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(SORVEL_FUZZ_DIR) / kind / target;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  return inputs;
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {
 protected:
  void SetUp() override {
    oldCwd_ = fs::current_path();
    fuzz::SetFailHandler(ThrowFinding);
  }
  void TearDown() override {
    fuzz::SetFailHandler(nullptr);
    ResetGlobals();
    ResetFileServices();
    UseBackend(nullptr);
    fs::current_path(oldCwd_);
  }

 private:
  fs::path oldCwd_;
};

TEST_P(FuzzReplay, CommittedInputsRunClean) {
  const fuzz::Target& target = GetParam();
  const std::vector<fs::path> inputs = InputsOf(target.name);
  ASSERT_FALSE(inputs.empty()) << "no seed corpus for " << target.name;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = Bytes(input);
    try {
      target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } catch (const FuzzFinding& finding) {
      ADD_FAILURE() << finding.what();
    }
  }
}

std::string TargetName(const ::testing::TestParamInfo<fuzz::Target>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz::kTargets), TargetName);

// The target list is the only list: every target's body, corpus folder and regression
// folder in fuzz/ belongs to a listed target, so none is left out of the fuzzers or of
// the replay above.
TEST(FuzzTargetList, EveryBodyAndInputFolderHasItsTarget) {
  const auto listed = [](const std::string& name) {
    for (const fuzz::Target& target : fuzz::kTargets)
      if (name == target.name) return true;
    return false;
  };
  const fs::path dir(SORVEL_FUZZ_DIR);
  int bodies = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = "_fuzz.cpp";
    if (file.size() <= suffix.size() || !file.ends_with(suffix)) continue;
    ++bodies;
    EXPECT_TRUE(listed(file.substr(0, file.size() - suffix.size()))) << file;
  }
  EXPECT_EQ(bodies, static_cast<int>(std::size(fuzz::kTargets)));
  for (const char* kind : {"corpus", "regressions"}) {
    for (const auto& entry : fs::directory_iterator(dir / kind))
      EXPECT_TRUE(listed(entry.path().filename().string())) << kind << "/" << entry.path();
  }
}

}  // namespace
