// Arbitrary "sorvel.idx" bytes searched for a term, with a small book loaded: whatever
// the entries say (books past 66, bad numbers, missing blocks), the search must leave
// the page on a line of the document that is loaded afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "navigation/index_search.h"
#include "shell/globals.h"

namespace {

bool IsNodeOfDocument(const LineNode* node) {
  if (ListHead == nullptr) return false;
  for (const LineNode* n = ListHead->next; n != nullptr; n = n->next)
    if (n == node) return true;
  return false;
}

}  // namespace

int fuzz::FuzzIndexSearch(const uint8_t* data, size_t size) {
  fuzz::FreshRun(2000);
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzz::Put("sorvel.idx", input);
  IndexTermTable[1] = "Alpha";
  IndexTermTable[2] = "Beta ";
  IndexTermTable[3] = "";
  TermCount = 3;
  SelectedTerm = 1 + static_cast<int>(size % 3);
  if (!fuzz::Call(fuzz::LoadSmallBook)) fuzz::Fail("the small book did not load");
  if (!fuzz::Call(IndexSearch)) return 0;
  if (!IsNodeOfDocument(PageTop)) fuzz::Fail("PageTop is not a line of the document");
  if (!IsNodeOfDocument(PageStart)) fuzz::Fail("PageStart is not a line of the document");
  return 0;
}
