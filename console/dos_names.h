// How a DOS name turns into something on the host: a character device, or a host path
// whose existing parts were matched without regard to case. Also the DOS wildcard test
// used by the directory search.
#pragma once

#include <string>
#include <string_view>

enum class DeviceKind { kNone, kNul, kCon, kPrinter, kSerial };

struct ResolvedName {
  int error = 0;  // a DOS error number when the name cannot stand for anything
  DeviceKind device = DeviceKind::kNone;
  int port = 0;      // serial port number 1..4 for kSerial (AUX is 1)
  std::string path;  // the host path, for a file
};

ResolvedName ResolveDosName(std::string_view name);

// True when name matches a pattern of '*' (any run of characters) and '?' (any one
// character), letters compared without regard to case. "*.*" matches every name.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// Letters a-z and A-Z compared alike; every other byte must be equal.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
