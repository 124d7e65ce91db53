// The word index of a translation's books that `make data` builds beside them (the
// KJV's "sorvel.wdx", the others' in their book directories; Translation::wordIndex): for every
// word of the Bible, the verses that hold it, and for every verse where its bytes stand
// in its book file. With it a search reads only the books that hold verses that can
// answer, and tries only those verses, and a count of one word reads no book at all;
// without it (or for a book file that no longer matches it) the search reads the books
// and tries every verse, and finds the same verses. An index that does not hold
// together (a count or an offset past the file or a book, a checksum that differs) is
// not used at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "navigation/search_query.h"
#include "shell/globals.h"
#include "text/book_text.h"
#include "text/translation.h"

// The KJV's word index, the file DefaultTranslation().wordIndex names.
inline constexpr const char* kWordIndexFile = "sorvel.wdx";

// Builds the index of the translation's book files in the working directory (BookTable
// must be loaded) and writes it. False, with the reason, when it cannot be written.
bool WriteWordIndex(const Translation& translation, std::string& error);

// Sets the checksums of an index's bytes from what they hold, as the writer does: for
// the fuzzing of the reader's checks behind them. Does nothing to bytes that are no index.
void SealWordIndex(std::string& bytes);

// A verse that the index names as holding every word that the query's terms need.
struct IndexedVerse {
  int book;
  unsigned offset;  // where its verse line starts in the book's text
  unsigned length;  // its bytes, up to the next verse line
};

// What the index recorded of a book file when it was built (all 0 for none).
struct BookStamp {
  uint32_t fileSize = 0;
  uint32_t textSize = 0;  // of the text as the book reader gives it
  uint64_t modified = 0;  // the file's modification time, in nanoseconds
  uint64_t checksum = 0;  // of that text
};

// Whether a book file is still the one the index was built from. A look at the file
// decides when its size differs (changed) or when its size and modification time are
// those recorded (the same); otherwise (a copy, a restore, an edit that kept the size)
// its bytes decide, by SameBytes, once it is read.
enum class BookMatch { kSame, kBytesDecide, kChanged };
BookMatch MatchBook(const BookStamp& stamp, const std::string& name);
bool SameBytes(const BookStamp& stamp, const BookText& book);

// What the index says for a query: the verses, in Bible order, that hold all the words
// of one phrase of every clause that excludes nothing (a superset of the answers:
// phrases, order, case, possessives and excluded words are not looked at), and each book
// file as it was when the index was built, by which a search knows the books that
// changed since.
struct IndexAnswer {
  std::vector<IndexedVerse> verses;
  BookStamp books[kBookCount + 1] = {};
};
// The index is the query's translation's. False when there is no usable index or the
// query has no such term.
bool IndexCandidates(const SearchQuery& query, IndexAnswer& answer);

// For a query of one word (or one prefix) and nothing else: how many verses of each book
// hold it, from the index alone, without the verses themselves; with the books as
// above. False when there is no usable index or the query is not of that kind.
bool IndexVerseCounts(const SearchQuery& query, unsigned long (&counts)[kBookCount + 1],
                      BookStamp (&books)[kBookCount + 1]);

// True for a query the index answers exactly by itself: one word or one prefix, nothing
// excluded, no phrase, no other choice, any case, possessive or not (every verse that
// holds the word answers it).
bool IsOneWordQuery(const SearchQuery& query);
