// The word search over the book files: every verse of the Bible (or of a range of it)
// that answers a search (navigation/search_query.h reads the search, and
// navigation/search_match.h says whether a verse answers it).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/search_match.h"
#include "navigation/search_query.h"
#include "text/book_text.h"

// True when every range of the query names a verse of the books (a query without one
// does): "faith in gen 51" reads as a range, but Genesis has no chapter 51.
bool RangeNamesVerses(const SearchQuery& query);

// A verse found, as the search hands it on: its place, and its book as read (valid only
// while the call that hands it on lasts).
struct VerseHit {
  VersePlace place;
  const BookText* book;
  size_t verse;  // in book->verses
};

// Hands every verse in the query's range that answers it to `found`, in Bible order, one
// at a time; each book is read once and only one is in memory at a time. Books whose
// file is missing are passed over; so are those whose file is there but cannot be read
// as a book (a directory, a device, a pipe, a link that leads nowhere or round in a
// circle, a file too large), whose names it returns. Uses the word index where it can,
// and for Strong's numbers the word tags, so that only the books with verses of the
// numbers are read. A book and the verses kept of it may hold no more memory than a
// document may (kDocumentMemoryLimit): beyond it the search ends the run with the
// out-of-memory stop (error 203).
std::vector<std::string> ForEachFoundVerse(const SearchQuery& query,
                                           const std::function<void(const VerseHit&)>& found);

// For a caller of ForEachFoundVerse that keeps what it is handed: `kept` bytes kept so
// far, with the book the verse is in, may hold no more than a document may; beyond that
// the run ends with the out-of-memory stop (error 203), as a document too large does.
void KeepWithinMemoryBound(size_t kept, const VerseHit& hit);

// The number of verses that answer, without holding them: for one word over whole books
// from the word index alone, and for one Strong's number from the word tags alone,
// without reading a book. The books that could not be read go to `unread` when it is
// given.
size_t CountFoundVerses(const SearchQuery& query, std::vector<std::string>* unread = nullptr);

// A verse found, kept: its place and its lines as the book file holds them, marker first.
struct FoundVerse {
  VersePlace place;
  std::vector<std::string> lines;
};

// The verses found, all kept, in Bible order. And the two ways, for the tests that hold
// them to the same answers: reading every book file, and through the word index (false,
// with nothing found, when there is no usable index, the query has no word that must
// occur, or a book file of the range no longer matches the index).
std::vector<FoundVerse> FindVerses(const SearchQuery& query);
std::vector<FoundVerse> FindVersesByScan(const SearchQuery& query);
bool FindVersesByIndex(const SearchQuery& query, std::vector<FoundVerse>& found);

// A place as the book files write it ("JOH 3:16"), by the book list's code.
std::string PlaceReference(const VersePlace& place);
// The verse's reference as the book file writes it ("JOH 3:16").
std::string FoundReference(const FoundVerse& verse);
// The verse on one line: its lines without markers, joined by blanks, the reference
// first ("JOH 3:16 For God so loved ...").
std::string FoundVerseText(const FoundVerse& verse);
