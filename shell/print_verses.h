// `sorvel REFERENCE...`: the verses named, printed to standard output without a screen.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "text/book_text.h"

// Exit codes of the command line.
constexpr int kPrintedAll = 0;
constexpr int kNamedNothing = 1;  // a reference without verses here, or unreadable data
constexpr int kUsageError = 2;
// Standard output could not take the text (a full disk, a closed pipe, a file size
// limit): whatever else went right, what was asked for did not arrive.
constexpr int kCannotWriteOutput = 3;

// The reason the last I/O error stop gave, as its "sorvel: ..." line on the screen model
// (a command-line run writes its stops there, never on a terminal).
std::string StopReason();

// Prints every verse that the arguments name, from the book files of the current
// directory, one verse a line ("John 3:16 For God so loved ..."), in UTF-8 with LF line
// ends. The arguments are references, lists and ranges as people write them; one may
// stand in several arguments ("John" "3:16,18"), as a shell splits it. Every part prints
// in the order given; a range whose end lies past its chapter's (or book's) last verse
// prints to that verse and says so on `err`. Returns the exit code: 0 when every part
// printed, 1 when one named no verse (told on `err`, the others still printed), 2 when
// an argument is no reference (told on `err`, the references among the others still
// printed), 3 when standard output could not be written.
int PrintVerses(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// Command-line arguments, in the terminal's codeset, as the texts the reader would hold
// had they been typed into a field: CP437, the dashes, curly quotes, ellipsis and
// no-break space copied from a document in their ASCII forms. The locale is read once
// for all of them.
std::vector<std::string> TypedArguments(const std::vector<std::string>& args);

// CP437 text in UTF-8, as the command line writes every text.
std::string Cp437ToUtf8(const std::string& cp437);

// Appends one printed verse and its line end, in UTF-8: the book's name, chapter:verse
// and the verse's text (CP437 in the book, its lines joined by single blanks).
void AppendPrintedVerse(const BookText& book, size_t verse, std::string& out);
