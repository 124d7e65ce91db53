// The documents that a run makes in memory and shows in place of the one read (the
// search results, a lexicon entry, a verse's notes): their names, which no file of the data
// directory has, and whether one is shown. The configuration never names them: while one is shown,
// the exit records the document read before it.
#pragma once

#include <string_view>

#include "shell/globals.h"

// The name of the results document, which is held in memory (HoldText) and never
// written to the disk: no book, guide, compiled guide or configuration has that name,
// and a file of that name left by an older run is never read.
inline constexpr std::string_view kResultsFile = "~found~.txt";
// The name a lexicon entry is held under, likewise.
inline constexpr std::string_view kLexiconEntryFile = "~lexicon~.txt";
// The name a verse's notes are held under, likewise.
inline constexpr std::string_view kNotesFile = "~notes~.txt";

// True while the results, a lexicon entry or a verse's notes stand in for the document
// read before.
inline bool HeldDocumentShown() {
  return DocPath == kResultsFile || DocPath == kLexiconEntryFile || DocPath == kNotesFile;
}
