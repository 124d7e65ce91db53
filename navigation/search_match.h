// The search's matcher: whether a verse's words answer a search, and which bytes of the
// lines a verse is shown in hold the words that the search asked for. The search, the
// word index's check of its candidates and the marks on the screen all go through it,
// so a word is found, and marked, by one set of rules.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/search_query.h"
#include "text/verse_words.h"

// The words of one verse text, split once for as many tries as are wanted.
struct VerseWords {
  std::string_view text;  // the text as it stands: "=LORD" compares with it
  std::string lowered;    // the same text in lower case
  std::vector<VerseWord> words;
  void Split(std::string_view verseText);
};

// Whether the verse holds a Strong's number (one of its words' tags carries it).
using NumberHeld = std::function<bool(const StrongsNumber&)>;

// True when the words answer every clause of the query: some phrase of each that is not
// excluded occurs, or some excluded one does not; a Strong's number occurs when
// `held` says so (with none, nowhere). The range is not looked at here.
bool WordsAnswer(const SearchQuery& query, const VerseWords& words,
                 const NumberHeld& held = nullptr);

// The same for a verse's text (plain words and punctuation, no reference), whose words
// carry the Strong's numbers given.
bool VerseMatches(const SearchQuery& query, std::string_view verseText,
                  const std::vector<StrongsNumber>& verseNumbers = {});

// Bytes [start, end) of line `line`.
struct MarkedSpan {
  size_t line = 0;
  size_t start = 0;
  size_t end = 0;
  bool operator==(const MarkedSpan&) const = default;
};

// Where the words that the search asked for stand in a verse shown over several lines:
// `lines` are all the lines of one verse as a document shows them, the first beginning
// with the verse's reference ("JOH 4:10 Jesus answered ..."), which is never marked.
// Every occurrence of a word or phrase the query asks for (any one of "a | b", a
// hyphenated compound as one span, a possessive with its "'s" when the search asked
// for the possessive) is given, a phrase word by word, in the order of the lines; an
// excluded word is never marked, nor a Strong's number (no word of the text spells it). It does not
// ask whether the verse answers the whole query: VerseMatches says that.
std::vector<MarkedSpan> MatchedSpans(const SearchQuery& query,
                                     const std::vector<std::string_view>& lines);
