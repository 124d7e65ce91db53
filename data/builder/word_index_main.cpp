// The word indexer: writes the word index "sorvel.wdx" of a data directory whose book
// files the data builder has just written.
//
//   sorvel_wordindexer DATA_DIR
//
// It reads the books through the program's own book list and verse reading, so the
// index holds exactly the words that the search finds.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/console.h"
#include "navigation/book_picker.h"
#include "navigation/word_index.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: sorvel_wordindexer DATA_DIR\n", stderr);
    return 2;
  }
  if (chdir(argv[1]) != 0) {
    std::fprintf(stderr, "sorvel_wordindexer: cannot change into %s\n", argv[1]);
    return 1;
  }
  try {
    LoadBookList();
  } catch (const ProgramEnd&) {
    std::fprintf(stderr, "sorvel_wordindexer: cannot read %s/sorvel.bkl\n", argv[1]);
    return 1;
  }
  std::string error;
  if (!WriteWordIndex(error)) {
    std::fprintf(stderr, "sorvel_wordindexer: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
