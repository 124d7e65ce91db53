// The word search. A verse is the whole of its text, however many lines of the book file
// it takes; whether it answers is the matcher's to say (navigation/search_match.h).
//
// Each book of the range is read once, whole. With the word index of the data directory
// only the books that hold verses with every word asked for are read, and only those
// verses are tried against the whole query (for a query of one word the index's say is
// the answer). A book that changed since the index was built, or every book without the
// index, is searched in a lower-case copy: the longest word that a verse must hold is
// looked for as plain bytes, and only the verses where it stands are split into words
// and tried. The verses found are handed on one at a time, so nothing holds them all.
//
// A Strong's number is no word of the text: the verses where a word carries it come from
// the word tags, through their index of numbers. The verses of the
// numbers that must occur are the only ones tried, so a book without any is not read.
#include "navigation/word_search.h"

#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>

#include "console/file_services.h"
#include "navigation/word_index.h"
#include "shell/globals.h"
#include "text/book_text.h"
#include "text/number_index.h"
#include "text/translation.h"
#include "text/verse_words.h"

namespace {

// The longest word that every answering verse holds, as bytes to look for; empty when
// no clause asks for one phrase alone. A verse may also hold it as a compound written
// with hyphens, which the scan tries besides (the text has few).
std::string AnchorWord(const SearchQuery& query) {
  std::string anchor;
  for (const SearchClause& clause : query.clauses) {
    if (clause.either.size() != 1 || clause.either[0].excluded) continue;
    for (const SearchWord& w : clause.either[0].words)
      if (w.text.size() > anchor.size()) anchor = w.text;
  }
  return anchor;
}

bool IsWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The next hyphen at or after `from` of the lowered text that joins two words, or npos.
size_t NextCompound(std::string_view lowered, size_t from) {
  for (size_t at = lowered.find('-', from); at != std::string_view::npos;
       at = lowered.find('-', at + 1))
    if (at > 0 && at + 1 < lowered.size() && IsWordByte(lowered[at - 1]) &&
        IsWordByte(lowered[at + 1]))
      return at;
  return std::string_view::npos;
}

// The ways of a search: the index where it serves (reading the books it cannot serve),
// only the index (for the tests that hold the two ways to the same answers), or only
// reading the books.
enum class Way { kAny, kIndexOnly, kScanOnly };

// What a book read for a search holds: its text, its lines' and its verses' tables.
size_t BookBytes(const BookText& book) {
  return book.text.size() + book.starts.size() * sizeof(uint32_t) +
         book.verses.size() * sizeof(BookVerse);
}

// A search holds no more than a document may: the book it reads and the verses it keeps
// together. Beyond that it ends the run as a document too large for memory does.
void WithinMemoryBound(size_t bytes, const std::string& name) {
  if (bytes > kDocumentMemoryLimit)
    IoErrorStop(ioerr::kOutOfMemory, HostPath(name),
                "the search needs more than " + std::to_string(kDocumentMemoryLimit >> 20) +
                    " MB for a book and the verses found");
}

// The verses of each Strong's number of the query, and those that every clause made of
// numbers alone lets through (one of its numbers occurs there): the only verses that can
// answer.
struct NumberVerses {
  explicit NumberVerses(const SearchQuery& query) {
    for (const SearchClause& clause : query.clauses) {
      bool numbersOnly = true;
      std::vector<VersePlace> clauseVerses, merged;
      for (const SearchTerm& term : clause.either) {
        if (!term.number || term.excluded) {
          numbersOnly = false;
          if (!term.number) continue;
        }
        const std::vector<VersePlace>& verses = Of(*term.number);
        merged.clear();
        std::set_union(clauseVerses.begin(), clauseVerses.end(), verses.begin(), verses.end(),
                       std::back_inserter(merged));
        clauseVerses.swap(merged);
      }
      if (!numbersOnly) continue;
      if (!restricted) {
        allowed.swap(clauseVerses);
        restricted = true;
      } else {
        std::vector<VersePlace> both;
        std::set_intersection(allowed.begin(), allowed.end(), clauseVerses.begin(),
                              clauseVerses.end(), std::back_inserter(both));
        allowed.swap(both);
      }
    }
  }
  bool Allows(const VersePlace& place) const {
    return !restricted || std::binary_search(allowed.begin(), allowed.end(), place);
  }
  bool AllowsBook(int book) const {
    if (!restricted) return true;
    auto it = std::lower_bound(allowed.begin(), allowed.end(), VersePlace{book, 0, 0});
    return it != allowed.end() && it->book == book;
  }
  bool Holds(const StrongsNumber& number, const VersePlace& place) const {
    for (const auto& [n, verses] : of)
      if (n == number) return std::binary_search(verses.begin(), verses.end(), place);
    return false;
  }
  // The verses of a number, looked up once however often the query names it.
  const std::vector<VersePlace>& Of(const StrongsNumber& number) {
    for (const auto& [n, verses] : of)
      if (n == number) return verses;
    of.emplace_back(number, VersesOfNumber(number));
    return of.back().second;
  }
  std::vector<std::pair<StrongsNumber, std::vector<VersePlace>>> of;
  std::vector<VersePlace> allowed;
  bool restricted = false;  // a clause of numbers alone must be answered
};

// One search under way, with the buffers kept from verse to verse and book to book.
struct Search {
  Search(const SearchQuery& q, const std::function<void(const VerseHit&)>& f)
      : query(q), found(f), anchor(AnchorWord(q)), numbers(q) {}
  const SearchQuery& query;
  const std::function<void(const VerseHit&)>& found;
  std::string anchor;
  NumberVerses numbers;
  BookText book;
  std::string lowered, words;
  VerseWords split;
  // The book files of the range that are there but could not be read.
  std::vector<std::string> unread;

