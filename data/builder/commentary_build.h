// The three commentaries Sorvel shows beside a verse, from Debian's SWORD packages, and
// what the builder makes of each: its records converted into notes keyed to verses, the
// notes checked against a few that must be there, and the files of notes/<dir>/.
//
//   Matthew Henry's Concise Commentary (sword-comm-mhcc), by sections. Its installed
//     configuration names the driver zCom4, but its index holds the 10-byte entries of
//     zCom: read that way mod2imp prints "Error reading ulCompOffset" and gives empty or
//     misplaced text (Genesis 1:3 blank). It is read through a private copy of the
//     configuration with ModDrv=zCom.
//   The Scofield Reference Notes of 1917 (sword-comm-scofield), by verses, with its own
//     short forms of references.
//   C. H. Spurgeon's Treasury of David (sword-comm-tdavid), one record a Psalm, split at
//     its headings and verse labels.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/builder/commentary.h"
#include "data/builder/commentary_text.h"
#include "data/builder/sword_module.h"
#include "data/builder/verse_spans.h"

struct CommentaryModule {
  std::string module;   // as mod2imp names it
  std::string package;  // the Debian package that installs it
  std::string dir;      // its folder under notes/ in the data directory
  ReferenceForm form;
  NoteKeying keying;
  // Settings that a private copy of the installed configuration replaces.
  std::vector<std::pair<std::string, std::string>> configuration;
  std::vector<int> books;        // the books it has notes on (for its files)
  std::vector<KnownNote> known;  // notes that must be there
};

// The three, in the order the notes show them.
const std::vector<CommentaryModule>& Commentaries();

struct CommentaryBuild {
  int records = 0;  // records with text
  std::vector<Note> notes;
  std::vector<NoteFile> files;
  NoteTextCounts counts;
  size_t found = 0;                   // references the reader finds on the files' lines
  size_t longLines = 0;               // lines longer than a page is wide
  std::vector<std::string> problems;  // anything that makes the build fail
};

// The commentary's notes and files from its module's records.
CommentaryBuild BuildCommentary(const CommentaryModule& module,
                                const std::vector<SwordRecord>& records, const VerseOrder& order);

// One paragraph for the builder's report: what was read and written.
std::string CommentaryReport(const CommentaryModule& module, const CommentaryBuild& build);
