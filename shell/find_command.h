// `sorvel --find WORDS...`: the word search from the command line, in the data directory.
#pragma once

#include <cstdio>

#include "shell/bible_options.h"

// Prints the verses that answer the search made of the arguments (joined by blanks),
// one a line as `sorvel REFERENCE...` prints verses, or with "--count" among them only their
// number. Returns the exit code: 0 when a verse was found, 1 when none was, 2 when there is nothing
// to search for or the book list cannot be read (said on `err`). The search is made in
// the choice's first translation; each verse found is followed by the same verse of
// its second when it names one.
int RunFindCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                   const BibleChoice& choice = {});