  // Reads book `number` from its file. A file that is there but is no book file (a
  // directory, a device, a pipe, a link that leads nowhere or round in a circle, one too
  // large) is named in `unread` and passed over, as a missing one is.
  bool Read(const std::string& name, int number) {
    int error = 0;
    if (TryReadBookText(*query.translation, name, number, book, &error)) {
      WithinMemoryBound(BookBytes(book), name);
      return true;
    }
    if (Present(name, error)) unread.push_back(name);
    return false;
  }

  // Whether a book file that could not be read is there all the same: any failure but
  // a missing name, and a name that is a link leading nowhere or round in a circle.
  static bool Present(const std::string& name, int error) {
    if (error != ioerr::kFileNotFound && error != ioerr::kPathNotFound) return true;
    const std::string path = HostPath(name);
    struct stat st;
    return !path.empty() && lstat(path.c_str(), &st) == 0;
  }

  // Hands verse v of the book on when it answers the query (or, `tried`, when the
  // index has already said that it holds the query's one word).
  void Try(size_t v, bool tried = false) {
    const VersePlace& place = book.verses[v].place;
    if (!query.InRange(place) || !numbers.Allows(place)) return;
    if (!tried) {
      VerseWordsText(book, v, words);
      split.Split(words);
      if (!WordsAnswer(query, split,
                       [&](const StrongsNumber& n) { return numbers.Holds(n, place); }))
        return;
    }
    found(VerseHit{place, &book, v});
  }

  // Every verse of the book read, or with an anchor only those where it stands in a
  // lower-case copy of the text, or only those of the numbers that must occur.
  void Scan() {
    if (numbers.restricted) {
      for (size_t v = 0; v < book.verses.size(); ++v)
        if (numbers.Allows(book.verses[v].place)) Try(v);
      return;
    }
    if (anchor.empty()) {
      for (size_t v = 0; v < book.verses.size(); ++v) Try(v);
      return;
    }
    LowerInto(book.text, lowered);
    const auto findAnchor = [this](size_t from) {
      const void* hit =
          memmem(lowered.data() + from, lowered.size() - from, anchor.data(), anchor.size());
      return hit == nullptr ? std::string::npos
                            : static_cast<size_t>(static_cast<const char*>(hit) - lowered.data());
    };
    size_t anchorAt = findAnchor(0);
    size_t compoundAt = NextCompound(lowered, 0);
    for (size_t from = 0; from < lowered.size();) {
      if (anchorAt < from) anchorAt = findAnchor(from);
      if (compoundAt < from) compoundAt = NextCompound(lowered, from);
      const size_t at = std::min(anchorAt, compoundAt);
      if (at == std::string::npos) return;
      const size_t v = book.VerseAt(at);
      if (v == BookText::kNoVerse) {
        // Lines before the first verse belong to none.
        if (book.verses.empty()) return;
        from = book.VerseOffset(0);
        continue;
      }
      Try(v);
      from = v + 1 < book.verses.size() ? book.VerseOffset(v + 1) : book.text.size();
    }
  }

