// Arbitrary "sorvel.cfg" bytes through the reader and both rewrites. Besides not
// crashing, the rewrites must keep what the reader makes of the file: a save changes
// only the two settings it owns, the option toggle changes only the option, and neither
// leaves its scratch copy behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "shell/config.h"
#include "shell/globals.h"

namespace {

struct Settings {
  std::string lastFile;
  int guide, top;
  bool keep;
};

// The settings the reader takes from the file, starting from the given option value.
Settings Read(bool keepBefore) {
  LastFileRead.clear();
  CurrentGuide = 1;
  GuideListTop = 1;
  KeepCompiled = keepBefore;
  if (!fuzz::Call(ReadConfig)) fuzz::Fail("the configuration could not be read back");
  return {LastFileRead, CurrentGuide, GuideListTop, KeepCompiled};
}

}  // namespace

int fuzz::FuzzConfig(const uint8_t* data, size_t size) {
  fuzz::FreshRun();
  fuzz::Put("sorvel.cfg", std::string(reinterpret_cast<const char*>(data), size));
  const Settings first = Read(true);

  if (!fuzz::Call(SaveConfig)) fuzz::Fail("SaveConfig stopped on a readable file");
  if (fuzz::Has("~tmp~")) fuzz::Fail("SaveConfig left its scratch copy");
  const Settings saved = Read(true);
  if (saved.keep != first.keep) fuzz::Fail("SaveConfig changed the option");
  if (saved.guide != first.guide || saved.top != first.top)
    fuzz::Fail("SaveConfig did not keep the study guide");
  // The saved line is "Last_File_Read = " and the value; beyond 255 characters it is cut
  // on reading, as any long line is.
  if (first.lastFile.size() + 17 <= 255 && saved.lastFile != first.lastFile)
    fuzz::Fail("SaveConfig did not keep the last file read");

  // With and without an option line: reading with either start value tells which.
  const bool before = KeepCompiled = saved.keep;
  if (!fuzz::Call(ToggleKeepCompiled)) fuzz::Fail("ToggleKeepCompiled stopped on a readable file");
  const bool after = KeepCompiled;
  if (fuzz::Has("~tmp~")) fuzz::Fail("ToggleKeepCompiled left its scratch copy");
  const Settings fromTrue = Read(true);
  const Settings fromFalse = Read(false);
  if (fromTrue.keep == fromFalse.keep) {
    if (fromTrue.keep != after) fuzz::Fail("the file and the option disagree after a toggle");
  } else if (after != before) {
    fuzz::Fail("the option changed although the file has no option line");
  }
  if (fromTrue.lastFile != saved.lastFile || fromTrue.guide != saved.guide)
    fuzz::Fail("ToggleKeepCompiled changed other settings");
  return 0;
}
