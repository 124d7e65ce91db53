// The words of a verse as the word search sees them: the runs of letters and digits of
// its text in lower case and without accents, its lines joined, the reference left out.
// The search, the word index and whatever marks the words found take words through
// these, so all see the same words.
//
// Accents are folded here, and only here: the code page's accented letters (text/
// code_page_text.h puts a translation's letters into it) are letters of words, and each
// stands for its plain lower-case letter, one byte for one, so "senor" and "señor"
// both find "Señor" and a word's bytes stay where they are in the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/book_text.h"

// The text with A..Z made a..z and the code page's accented letters (128..154, 160..165)
// their plain lower-case letters; every other byte is left as it is.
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