  // The verses the index names in the book read, when each stands where the index says;
  // false, with nothing handed on, when one does not.
  bool TakeIndexed(const IndexedVerse* first, const IndexedVerse* end) {
    // The index's verses come in the order of the book's, so one walk finds them all.
    indexed.clear();
    size_t v = 0;
    for (const IndexedVerse* c = first; c != end; ++c) {
      while (v < book.verses.size() && book.VerseOffset(v) < c->offset) ++v;
      if (v == book.verses.size() || book.VerseOffset(v) != c->offset ||
          book.VerseLines(v).size() != c->length)
        return false;
      indexed.push_back(v);
    }
    const bool exact = IsOneWordQuery(query);
    for (size_t k : indexed) Try(k, exact);
    return true;
  }
  std::vector<size_t> indexed;
};

// The books of the query's range, each read once: through the word index where it
// serves, so that a book without candidates is not read at all, else read and searched
// verse by verse. False only for Way::kIndexOnly when the index cannot serve.
bool RunSearch(const SearchQuery& query, Way way, const std::function<void(const VerseHit&)>& found,
               std::vector<std::string>* unread = nullptr) {
  IndexAnswer answer;
  const bool indexed = way != Way::kScanOnly && IndexCandidates(query, answer);
  if (way == Way::kIndexOnly && !indexed) return false;
  Search search(query, found);
  const std::vector<IndexedVerse>& candidates = answer.verses;
  size_t next = 0;
  for (int book = std::max(query.FirstBook(), 1); book <= std::min(query.LastBook(), kBookCount);
       ++book) {
    if (!search.numbers.AllowsBook(book)) continue;
    const std::string name = BookFileName(*query.translation, book);
    while (next < candidates.size() && candidates[next].book < book) ++next;
    size_t end = next;
    while (end < candidates.size() && candidates[end].book == book) ++end;
    const BookMatch match = indexed ? MatchBook(answer.books[book], name) : BookMatch::kChanged;
    if (match == BookMatch::kSame && next == end) continue;
    // A book is read at most once, whichever way it is then searched.
    const bool read = search.Read(name, book);
    if (read && match != BookMatch::kChanged &&
        (match == BookMatch::kSame || SameBytes(answer.books[book], search.book)) &&
        search.TakeIndexed(candidates.data() + next, candidates.data() + end))
      continue;
    if (way == Way::kIndexOnly) return false;
    if (read) search.Scan();
  }
  if (unread != nullptr) *unread = std::move(search.unread);
  return true;
}

FoundVerse Collected(const VerseHit& hit) {
  FoundVerse verse;
  verse.place = hit.place;
  for (size_t l = hit.book->VerseLine(hit.verse); l < hit.book->VerseEndLine(hit.verse); ++l)
    verse.lines.emplace_back(hit.book->Line(l));
  return verse;
}

// What a verse kept costs: its lines' text, and the strings and vector that hold them
// with the allocator's share, as a document line is counted.
size_t KeptBytes(const FoundVerse& verse) {
  size_t bytes = sizeof(FoundVerse);
  for (const std::string& line : verse.lines) bytes += line.size() + 64;
  return bytes;
}

std::vector<FoundVerse> Collect(const SearchQuery& query, Way way, bool& served) {
  std::vector<FoundVerse> found;
  size_t kept = 0;
  served = RunSearch(query, way, [&found, &kept](const VerseHit& hit) {
    found.push_back(Collected(hit));
    kept += KeptBytes(found.back());
    KeepWithinMemoryBound(kept, hit);
  });
  if (!served) found.clear();
  return found;
}

}  // namespace

