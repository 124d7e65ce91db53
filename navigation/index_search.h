// The topical index "sorvel.idx": finds the selected term's block and moves the page to
// the next listed verse ahead of the reader.
#pragma once

#include <string>
#include <string_view>

void IndexSearch();

// How many times the last IndexSearch examined a line of a document, for the tests and
// the benchmark that check its cost stays in proportion to the document and the block.
long long LinesExaminedByIndexSearch();

// Splits one entry line ("43: 3: 16") into its book number and the chapter:verse text
// that is looked for.
struct IndexEntry {
  int book;
  std::string verseRef;
};
IndexEntry ParseIndexEntry(std::string_view line);
