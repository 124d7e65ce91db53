// Arbitrary text as a word search and a verse (the search on the first line, the verse
// after it): the search's words must be plain lower-case words, a verse made of the
// search's own words (and carrying its Strong's numbers) must answer a search with
// nothing excluded, and, where no word keeps its case and no "or" could turn into OR,
// neither the case of the verse nor that of the search may change the answer. The marks
// must lie within the verse's line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "navigation/word_search.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// True when the text holds the word "or" in any case, which in capitals joins two
// phrases.
bool HasWordOr(const std::string& text) {
  for (size_t at = 0; at + 2 <= text.size(); ++at) {
    const bool before = at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t';
    const bool after = at + 2 == text.size() || text[at + 2] == ' ' || text[at + 2] == '\t';
    if (before && after && (text[at] | 0x20) == 'o' && (text[at + 1] | 0x20) == 'r') return true;
  }
  return false;
}

}  // namespace

int fuzz::FuzzWordSearch(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string search = input.substr(0, newline);
  const std::string verse =
      newline == std::string::npos ? std::string() : input.substr(newline + 1);
  SearchQuery query;
  if (!ParseSearch(search, query)) return 0;
  bool excludes = false;
  bool cased = false;
  std::string own;
  std::vector<StrongsNumber> ownNumbers;
  for (const SearchClause& clause : query.clauses) {
    if (clause.either.empty()) fuzz::Fail("a clause without a phrase");
    for (const SearchTerm& term : clause.either) {
      if (term.words.empty() == !term.number) fuzz::Fail("a term of neither words nor a number");
      if (term.number && !term.excluded) ownNumbers.push_back(*term.number);
      excludes = excludes || term.excluded;
      for (const SearchWord& word : term.words) {
        if (word.text.empty()) fuzz::Fail("an empty word");
        for (char c : word.text)
          if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            fuzz::Fail("a word that is not lower-case letters and digits: " + word.text);
        cased = cased || !word.cased.empty();
        if (!term.excluded)
          own += (word.cased.empty() ? word.text : word.cased) + (word.possessive ? "'s " : " ");
      }
      if (!term.excluded) own += "; ";
    }
  }
  if (query.FirstBook() < 1 || query.LastBook() > 66) fuzz::Fail("a range outside the Bible");
  if (!excludes && !VerseMatches(query, own, ownNumbers))
    fuzz::Fail("its own words do not answer: " + own);

  const bool answers = VerseMatches(query, verse, ownNumbers);
  for (const MarkedSpan& s : MatchedSpans(query, {verse}))
    if (s.line != 0 || s.start >= s.end || s.end > verse.size())
      fuzz::Fail("a mark outside the verse's line");
  if (cased || HasWordOr(search)) return 0;
  if (VerseMatches(query, Upper(verse), ownNumbers) != answers)
    fuzz::Fail("the verse's case changed the answer");
  SearchQuery upper;
  if (!ParseSearch(Upper(search), upper) || VerseMatches(upper, verse, ownNumbers) != answers)
    fuzz::Fail("the search's case changed the answer");
  return 0;
}