bool RangeNamesVerses(const SearchQuery& query) {
  BookText book;
  for (const ReferenceSpan& span : query.ranges) {
    bool named = false;
    for (int b = std::max(span.first.book, 1); !named && b <= std::min(span.last.book, kBookCount);
         ++b)
      // Every translation is in the KJV's verse scheme, so the KJV's books say which
      // verses a range names.
      named =
          TryReadBookText(DefaultTranslation(), BookFileName(DefaultTranslation(), b), b, book) &&
          !VersesOf(book, span).empty();
    if (!named) return false;
  }
  return true;
}

void KeepWithinMemoryBound(size_t kept, const VerseHit& hit) {
  WithinMemoryBound(kept + BookBytes(*hit.book),
                    BookFileName(DefaultTranslation(), hit.place.book));
}

std::vector<std::string> ForEachFoundVerse(const SearchQuery& query,
                                           const std::function<void(const VerseHit&)>& found) {
  std::vector<std::string> unread;
  RunSearch(query, Way::kAny, found, &unread);
  return unread;
}

size_t CountFoundVerses(const SearchQuery& query, std::vector<std::string>* unread) {
  unsigned long counts[kBookCount + 1];
  BookStamp books[kBookCount + 1];
  size_t n = 0;
  if (query.clauses.size() == 1 &&
      std::all_of(query.clauses[0].either.begin(), query.clauses[0].either.end(),
                  [](const SearchTerm& t) { return t.number && !t.excluded; })) {
    // Numbers alone, one of them wanted: the word tags know their verses, and no book
    // need be read.
    const NumberVerses numbers(query);
    for (const VersePlace& place : numbers.allowed) n += query.InRange(place) ? 1 : 0;
    return n;
  }
  const std::function<void(const VerseHit&)> count = [&n](const VerseHit&) { ++n; };
  if (!query.WholeBooks() || !IndexVerseCounts(query, counts, books)) {
    RunSearch(query, Way::kAny, count, unread);
    return n;
  }
  // One word over whole books: every verse that holds it answers, and the index knows
  // how many do in each book. A book that changed since the index was built is read.
  Search search(query, count);
  for (int book = std::max(query.FirstBook(), 1); book <= std::min(query.LastBook(), kBookCount);
       ++book) {
    const std::string name = BookFileName(*query.translation, book);
    const BookMatch match = MatchBook(books[book], name);
    if (match == BookMatch::kSame) {
      n += counts[book];
    } else if (search.Read(name, book)) {
      if (match == BookMatch::kBytesDecide && SameBytes(books[book], search.book))
        n += counts[book];
      else
        search.Scan();
    }
  }
  if (unread != nullptr) *unread = std::move(search.unread);
  return n;
}

std::vector<FoundVerse> FindVerses(const SearchQuery& query) {
  bool served = false;
  return Collect(query, Way::kAny, served);
}

std::vector<FoundVerse> FindVersesByScan(const SearchQuery& query) {
  bool served = false;
  return Collect(query, Way::kScanOnly, served);
}

bool FindVersesByIndex(const SearchQuery& query, std::vector<FoundVerse>& found) {
  bool served = false;
  found = Collect(query, Way::kIndexOnly, served);
  return served;
}

std::string PlaceReference(const VersePlace& place) {
  return BookAt(place.book).code + " " + std::to_string(place.chapter) + ":" +
         std::to_string(place.verse);
}

std::string FoundReference(const FoundVerse& verse) {
  return PlaceReference(verse.place);
}

std::string FoundVerseText(const FoundVerse& verse) {
  std::string out;
  for (const std::string& line : verse.lines) {
    // The marker goes, and the blanks around what the line carries.
    const size_t first = line.find_first_not_of(' ', 1);
    if (first == std::string::npos) continue;
    const size_t last = line.find_last_not_of(' ');
    if (!out.empty()) out.push_back(' ');
    out.append(line, first, last - first + 1);
  }
  return out;
}
