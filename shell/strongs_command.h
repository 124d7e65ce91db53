// `sorvel --strongs NUMBER...`: lexicon entries from the command line, in the data
// directory.
#pragma once

#include <cstdio>

// Prints the lexicon entry of each Strong's number given ("G25", "h07225"), as UTF-8
// with the original word: its head line (number, word, transliteration, pronunciation),
// its definition and the KJV's renderings, one line each, a blank line between entries.
// Returns the exit code: 0 when every entry was printed, 1 when a number has none (said
// on `err`, the others printed), 2 for an argument that is no number, none at all, or a
// lexicon that cannot be read.
int RunStrongsCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
