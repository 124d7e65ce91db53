// The fuzz targets, one procedure each, so that the fuzzers (one binary per target, see
// entry.cpp) and the regression replay in the tests run the very same code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

int FuzzConfig(const uint8_t* data, size_t size);
int FuzzBookList(const uint8_t* data, size_t size);
int FuzzIndexTerms(const uint8_t* data, size_t size);
int FuzzIndexSearch(const uint8_t* data, size_t size);
int FuzzDocument(const uint8_t* data, size_t size);
int FuzzAddGuide(const uint8_t* data, size_t size);
int FuzzCompiler(const uint8_t* data, size_t size);
int FuzzKeyDecoder(const uint8_t* data, size_t size);
int FuzzHelpFile(const uint8_t* data, size_t size);
int FuzzSession(const uint8_t* data, size_t size);
int FuzzGuideList(const uint8_t* data, size_t size);
int FuzzNames(const uint8_t* data, size_t size);
int FuzzTextFile(const uint8_t* data, size_t size);

struct Target {
  const char* name;  // also the folder of its corpus and its regression inputs
  int (*run)(const uint8_t* data, size_t size);
};

inline constexpr Target kTargets[] = {
    {"config", FuzzConfig},          {"book_list", FuzzBookList},
    {"index_terms", FuzzIndexTerms}, {"index_search", FuzzIndexSearch},
    {"document", FuzzDocument},      {"add_guide", FuzzAddGuide},
    {"compiler", FuzzCompiler},      {"key_decoder", FuzzKeyDecoder},
    {"help_file", FuzzHelpFile},     {"session", FuzzSession},
    {"guide_list", FuzzGuideList},   {"names", FuzzNames},
    {"text_file", FuzzTextFile},
};

}  // namespace fuzz
