// `sorvel --notes REFERENCE`: a verse's notes printed as plain text, in the data directory.
#pragma once

#include <cstdio>

// Prints the notes of the verse the arguments name (joined by blanks; a chapter, a range
// or a list means its first verse) as the pager's C shows them: the title, an empty line,
// then the document's lines, in UTF-8 with LF line ends. Returns the exit code: 0 when
// printed, 1 when the verse is not in the Bible or the directory has no notes, 2 when the
// arguments are no reference (said on `err`).
int RunNotesCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
