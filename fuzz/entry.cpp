// The libFuzzer entry point of one target binary: SORVEL_FUZZ_TARGET names the target's
// procedure (fuzz/CMakeLists.txt builds this file once per target).
#include <cstddef>
#include <cstdint>

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::SORVEL_FUZZ_TARGET(data, size);
}
