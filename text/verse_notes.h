// The notes of one verse as one document: the commentaries' notes that cover it, each
// commentary under its heading, then its related verses, the other references of every
// Nave's topic that lists it (nearest first) and the references the notes cite. The
// pager shows it (C) and the command line prints it (--notes); both take it from here.
//
// Its lines are code page 437 text of at most 79 characters, as a pager row shows them;
// an empty line is a blank row. The references in it are written in the book files'
// form ("JOH 3:16", "GEN 1:31-2:3"), each whole on one line, so that FindNoteReferences
// finds them and the reference reader reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/reference.h"

struct VerseNotes {
  std::string title;  // "Notes on John 3:16"
  std::vector<std::string> lines;
};

enum class NotesMade {
  kMade,
  kNoNotes,      // the data directory has none (one built before them), or they are broken
  kNoSuchVerse,  // the verse is not in the Bible
};

// The notes of the verse, read from the notes files of the data directory (notes\...).
// Anything but kMade comes with a message in `error`. A commentary without a file for the
// verse's chapter has nothing on it; a notes file that cannot be read is said in its
// part of the document.
NotesMade BuildVerseNotes(const VersePlace& verse, VerseNotes& notes, std::string& error);

// The notes' title, "Notes on John 3:16", and the verse a title names (false for any
// other text).
std::string NotesTitle(const VersePlace& verse);
bool NotesTitleVerse(std::string_view title, VersePlace& verse);

// The heading of a part of the document: the title between rules of character 196, a
// whole row wide.
std::string NotesHeading(std::string_view title);
