// Arbitrary DOS names and wildcard patterns: the name mapping that every typed file name
// goes through, in a directory holding a few files and a folder in mixed case, and the
// wildcard test of the directory search. Only looks names up; nothing is created from
// them, since a fuzzed name may point anywhere. The input is a name, then "\n@@\n" and
// a pattern.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/dos_names.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"

int fuzz::FuzzNames(const uint8_t* data, size_t size) {
  fuzz::FreshRun(0);
  fuzz::Put("Notes.TXT", "x\r\n");
  fuzz::Put("notes.txt", "y\r\n");
  fuzz::Put("Sub/Guide.SGL", "z\r\n");
  const auto parts = fuzz::Split(data, size, 2);
  const std::string& name = parts[0];
  const std::string& pattern = parts[1];

  const ResolvedName first = ResolveDosName(name);
  const ResolvedName again = ResolveDosName(name);
  if (first.error != again.error || first.device != again.device || first.path != again.path)
    fuzz::Fail("the same name resolved two ways");
  // Callers upper-case what the user typed: the device or the file stays the same one.
  const ResolvedName upper = ResolveDosName(UpperText(name));
  if (first.device != upper.device) fuzz::Fail("case changed what device a name is");
  if (first.error == 0 && first.device == DeviceKind::kNone && first.path.empty())
    fuzz::Fail("a file name without a path");
  if (first.path.find('\0') != std::string::npos) fuzz::Fail("a NUL in a host path");
  FileExists(name);
  HostPath(name);

  if (!MatchesWildcard("*", name)) fuzz::Fail("* did not match " + name);
  if (name.find_first_of("*?") == std::string::npos && !MatchesWildcard(name, name))
    fuzz::Fail("a name did not match itself");
  if (pattern.find_first_of("*?") == std::string::npos && MatchesWildcard(pattern, name) &&
      !SameNameIgnoringCase(pattern, name))
    fuzz::Fail("a pattern without wildcards matched another name");
  FindState state;
  std::string found;
  for (bool more = FindFirst(pattern, state, found); more; more = FindNext(state, found))
    if (!MatchesWildcard(pattern, found)) fuzz::Fail("the search gave a name it does not match");
  return 0;
}
