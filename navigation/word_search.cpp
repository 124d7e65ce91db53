// The word search. A verse is the whole of its text, however many lines of the book file
// it takes. Its words are the runs of letters and digits, compared without regard to
// case; everything else (punctuation, the ends of the wrapped lines, a possessive "'s")
// only parts them, so "Lord's" is the word "lord" and "living water;" is a run of two.
//
// With the word index of the data directory, only the verses that hold every word asked
// for are read from the book files and tried against the whole query. Without it (or
// when a book file has changed since it was built) the book files are read whole and
// searched in a lower-case copy: the longest word that a verse must hold is looked for
// as plain bytes, and only the verses where it stands are split into words and tried.
#include "navigation/word_search.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "console/file_services.h"
#include "navigation/reference.h"
#include "navigation/verse_text.h"
#include "navigation/word_index.h"
#include "shell/globals.h"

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
      AddPiece(text.substr(i, end - i), term);
      i = end;
    }
    if (!term.words.empty()) terms.push_back(std::move(term));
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

bool Before(const VersePlace& a, const VersePlace& b);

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
    if (Before(EndOf(to), StartOf(from))) continue;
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

bool Before(const VersePlace& a, const VersePlace& b) {
  if (a.book != b.book) return a.book < b.book;
  if (a.chapter != b.chapter) return a.chapter < b.chapter;
  return a.verse < b.verse;
}

bool InRange(const SearchQuery& query, const VersePlace& place) {
  return !Before(place, query.first) && !Before(query.last, place);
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

// The buffers of one search, kept from book to book.
struct Buffers {
  std::string bytes, lowered, words, splitBuffer;
  std::vector<std::string_view> split;
};

// Tries the verse at text[start, end) of a book and adds it to `found` when it answers.
void TryVerse(const SearchQuery& query, std::string_view text, size_t start, size_t end, int book,
              Buffers& b, std::vector<FoundVerse>& found) {
  const VerseHead head = ReadVerseHead(text, start, end, book);
  if (!InRange(query, head.place)) return;
  VerseWordsText(text, head.textStart, end, b.words);
  SplitWords(b.words, b.splitBuffer, b.split);
  for (const SearchTerm& term : query.terms)
    if (TermOccurs(term, b.split) == term.excluded) return;
  FoundVerse verse;
  verse.place = head.place;
  AddLines(text, start, end, verse.lines);
  found.push_back(std::move(verse));
}

void SearchBook(const SearchQuery& query, const std::string& anchor, int book, Buffers& b,
                std::vector<FoundVerse>& found) {
  if (!ReadBookFile(book, b.bytes)) return;
  const std::string_view text = b.bytes;
  std::string& lowered = b.lowered;
  if (!anchor.empty()) LowerInto(text, lowered);
  size_t from = 0;
  while (from < text.size()) {
    size_t start;
    if (anchor.empty()) {
      start = NextVerseStart(text, from);
      if (start == text.size()) break;
    } else {
      const void* hit =
          memmem(lowered.data() + from, lowered.size() - from, anchor.data(), anchor.size());
      if (hit == nullptr) break;
      const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - lowered.data());
      start = VerseStartBefore(text, at);
      if (start == std::string_view::npos) {
        // Lines before the first verse belong to none.
        from = NextVerseStart(text, at);
        continue;
      }
    }
    const size_t end = NextVerseStart(text, start + 1);
    from = end;
    TryVerse(query, text, start, end, book, b, found);
  }
}

// The verses that the word index names, each read from its book file and tried like a
// verse of the scan. False when a book file is not the one the index was built from.
bool SearchCandidates(const SearchQuery& query, const std::vector<IndexedVerse>& candidates,
                      std::vector<FoundVerse>& found) {
  Buffers b;
  int fd = -1;
  int openBook = 0;
  bool ok = true;
  for (const IndexedVerse& v : candidates) {
    if (v.book != openBook) {
      if (fd >= 0) close(fd);
      openBook = v.book;
      const std::string& code = BookAt(v.book).code;
      const std::string path = code.empty() ? std::string() : HostPath("kjv\\" + code + ".txt");
      fd = OpenRegularFile(path);
      struct stat info;
      if (fd < 0 || fstat(fd, &info) != 0 ||
          static_cast<unsigned long>(info.st_size) != v.bookSize) {
        ok = false;
        break;
      }
    }
    b.bytes.resize(v.length);
    if (v.length == 0 ||
        pread(fd, b.bytes.data(), v.length, v.offset) != static_cast<ssize_t>(v.length) ||
        b.bytes[0] != '\x1f') {
      ok = false;
      break;
    }
    TryVerse(query, b.bytes, 0, b.bytes.size(), v.book, b, found);
  }
  if (fd >= 0) close(fd);
  return ok;
}
}  // namespace

bool ParseSearch(std::string_view text, SearchQuery& query) {
  query = SearchQuery{};
  ParseTerms(text.substr(0, CutRange(text, query)), query.terms);
  return !query.terms.empty();
}

bool VerseMatches(const SearchQuery& query, std::string_view verseText) {
  std::string lowered;
  std::vector<std::string_view> words;
  SplitWords(verseText, lowered, words);
  for (const SearchTerm& term : query.terms)
    if (TermOccurs(term, words) == term.excluded) return false;
  return true;
}

bool FindVersesByIndex(const SearchQuery& query, std::vector<FoundVerse>& found) {
  found.clear();
  std::vector<IndexedVerse> candidates;
  if (IndexCandidates(query, candidates) && SearchCandidates(query, candidates, found)) return true;
  found.clear();
  return false;
}

std::vector<FoundVerse> FindVerses(const SearchQuery& query) {
  std::vector<FoundVerse> found;
  if (FindVersesByIndex(query, found)) return found;
  return FindVersesByScan(query);
}

std::vector<FoundVerse> FindVersesByScan(const SearchQuery& query) {
  std::vector<FoundVerse> found;
  const int firstBook = std::max(query.first.book, 1);
  const int lastBook = std::min(query.last.book, kBookCount);
  const std::string anchor = AnchorWord(query);
  Buffers buffers;
  for (int book = firstBook; book <= lastBook; ++book)
    SearchBook(query, anchor, book, buffers, found);
  return found;
}

std::string FoundReference(const FoundVerse& verse) {
  return BookAt(verse.place.book).code + " " + std::to_string(verse.place.chapter) + ":" +
         std::to_string(verse.place.verse);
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
