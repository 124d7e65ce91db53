// A commentary record's OSIS markup as the paragraphs of a note: the markup removed, a
// paragraph at each paragraph mark, title, table row, list item and line break; the
// cells of a row on one line, two blanks apart; a footnote kept where it stands, in square
// brackets; and each reference written in the book files' form with its book ("JOH 3:16"), its
// blanks bound so that a wrapped line never breaks inside one.
//
// What a reference element becomes:
//   - the references it names, joined by "; ", in place of the words the author wrote
//     ("Genesis 1:5,14" with osisRef "ge 1:5 ge 1:14" gives "GEN 1:5; GEN 1:14"; the
//     half-written " 45:18" of Scofield's "isa 45:18" gives "ISA 45:18"), when those
//     words are a reference;
//   - the author's words followed by the references in brackets, when they are words
//     ("Read first chapter of Genesis" gives "Read first chapter of Genesis (GEN 1)");
//   - in the OSIS modules, a run that the module makes run backwards to another chapter
//     ("Jer.50.1-Jer.3.8" for the author's "Jr 50:1-3,8") as the run the author wrote,
//     "JER 50:1-3" (the end's chapter is the run's last verse), or else its first verse;
//   - the author's words alone when the attribute names no verse of the text; and, in the
//     OSIS modules, when the words are a bare number that does not go on a list of verses
//     of the reference before it: those are the numbers of an author's points ("Mt 5:28.
//     2. She took.") that the module's makers took for verses.
#pragma once

#include <string_view>
#include <vector>

#include "data/builder/commentary.h"
#include "data/builder/verse_spans.h"

enum class ReferenceForm { kOsis, kScofield };

struct ReferenceCounts {
  int elements = 0;            // reference elements met
  int parts = 0;               // references they name (a Scofield attribute may name several)
  int written = 0;             // references written into the notes
  int unread = 0;              // references naming no verse of the text, left as words
  int mended = 0;              // runs the module has running backwards, read as written
  int numbersAsText = 0;       // bare numbers kept as the author's words
  int acrossChapters = 0;      // written references that run across chapters or books
  int readerReadsWritten = 0;  // written references the program's reference reader reads
  // Scofield's references as written in the attribute ("mt 19:4-6"): those the program's
  // reference reader reads as they stand, and those it reads as the same verses.
  int readerReads = 0;
  int readerReadsSame = 0;
  void Add(const ReferenceCounts& o);
};

struct NoteTextCounts {
  ReferenceCounts references;
  int footnotes = 0;
  int tableRows = 0;
  int unknownCharacters = 0;  // written as "?"
};

// The paragraphs of one record's markup, without empty ones.
std::vector<NoteParagraph> CommentaryParagraphs(std::string_view osis, ReferenceForm form,
                                                const VerseOrder& order, NoteTextCounts& counts);
