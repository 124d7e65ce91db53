// What a word search asks for, and the reading of a search text into it: clauses that a
// verse must all answer, each one phrase or several ("a | b"), a phrase being words
// that must (or, excluded, must not) stand in the verse one after another; and the part
// of the Bible the search covers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/reference.h"
#include "text/strongs.h"

// One word of a search, lower case; a prefix matches every word that begins with it.
struct SearchWord {
  std::string text;
  bool prefix = false;
  // "=LORD": the word as written, which the verse must write the same, case and all;
  // empty when case does not matter.
  std::string cased;
  // "God's": only the word with its possessive "'s" answers; without it the possessive
  // counts as the word.
  bool possessive = false;
};

// A phrase: one word, or a run of words that must stand in the verse one after another
// (a quoted phrase, or "beth-el" made one word); or a Strong's number ("G25"), which a
// verse holds when one of its words carries it (the word tags say so). Excluded, it
// must not occur.
struct SearchTerm {
  std::vector<SearchWord> words;  // none for a number
  bool excluded = false;
  std::optional<StrongsNumber> number;
};

// What a verse must answer: one of the phrases ("faith | hope" holds either).
struct SearchClause {
  std::vector<SearchTerm> either;
};

// The most words a search of the command line may ask for: what a screen line holds
// (40 one-letter words and their blanks). The F prompt's field holds fewer.
inline constexpr size_t kMostSearchWords = 40;

struct SearchQuery {
  std::vector<SearchClause> clauses;
  // The parts of the Bible searched (any of them); none for the whole Bible.
  std::vector<ReferenceSpan> ranges;
  // What followed the last "in" when it read as a place or a range the way people
  // abbreviate ("galatia", "1 pt") but names no book by its name, a listed
  // abbreviation or a code: searched as words, and said so.
  std::string notABook;

  int FirstBook() const;
  int LastBook() const;
  bool InRange(const VersePlace& place) const;
  // True when the ranges are whole books (or the whole Bible).
  bool WholeBooks() const;
};

// Reads a search text: words, "quoted phrases", word* prefixes, Strong's numbers (G25,
// h07225: the letter in either case, then the number, padded or not), -excluded words,
// phrases or numbers, "a | b" (or "a OR b") for either, =Word for that case exactly, Word's for the
// possessive alone, and an optional "in" and references at the end ("in 1jn", "in
// rom-jude", "in gen 1, exo 2"). False when the text asks for nothing that a verse could
// answer (no word at all).
bool ParseSearch(std::string_view text, SearchQuery& query);

// Where the range at the end of a search text begins (its "in"), or npos when it has
// none.
size_t SearchRangeStart(std::string_view text);
