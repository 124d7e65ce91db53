// The word index "sorvel.wdx" that `make data` builds beside the book files: for every
// word of the Bible, the verses that hold it, and for every verse where its bytes stand
// in its book file. With it a search reads only the verses that can answer instead of
// all 66 books; without it (or when a book file no longer matches it) the search reads
// the books, and finds the same verses.
#pragma once

#include <string>
#include <vector>

#include "navigation/search_query.h"

inline constexpr const char* kWordIndexFile = "sorvel.wdx";

// Builds the index of the book files of the working directory (BookTable must be
// loaded) and writes it. False, with the reason, when it cannot be written.
bool WriteWordIndex(std::string& error);

// A verse that the index names as holding every word that the query's terms need.
struct IndexedVerse {
  int book;
  unsigned offset;         // where its verse line starts in the book file
  unsigned length;         // its bytes, up to the next verse line
  unsigned long bookSize;  // the book file's size when the index was built
};

// The verses, in Bible order, that hold all the words of the query's terms that are not
// excluded (a superset of the answers: phrases, order and excluded words are not looked
// at). False when there is no usable index or the query has no such term.
bool IndexCandidates(const SearchQuery& query, std::vector<IndexedVerse>& verses);
