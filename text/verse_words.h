// The words of a verse as the word search sees them: the runs of letters and digits of
// its text in lower case, its lines joined, the reference left out. The search and the
// word index take words through these, so both see the same words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/book_text.h"

// The text with A..Z made a..z (bytes from 128 up are left as they are).
void LowerInto(std::string_view text, std::string& lowered);

// The lower-case words of a text. A possessive "'s" after a word goes with it.
void SplitWords(std::string_view text, std::string& lowered, std::vector<std::string_view>& words);

// A word of a text as the search's matcher reads it: the word in lower case (a view into
// the lowered text), where it starts (in the text and the lowered text alike), whether
// a possessive "'s" follows it, and whether a hyphen joins it to the next word
// ("loving-kindness").
struct VerseWord {
  std::string_view word;
  size_t start = 0;
  bool possessive = false;
  bool joined = false;
};

// The words of a text as SplitWords gives them, each with what the matcher needs.
void SplitVerseWords(std::string_view text, std::string& lowered, std::vector<VerseWord>& words);

// The verse's words as one text: its lines joined by blanks, each without its marker and
// line end, from just after the reference.
void VerseWordsText(const BookText& book, size_t verse, std::string& out);
