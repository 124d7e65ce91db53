// What a word search asks for: the words and phrases that must or must not stand in a
// verse, and the part of the Bible it covers, from one verse's place to another's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "text/reference.h"
#include "text/strongs.h"

// One word of a search, lower case; a prefix matches every word that begins with it.
struct SearchWord {
  std::string text;
  bool prefix = false;
};

// What must (or, excluded, must not) occur in a verse: one word, or a run of words that
// must stand in the verse one after another (a quoted phrase), or a Strong's number
// ("G25"), which a verse holds when one of its words carries it (the word tags say so).
struct SearchTerm {
  std::vector<SearchWord> words;  // none for a number
  bool excluded = false;
  std::optional<StrongsNumber> number;
};

// The most words a search of the command line may ask for: what a screen line holds
// (40 one-letter words and their blanks). The F prompt's field holds fewer.
inline constexpr size_t kMostSearchWords = 40;

struct SearchQuery {
  std::vector<SearchTerm> terms;
  // The part of the Bible searched, both ends included.
  VersePlace first{1, 0, 0};
  VersePlace last{66, 9999, 9999};
};
