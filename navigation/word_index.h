// The word index "sorvel.wdx" that `make data` builds beside the book files: for every
// word of the Bible, the verses that hold it, and for every verse where its bytes stand
// in its book file. With it a search reads only the books that hold verses that can
// answer, and tries only those verses, and a count of one word reads no book at all;
// without it (or for a book file that no longer matches it) the search reads the books
// and tries every verse, and finds the same verses.
#pragma once

#include <string>
#include <vector>

#include "navigation/search_query.h"
#include "shell/globals.h"

inline constexpr const char* kWordIndexFile = "sorvel.wdx";

// Builds the index of the book files of the working directory (BookTable must be
// loaded) and writes it. False, with the reason, when it cannot be written.
bool WriteWordIndex(std::string& error);

// A verse that the index names as holding every word that the query's terms need.
struct IndexedVerse {
  int book;
  unsigned offset;  // where its verse line starts in the book's text
  unsigned length;  // its bytes, up to the next verse line
};

// What the index says for a query: the verses, in Bible order, that hold all the words
// of one phrase of every clause that excludes nothing (a superset of the answers:
// phrases, order, case, possessives and excluded words are not looked at), and the size of each
// book file when the index was built (0 for none), by which a search knows the books that changed
// since.
struct IndexAnswer {
  std::vector<IndexedVerse> verses;
  unsigned long bookSize[kBookCount + 1] = {};
};
// False when there is no usable index or the query has no such term.
bool IndexCandidates(const SearchQuery& query, IndexAnswer& answer);

// For a query of one word (or one prefix) and nothing else: how many verses of each book
// hold it, from the index alone, without the verses themselves; with the book sizes as
// above. False when there is no usable index or the query is not of that kind.
bool IndexVerseCounts(const SearchQuery& query, unsigned long (&counts)[kBookCount + 1],
                      unsigned long (&bookSize)[kBookCount + 1]);

// True for a query the index answers exactly by itself: one word or one prefix, nothing
// excluded, no phrase, no other choice, any case, possessive or not (every verse that
// holds the word answers it).
bool IsOneWordQuery(const SearchQuery& query);
