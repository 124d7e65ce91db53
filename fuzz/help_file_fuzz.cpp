// Arbitrary bytes as the study guide help text, listed by the help viewer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "reader/help_viewer.h"

int fuzz::FuzzHelpFile(const uint8_t* data, size_t size) {
  HeadlessConsole& con = fuzz::FreshRun(0);
  fuzz::Put("sorv_s_h.txt", std::string(reinterpret_cast<const char*>(data), size));
  for (int i = 0; i < 200; ++i) con.Press(ExtendedKey(scan::kPgDn));  // in case the viewer pages
  fuzz::Call([] { ShowHelpFile("sorv_s_h.txt"); });
  return 0;
}
