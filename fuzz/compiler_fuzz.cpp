// Arbitrary guide source and book file bytes through the compiler, and its output
// through the loader. The input is the source n.sgl, then "\n@@\n" and the book file of
// GEN, then "\n@@\n" and that of EXO. A compiled document is either complete, ending
// with its header line again, or not there at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "guides/compiler.h"
#include "reader/document.h"
#include "shell/globals.h"

int fuzz::FuzzCompiler(const uint8_t* data, size_t size) {
  fuzz::FreshRun(500);
  const auto parts = fuzz::Split(data, size, 3);
  fuzz::Put("1.sgl", parts[0]);
  fuzz::Put("kjv/GEN.txt", parts[1]);
  fuzz::Put("kjv/EXO.txt", parts[2]);
  fuzz::Put("I_READ.DOC", "");
  fuzz::Put("sorvel.doc", " Users guide\r\n");
  GuideTable[1] = "Fuzzed guide";
  GuideCount = 1;
  CurrentGuide = 1;
  KeepCompiled = size % 2 == 0;
  if (!fuzz::Call(CompileGuide)) return 0;

  const std::string header = "     [Sorvel Study Guide #1: Fuzzed guide]\r\n";
  if (fuzz::Has("1.csg")) {
    const std::string compiled = fuzz::Get("1.csg");
    if (!compiled.starts_with(header) || !compiled.ends_with(header))
      fuzz::Fail("an incomplete compiled document was left");
  }
  ChooseGuide("1");
  fuzz::Call(LoadDocument);
  return 0;
}
