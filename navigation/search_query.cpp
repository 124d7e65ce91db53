// Reading a search text. Blanks part the words; a word is read as the text's words are
// (letters and digits, its punctuation parting it into a run of words), so that a word
// typed with a comma still finds the verse. The signs of a search are its own: a
// leading "-" excludes, a leading "=" keeps the case, a trailing "*" makes a prefix,
// double quotes hold a phrase, "|" or the word OR in capitals joins two phrases as
// either, and "in" with references at the end keeps to part of the Bible.
#include "navigation/search_query.h"

#include <algorithm>
#include <utility>

#include "text/verse_words.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Adds the words of one piece of a search text (a blank-separated word, or one word of
// a phrase) to a term. A "=" before it keeps their case, a "*" after it makes its last
// word a prefix; a hyphen between letters joins a compound ("loving-kindness" is the
// word lovingkindness, which the text may write either way); other punctuation inside
// it parts words as it does in the text; a word written with "'s" asks for the
// possessive.
void AddPiece(std::string_view piece, SearchTerm& term) {
  bool cased = false;
  if (!piece.empty() && piece.front() == '=') {
    cased = true;
    piece.remove_prefix(1);
  }
  bool prefix = false;
  while (!piece.empty() && piece.back() == '*') {
    prefix = true;
    piece.remove_suffix(1);
  }
  std::string joined;
  for (size_t i = 0; i < piece.size(); ++i) {
    const bool compound = piece[i] == '-' && i > 0 && i + 1 < piece.size() &&
                          IsWordChar(piece[i - 1]) && IsWordChar(piece[i + 1]);
    if (!compound) joined += piece[i];
  }
  std::string lowered;
  std::vector<VerseWord> words;
  SplitVerseWords(joined, lowered, words);
  for (const VerseWord& w : words) {
    SearchWord word;
    word.text = std::string(w.word);
    if (cased) word.cased = joined.substr(w.start, w.word.size());
    word.possessive = w.possessive;
    term.words.push_back(std::move(word));
  }
  if (prefix && !words.empty()) term.words.back().prefix = true;
}

// The word OR in capitals standing alone at `i`.
bool IsOrWord(std::string_view text, size_t i) {
  return text.substr(i, 2) == "OR" && (i == 0 || IsBlank(text[i - 1])) &&
         (i + 2 == text.size() || IsBlank(text[i + 2]));
}

// The terms of a search text without its range, joined into clauses.
void ParseTerms(std::string_view text, std::vector<SearchClause>& clauses) {
  bool either = false;  // the next term joins the clause before as another choice
  size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == '|' || IsOrWord(text, i)) {
      either = true;
      i += text[i] == '|' ? 1 : 2;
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
      while (end < text.size() && !IsBlank(text[end]) && text[end] != '"' && text[end] != '|')
        ++end;
      const std::string_view piece = text.substr(i, end - i);
      term.number = ParseStrongsNumber(piece);
      if (!term.number) AddPiece(piece, term);
      i = end;
    }
    if (term.words.empty() && !term.number) continue;
    if (either && !clauses.empty())
      clauses.back().either.push_back(std::move(term));
    else
      clauses.push_back(SearchClause{{std::move(term)}});
    either = false;
  }
}

// The last word "in" outside quotes, or npos.
size_t LastIn(std::string_view text) {
  size_t lastIn = std::string_view::npos;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (quoted || (i > 0 && !IsBlank(text[i - 1]))) continue;
    if (i + 2 < text.size() && (text[i] == 'i' || text[i] == 'I') &&
        (text[i + 1] == 'n' || text[i + 1] == 'N') && IsBlank(text[i + 2]))
      lastIn = i;
  }
  return lastIn;
}

// True for what follows "in" when a reader would take it for a place in the Bible
// though it names no book by a name, a listed abbreviation or a code: the beginning of
// a book's name ("galatia"), a word whose first five letters begin one ("colosse" for
// Colossians, "thessalonica"), or something with a number in it ("1 pt").
bool LooksLikeAPlace(std::string_view rest) {
  std::vector<ReferenceSpan> spans;
  if (ParseReferenceList(rest, spans, BookNaming::kAnyBeginning)) return true;
  if (std::any_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return true;
  constexpr size_t kLetters = 5;
  if (rest.size() < kLetters || !std::all_of(rest.begin(), rest.begin() + kLetters, [](char c) {
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
      }))
    return false;
  const std::string start(rest.substr(0, kLetters));
  return ParseBookName(start) != 0 || ParseBookName("1 " + start) != 0;
}

}  // namespace

int SearchQuery::FirstBook() const {
  int first = ranges.empty() ? 1 : 66;
  for (const ReferenceSpan& s : ranges) first = std::min(first, s.first.book);
  return first;
}

int SearchQuery::LastBook() const {
  int last = ranges.empty() ? 66 : 1;
  for (const ReferenceSpan& s : ranges) last = std::max(last, s.last.book);
  return last;
}

bool SearchQuery::InRange(const VersePlace& place) const {
  if (ranges.empty()) return true;
  return std::any_of(ranges.begin(), ranges.end(),
                     [&](const ReferenceSpan& s) { return SpanHolds(s, place); });
}

bool SearchQuery::WholeBooks() const {
  return std::all_of(ranges.begin(), ranges.end(), [](const ReferenceSpan& s) {
    return s.first.chapter == 0 && s.last.chapter == 0;
  });
}

size_t SearchRangeStart(std::string_view text) {
  const size_t in = LastIn(text);
  if (in == std::string_view::npos) return in;
  std::vector<ReferenceSpan> spans;
  if (!ParseReferenceList(Trimmed(text.substr(in + 3)), spans, BookNaming::kWholeNames))
    return std::string_view::npos;
  return in;
}

bool ParseSearch(std::string_view text, SearchQuery& query) {
  query = SearchQuery{};
  size_t end = text.size();
  const size_t in = LastIn(text);
  if (in != std::string_view::npos) {
    // Only references after "in" make a range, with their books named in full, by a
    // listed abbreviation or by a code: "churches in galatia" asks for the words, not
    // for Galatians.
    const std::string_view rest = Trimmed(text.substr(in + 3));
    if (ParseReferenceList(rest, query.ranges, BookNaming::kWholeNames))
      end = in;
    else if (LooksLikeAPlace(rest))
      query.notABook = std::string(rest);
  }
  ParseTerms(text.substr(0, end), query.clauses);
  return !query.clauses.empty();
}
