// The word search. A verse is the whole of its text, however many lines of the book file
// it takes. Its words are the runs of letters and digits, compared without regard to
// case; everything else (punctuation, the ends of the wrapped lines, a possessive "'s")
// only parts them, so "Lord's" is the word "lord" and "living water;" is a run of two.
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

bool WordMatches(const SearchWord& wanted, std::string_view word) {
  return wanted.prefix ? word.starts_with(wanted.text) : word == wanted.text;
}

bool TermOccurs(const SearchTerm& term, const std::vector<std::string_view>& words) {
  const size_t n = term.words.size();
  if (n == 0 || words.size() < n) return false;
  for (size_t at = 0; at + n <= words.size(); ++at) {
    size_t k = 0;
    while (k < n && WordMatches(term.words[k], words[at + k])) ++k;
    if (k == n) return true;
  }
  return false;
}

// Adds the words of one piece of a search text (a blank-separated word, or one word of
// a phrase) to a term. A "*" at its end makes its last word a prefix; punctuation inside
// it parts words as it does in the text, so "beth-el" asks for the run "beth el".
void AddPiece(std::string_view piece, SearchTerm& term) {
  bool prefix = false;
  while (!piece.empty() && piece.back() == '*') {
    prefix = true;
    piece.remove_suffix(1);
  }
  std::string lowered;
  std::vector<std::string_view> words;
  SplitWords(piece, lowered, words);
  for (std::string_view w : words) term.words.push_back({std::string(w), false});
  if (prefix && !words.empty()) term.words.back().prefix = true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The words and phrases of a search text without its range.
void ParseTerms(std::string_view text, std::vector<SearchTerm>& terms) {
  size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    SearchTerm term;
    if (text[i] == '-' && i + 1 < text.size() && !IsBlank(text[i + 1])) {
      term.excluded = true;
      ++i;
    }
    if (text[i] == '"') {
      // A phrase runs to the closing quote, or to the end of the text without one.
      const size_t close = text.find('"', i + 1);
      const size_t end = close == std::string_view::npos ? text.size() : close;
      std::string_view phrase = text.substr(i + 1, end - i - 1);
      size_t p = 0;
      while (p < phrase.size()) {
        const size_t next = std::min(phrase.find_first_of(" \t", p), phrase.size());
        AddPiece(phrase.substr(p, next - p), term);
        p = next + 1;
      }
      i = close == std::string_view::npos ? text.size() : close + 1;
    } else {
      size_t end = i;
      while (end < text.size() && !IsBlank(text[end]) && text[end] != '"') ++end;
      const std::string_view piece = text.substr(i, end - i);
      term.number = ParseStrongsNumber(piece);
      if (!term.number) AddPiece(piece, term);
      i = end;
    }
    if (!term.words.empty() || term.number) terms.push_back(std::move(term));
  }
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A reference of a range; the second one may leave out the book of the first ("john
// 3:16-4:2", "rom 1-3").
bool ReadRangeEnd(std::string_view text, int contextBook, BibleRef& ref) {
  text = Trimmed(text);
  if (text.empty()) return false;
  if (ParseReference(text, ref)) return true;
  if (contextBook == 0 || text[0] < '0' || text[0] > '9') return false;
  return ParseReference(std::string(ReferenceBookCode(contextBook)) + " " + std::string(text), ref);
}

// Where a reference starts and ends: a missing chapter is the whole book, a missing
// verse the whole chapter.
VersePlace StartOf(const BibleRef& ref) {
  return {ref.book, ref.chapter, ref.verse};
}

VersePlace EndOf(const BibleRef& ref) {
  if (ref.chapter == 0) return {ref.book, 9999, 9999};
  if (ref.verse == 0) return {ref.book, ref.chapter, 9999};
  return {ref.book, ref.chapter, ref.lastVerse != 0 ? ref.lastVerse : ref.verse};
}

// "REF" or "REF-REF" as the part of the Bible to search.
bool ParseRange(std::string_view text, SearchQuery& query) {
  BibleRef from{};
  if (ReadRangeEnd(text, 0, from)) {
    query.first = StartOf(from);
    query.last = EndOf(from);
    return true;
  }
  for (size_t dash = text.find('-'); dash != std::string_view::npos;
       dash = text.find('-', dash + 1)) {
    BibleRef to{};
    if (!ReadRangeEnd(text.substr(0, dash), 0, from)) continue;
    if (!ReadRangeEnd(text.substr(dash + 1), from.book, to)) continue;
    if (EndOf(to) < StartOf(from)) continue;
    query.first = StartOf(from);
    query.last = EndOf(to);
    return true;
  }
  return false;
}

// The length of the text without a range at its end: the last word "in" outside quotes
// followed by a reference or a range of them. Without one the whole text is searched,
// "in" and all.
size_t CutRange(std::string_view text, SearchQuery& query) {
  size_t lastIn = std::string_view::npos;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (quoted || (i > 0 && !IsBlank(text[i - 1]))) continue;
    if (i + 2 < text.size() && (text[i] == 'i' || text[i] == 'I') &&
        (text[i + 1] == 'n' || text[i + 1] == 'N') && IsBlank(text[i + 2]))
      lastIn = i;
  }
  if (lastIn == std::string_view::npos || !ParseRange(text.substr(lastIn + 3), query))
    return text.size();
  return lastIn;
}

bool InRange(const SearchQuery& query, const VersePlace& place) {
  return !(place < query.first) && !(query.last < place);
}

// The longest word that every answering verse holds, as bytes to look for; empty when
// the query has only excluded terms.
std::string AnchorWord(const SearchQuery& query) {
  std::string anchor;
  for (const SearchTerm& term : query.terms) {
    if (term.excluded) continue;
    for (const SearchWord& w : term.words)
      if (w.text.size() > anchor.size()) anchor = w.text;
  }
  return anchor;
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

// The lower-case copy of a book that a scan looks for its anchor in, a piece at a time.
constexpr size_t kScanWindow = 64 * 1024;

// The verses of each Strong's number of the query (none for a term of words), and of all
// those that must occur together: the only verses that can answer.
struct NumberVerses {
  explicit NumberVerses(const SearchQuery& query) : ofTerm(query.terms.size()) {
    for (size_t t = 0; t < query.terms.size(); ++t) {
      const SearchTerm& term = query.terms[t];
      if (!term.number) continue;
      ofTerm[t] = VersesOfNumber(*term.number);
      if (term.excluded) continue;
      if (!restricted) {
        allowed = ofTerm[t];
        restricted = true;
      } else {
        std::vector<VersePlace> both;
        std::set_intersection(allowed.begin(), allowed.end(), ofTerm[t].begin(), ofTerm[t].end(),
                              std::back_inserter(both));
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
  bool Holds(size_t term, const VersePlace& place) const {
    return std::binary_search(ofTerm[term].begin(), ofTerm[term].end(), place);
  }
  std::vector<std::vector<VersePlace>> ofTerm;
  std::vector<VersePlace> allowed;
  bool restricted = false;  // a number must occur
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
  std::string lowered, words, splitBuffer;
  std::vector<std::string_view> split;
  // The book files of the range that are there but could not be read.
  std::vector<std::string> unread;

  // Reads book `number` from its file. A file that is there but is no book file (a
  // directory, a device, a pipe, a link that leads nowhere or round in a circle, one too
  // large) is named in `unread` and passed over, as a missing one is.
  bool Read(const std::string& name, int number) {
    int error = 0;
    if (TryReadBookText(name, number, book, &error)) {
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
    if (!InRange(query, place) || !numbers.Allows(place)) return;
    if (!tried) {
      VerseWordsText(book, v, words);
      SplitWords(words, splitBuffer, split);
      for (size_t t = 0; t < query.terms.size(); ++t) {
        const SearchTerm& term = query.terms[t];
        const bool occurs = term.number ? numbers.Holds(t, place) : TermOccurs(term, split);
        if (occurs == term.excluded) return;
      }
    }
    found(VerseHit{place, &book, v});
  }

  // Every verse of the book read, or with an anchor only those where it stands in a
  // lower-case copy of the text, or only those of the numbers that must occur. The copy
  // is made a window at a time, so that the search holds the book once and not twice.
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
    const std::string_view text(book.text);
    const size_t window = std::max(kScanWindow, 2 * anchor.size());
    size_t windowAt = 0;  // where the lower-case window starts in the text
    lowered.clear();
    for (size_t from = 0; from + anchor.size() <= text.size();) {
      if (from < windowAt || from + anchor.size() > windowAt + lowered.size()) {
        windowAt = from;
        LowerInto(text.substr(from, window), lowered);
      }
      const size_t skip = from - windowAt;
      const void* hit =
          memmem(lowered.data() + skip, lowered.size() - skip, anchor.data(), anchor.size());
      if (hit == nullptr) {
        if (windowAt + lowered.size() >= text.size()) return;
        // The next window begins where a word across this one's end would begin.
        from = windowAt + lowered.size() - anchor.size() + 1;
        continue;
      }
      const size_t at =
          windowAt + static_cast<size_t>(static_cast<const char*>(hit) - lowered.data());
      const size_t v = book.VerseAt(at);
      if (v == BookText::kNoVerse) {
        // Lines before the first verse belong to none.
        if (book.verses.empty()) return;
        from = book.VerseOffset(0);
        continue;
      }
      Try(v);
      from = v + 1 < book.verses.size() ? book.VerseOffset(v + 1) : text.size();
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
  for (int book = std::max(query.first.book, 1); book <= std::min(query.last.book, kBookCount);
       ++book) {
    if (!search.numbers.AllowsBook(book)) continue;
    const std::string name = BookFileName(DefaultTranslation(), book);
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

// A range of whole books, as "in rom-jude" and no range at all are.
bool WholeBooks(const SearchQuery& query) {
  return query.first.chapter == 0 && query.first.verse == 0 && query.last.chapter >= 9999 &&
         query.last.verse >= 9999;
}

}  // namespace

bool ParseSearch(std::string_view text, SearchQuery& query) {
  query = SearchQuery{};
  ParseTerms(text.substr(0, CutRange(text, query)), query.terms);
  return !query.terms.empty();
}

bool VerseMatches(const SearchQuery& query, std::string_view verseText,
                  const std::vector<StrongsNumber>& verseNumbers) {
  std::string lowered;
  std::vector<std::string_view> words;
  SplitWords(verseText, lowered, words);
  for (const SearchTerm& term : query.terms) {
    const bool occurs = term.number ? std::find(verseNumbers.begin(), verseNumbers.end(),
                                                *term.number) != verseNumbers.end()
                                    : TermOccurs(term, words);
    if (occurs == term.excluded) return false;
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
  if (query.terms.size() == 1 && query.terms[0].number && !query.terms[0].excluded) {
    // One number: the word tags know its verses, and no book need be read.
    const NumberVerses numbers(query);
    for (const VersePlace& place : numbers.allowed) n += InRange(query, place) ? 1 : 0;
    return n;
  }
  const std::function<void(const VerseHit&)> count = [&n](const VerseHit&) { ++n; };
  if (!WholeBooks(query) || !IndexVerseCounts(query, counts, books)) {
    RunSearch(query, Way::kAny, count, unread);
    return n;
  }
  // One word over whole books: every verse that holds it answers, and the index knows
  // how many do in each book. A book that changed since the index was built is read.
  Search search(query, count);
  for (int book = std::max(query.first.book, 1); book <= std::min(query.last.book, kBookCount);
       ++book) {
    const std::string name = BookFileName(DefaultTranslation(), book);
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
