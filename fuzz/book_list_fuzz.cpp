// Arbitrary "sorvel.bkl" bytes: the book list reader fills 66 entries of a 3-character
// code and a 16-character name whatever the file holds, and the book picker shows them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "navigation/book_picker.h"
#include "shell/globals.h"

int fuzz::FuzzBookList(const uint8_t* data, size_t size) {
  HeadlessConsole& con = fuzz::FreshRun(0);
  fuzz::Put("sorvel.bkl", std::string(reinterpret_cast<const char*>(data), size));
  if (!fuzz::Call(LoadBookList)) return 0;
  for (int i = 1; i <= kBookCount; ++i) {
    if (BookTable[i].code.size() > 3) fuzz::Fail("book code longer than 3");
    if (BookTable[i].name.size() > 16) fuzz::Fail("book name longer than 16");
  }
  con.Keys("<End><Left><PgUp><Right><Down><PgDn><Home><Up><Enter>");
  int chosen = -1;
  fuzz::Call([&] { chosen = BookPicker(1 + size % kBookCount); });
  if (chosen < 0 || chosen > kBookCount) fuzz::Fail("the picker chose a book outside the table");
  return 0;
}
