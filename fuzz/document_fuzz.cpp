// Arbitrary book file bytes through the loader and the pager: the list must be a sound
// doubly linked list of at least a page of lines of at most 79 characters, and the pager
// must page through it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "reader/document.h"
#include "reader/pager.h"
#include "shell/globals.h"

int fuzz::FuzzDocument(const uint8_t* data, size_t size) {
  HeadlessConsole& con = fuzz::FreshRun(5);
  BookTable[1] = {"GEN", "Genesis"};
  fuzz::Put("kjv/GEN.txt", std::string(reinterpret_cast<const char*>(data), size));
  fuzz::Put("I_READ.DOC", "");
  fuzz::Put("sorvel.doc", " Users guide\r\n");
  ChooseBook(1);
  if (!fuzz::Call(LoadDocument)) return 0;

  int count = 0;
  const LineNode* prev = ListHead;
  for (const LineNode* n = ListHead->next; n != nullptr; prev = n, n = n->next) {
    if (n->prev != prev) fuzz::Fail("broken back link");
    if (n->text.size() > 79) fuzz::Fail("line longer than 79");
    ++count;
  }
  if (prev != LastNode) fuzz::Fail("LastNode is not the last line");
  if (count < kPageLines) fuzz::Fail("fewer lines than a page");

  PageTop = PageStart = ListHead->next;
  con.Keys("<PgDn><End><Up><PgUp><Down><Home><PgDn><PgDn><Esc>");
  fuzz::Call([] { RunPager(); });
  return 0;
}
