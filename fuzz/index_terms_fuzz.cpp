// Arbitrary "sorvel.idl" bytes: at most 300 terms of at most 25 characters, and the term
// picker moving over whatever list came of it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "navigation/term_picker.h"
#include "shell/globals.h"

int fuzz::FuzzIndexTerms(const uint8_t* data, size_t size) {
  HeadlessConsole& con = fuzz::FreshRun(0);
  fuzz::Put("sorvel.idl", std::string(reinterpret_cast<const char*>(data), size));
  if (!fuzz::Call(LoadIndexTerms)) return 0;
  if (TermCount < 0 || TermCount > kMaxTerms) fuzz::Fail("term count outside the table");
  for (int i = 1; i <= kMaxTerms; ++i)
    if (IndexTermTable[i].size() > 25) fuzz::Fail("term longer than 25");
  fuzz::LoadSmallBook();
  SelectedTerm = 1 + static_cast<int>(size % 400);  // also beyond the list
  TermScroll = static_cast<int>(size % 7) - 3;
  SavedTerm = 1;
  con.Keys("<End><Right><PgDn><Down><Left><Up><PgUp><Home><Right><Down><Esc>");
  fuzz::Call(IndexTermPicker);
  if (TermScroll < 0) fuzz::Fail("term scroll below 0");
  if (TermCount > 0 && (SelectedTerm < 1 || SelectedTerm > TermCount))
    fuzz::Fail("selected term outside the list");
  return 0;
}
