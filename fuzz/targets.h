// The fuzz targets, one procedure each, so that the fuzzers (one binary per target, see
// entry.cpp) and the regression replay in the tests run the very same code. The list
// itself is targets.def.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

#define FUZZ_TARGET(name, procedure) int procedure(const uint8_t* data, size_t size);
#include "fuzz/targets.def"
#undef FUZZ_TARGET

struct Target {
  const char* name;  // also the folder of its corpus and its regression inputs
  int (*run)(const uint8_t* data, size_t size);
};

inline constexpr Target kTargets[] = {
#define FUZZ_TARGET(name, procedure) {#name, procedure},
#include "fuzz/targets.def"
#undef FUZZ_TARGET
};

}  // namespace fuzz
