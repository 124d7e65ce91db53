// The words of a verse as the data builder compares them: runs of letters (ASCII, the
// accented Latin letters of the Spanish text, Greek and Hebrew), read from UTF-8. Case is
// folded; a hyphen between two letters joins them ("Beth-el" is the word "bethel"), as an
// apostrophe between two letters does ("LORD's" and "LORD’s" are both "lord's"); the
// ligature æ is "ae" ("Æneas" is "aeneas").
// Everything else (punctuation, digits, blanks) stands between words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TextWord {
  size_t begin = 0;  // bytes [begin, end) of the text, as written
  size_t end = 0;
  std::string folded;  // lower case, without the joining hyphens, with ' for ’
};

std::vector<TextWord> SplitWords(std::string_view text);
