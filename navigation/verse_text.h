// The verses of a book file as the word search sees them: the file read whole, each
// verse the bytes from its verse line (marker 31) to the next, and its words the runs of
// letters and digits of its text in lower case, the reference left out. The search and
// the word index read verses through these, so both see the same words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/search_query.h"

// Opens a host path for reading when it is a regular file; -1 otherwise. A named pipe or
// a device put where a data file belongs must not hold the search up, so the open does
// not wait and anything but a regular file is closed again at once.
int OpenRegularFile(const std::string& hostPath);

// The book file of book 1..66 ("kjv\CODE.txt"), whole, cut at a Ctrl-Z, into bytes
// (whose memory is reused); false when it cannot be read or is empty.
bool ReadBookFile(int book, std::string& bytes);

// The text with A..Z made a..z (bytes from 128 up are left as they are).
void LowerInto(std::string_view text, std::string& lowered);

// The lower-case words of a text. A possessive "'s" after a word goes with it.
void SplitWords(std::string_view text, std::string& lowered, std::vector<std::string_view>& words);

// The start of the next verse line at or after `from`, or the end of the text.
size_t NextVerseStart(std::string_view text, size_t from);
// The start of the verse line at or before `at`, or npos when no verse begins there.
size_t VerseStartBefore(std::string_view text, size_t at);

// The verse whose line starts at `start` (its marker) and ends before `end`: its place,
// read from the reference, and where its text begins, just after the reference.
struct VerseHead {
  VersePlace place;
  size_t textStart = 0;
};
VerseHead ReadVerseHead(std::string_view text, size_t start, size_t end, int book);

// The verse's words as one text: its lines from `from` joined by blanks, each without its
// marker and line end.
void VerseWordsText(std::string_view text, size_t from, size_t end, std::string& out);

// The verse's lines as the file holds them (marker first, no line ends).
void AddLines(std::string_view text, size_t start, size_t end, std::vector<std::string>& lines);
