// The word search. A verse is the whole of its text, however many lines of the book file
// it takes. Its words are the runs of letters and digits, compared without regard to
// case; everything else (punctuation, the ends of the wrapped lines, a possessive "'s")
// only parts them, so "Lord's" is the word "lord" and "living water;" is a run of two.
//
// The book files are read whole and searched in a lower-case copy: the longest word that
// a verse must hold is looked for as plain bytes, and only the verses where it stands
// are split into words and tried against the whole query. That keeps a search over the
// whole Bible to one pass of a fast substring search for all but the commonest words.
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
#include "shell/globals.h"

namespace {

constexpr char kVerseMarker = '\x1f';
constexpr char kEndOfFile = '\x1a';

constexpr std::array<char, 256> MakeLowerTable() {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return table;
}
constexpr std::array<char, 256> kLower = MakeLowerTable();

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Splits text into its lower-case words. A possessive "'s" after a word goes with it.
void SplitWords(std::string_view text, std::string& lowered, std::vector<std::string_view>& words) {
  lowered.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) lowered[i] = kLower[static_cast<unsigned char>(text[i])];
  words.clear();
  size_t i = 0;
  while (i < lowered.size()) {
    if (!IsWordChar(lowered[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < lowered.size() && IsWordChar(lowered[i])) ++i;
    words.emplace_back(lowered.data() + start, i - start);
    if (i + 1 < lowered.size() && lowered[i] == '\'' && lowered[i + 1] == 's' &&
        (i + 2 == lowered.size() || !IsWordChar(lowered[i + 2])))
      i += 2;
  }
}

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

// The whole of a book file, cut at a Ctrl-Z, into `bytes` (whose memory is reused
// from book to book); false when it cannot be read.
bool ReadBookFile(int book, std::string& bytes) {
  bytes.clear();
  const std::string& code = BookAt(book).code;
  if (code.empty()) return false;
  const std::string path = HostPath("kjv\\" + code + ".txt");
  if (path.empty()) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  size_t size = fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  // One read for the size the file has; a file that grew meanwhile is read on.
  bytes.resize(size + 1);
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
    const ssize_t got = read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += static_cast<size_t>(got);
  }
  close(fd);
  bytes.resize(have);
  const size_t eof = bytes.find(kEndOfFile);
  if (eof != std::string::npos) bytes.resize(eof);
  return !bytes.empty();
}

// The text with A..Z made a..z, eight bytes at a time: in each byte of a word, the high
// bit of (b + 0x80 - 'A') says b >= 'A' and that of (b + 0x7F - 'Z') says b > 'Z' (for
// b below 0x80, which the sums then cannot carry out of); bytes from 0x80 up are left.
void LowerInto(std::string_view text, std::string& lowered) {
  lowered.resize(text.size());
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t x;
    memcpy(&x, text.data() + i, 8);
    const uint64_t low7 = x & ~kHigh;
    const uint64_t atLeastA = low7 + kOnes * (0x80 - 'A');
    const uint64_t aboveZ = low7 + kOnes * (0x7F - 'Z');
    const uint64_t upper = (atLeastA ^ aboveZ) & ~x & kHigh;
    x |= upper >> 2;
    memcpy(lowered.data() + i, &x, 8);
  }
  for (; i < text.size(); ++i) lowered[i] = kLower[static_cast<unsigned char>(text[i])];
}

bool AtLineStart(std::string_view text, size_t at) {
  return at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
}

// The start of the next verse line at or after `from`, or the end of the text.
size_t NextVerseStart(std::string_view text, size_t from) {
  while (from < text.size()) {
    const void* hit = memchr(text.data() + from, kVerseMarker, text.size() - from);
    if (hit == nullptr) return text.size();
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    if (AtLineStart(text, at)) return at;
    from = at + 1;
  }
  return text.size();
}

// The start of the verse line at or before `at`, or npos when no verse begins before it.
size_t VerseStartBefore(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end > 0) {
    const void* hit = memrchr(text.data(), kVerseMarker, end);
    if (hit == nullptr) return std::string_view::npos;
    const size_t pos = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    if (AtLineStart(text, pos)) return pos;
    end = pos;
  }
  return std::string_view::npos;
}

int ReadNumber(std::string_view text, size_t& i) {
  int n = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000)
    n = n * 10 + (text[i++] - '0');
  return n;
}

// The verse at text[start, end): its place from the reference after the marker ("JOH
// 4:10"), its words' text (the lines without markers and line ends, the reference
// left out) and its lines.
struct VerseSpan {
  VersePlace place;
  size_t textStart = 0;  // just after the reference
};

VerseSpan ReadVerseHead(std::string_view text, size_t start, size_t end, int book) {
  VerseSpan span;
  span.place.book = book;
  size_t i = start + 1;
  while (i < end && text[i] != ' ' && text[i] != '\r' && text[i] != '\n') ++i;  // the code
  if (i < end && text[i] == ' ') ++i;
  span.place.chapter = ReadNumber(text, i);
  if (i < end && text[i] == ':') {
    ++i;
    span.place.verse = ReadNumber(text, i);
  }
  span.textStart = i;
  return span;
}

// The verse's words as one text: its lines joined by blanks, each without its marker.
void VerseWordsText(std::string_view text, size_t from, size_t end, std::string& out) {
  out.clear();
  size_t i = from;
  while (i < end) {
    size_t lineEnd = i;
    while (lineEnd < end && text[lineEnd] != '\r' && text[lineEnd] != '\n') ++lineEnd;
    out.append(text.data() + i, lineEnd - i);
    out.push_back(' ');
    i = lineEnd;
    while (i < end && (text[i] == '\r' || text[i] == '\n')) ++i;
    if (i < end) ++i;  // the next line's marker
  }
}

void AddLines(std::string_view text, size_t start, size_t end, std::vector<std::string>& lines) {
  size_t i = start;
  while (i < end) {
    size_t lineEnd = i;
    while (lineEnd < end && text[lineEnd] != '\r' && text[lineEnd] != '\n') ++lineEnd;
    lines.emplace_back(text.substr(i, lineEnd - i));
    // One line end: CR LF, CR or LF.
    i = lineEnd;
    if (i < end && text[i] == '\r') ++i;
    if (i < end && text[i] == '\n') ++i;
  }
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

void SearchBook(const SearchQuery& query, const std::string& anchor, int book, Buffers& b,
                std::vector<FoundVerse>& found) {
  if (!ReadBookFile(book, b.bytes)) return;
  const std::string_view text = b.bytes;
  std::string& lowered = b.lowered;
  if (!anchor.empty()) LowerInto(text, lowered);
  std::string& words = b.words;
  std::string& splitBuffer = b.splitBuffer;
  std::vector<std::string_view>& split = b.split;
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
    const VerseSpan span = ReadVerseHead(text, start, end, book);
    if (!InRange(query, span.place)) continue;
    VerseWordsText(text, span.textStart, end, words);
    SplitWords(words, splitBuffer, split);
    bool answers = true;
    for (const SearchTerm& term : query.terms) {
      if (TermOccurs(term, split) == term.excluded) {
        answers = false;
        break;
      }
    }
    if (!answers) continue;
    FoundVerse verse;
    verse.place = span.place;
    AddLines(text, start, end, verse.lines);
    found.push_back(std::move(verse));
  }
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

std::vector<FoundVerse> FindVerses(const SearchQuery& query) {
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
