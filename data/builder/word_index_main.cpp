// The word indexer: writes the word index of each translation of a data directory whose
// book files the data builder has just written (the KJV's "sorvel.wdx", the others' in
// their book directories).
//
//   sorvel_wordindexer DATA_DIR
//
// It reads the books through the program's own book list and verse reading, so the
// index holds exactly the words that the search finds.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/console.h"
#include "navigation/book_picker.h"
#include "navigation/word_index.h"
#include "text/translation.h"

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
  for (const Translation& t : kTranslations) {
    // A data directory without a translation's books (an older one) gets no index for it.
    struct stat info;
    const std::string directory(t.directory);
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    std::string error;
    if (!WriteWordIndex(t, error)) {
      std::fprintf(stderr, "sorvel_wordindexer: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
