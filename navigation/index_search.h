// The topical index "sorvel.idx": finds the selected term's block and moves the page to
// the next listed verse ahead of the reader.
#pragma once

#include <string>
#include <string_view>

void IndexSearch();

// Splits one entry line ("43: 3: 16") into its book number and the chapter:verse text
// that is looked for.
struct IndexEntry {
  int book;
  std::string verseRef;
};
IndexEntry ParseIndexEntry(std::string_view line);
