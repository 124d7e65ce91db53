// The commentaries' notes, keyed to the verses they cover, and the notes files.
//
// A module record, once its markup is gone, is a verse key and paragraphs of code page
// 437 text. How a record's notes cover verses depends on the commentary:
//   - by sections (Matthew Henry's Concise Commentary): a record keyed to a verse begins
//     a section that covers the verses up to the next section of its chapter, or to the
//     chapter's end;
//   - by verses (Scofield's notes): a record keyed to a verse is a note on that verse;
//   - by Psalms split at their headings (the Treasury of David, one record a Psalm): the
//     record is cut before each heading ("EXPOSITION", "HINTS TO THE VILLAGE PREACHER")
//     and each paragraph that begins with a verse label ("Verse 1.", "Verses 5, 6.",
//     "Ver. 3.", "Whole Psalm."); a part with a label covers those verses (the run from
//     the first to the last), any other the whole Psalm, and each part carries the
//     heading it stands under. Neighbouring parts under one heading with the same verses
//     are one part.
// In each, a record keyed to verse 0 of a chapter is a note on the chapter (it covers the
// chapter), one keyed to chapter 0 a note on the book.
//
// The files, one a chapter in the commentary's directory under notes/ of the data
// directory ("notes/mhcc/GEN001.txt"; the notes on a book in CODE000.txt), in code page
// 437 with CR LF line ends, lines of at most 79 characters (the width of a page):
//   - each note begins with a key line: character 30, the verses the note covers in the
//     book files' reference form ("GEN 1:3-5", a chapter "GEN 1", a book "GEN"), and,
//     when the note stands under a heading of its commentary, a tab and that heading (its
//     words before any remark in brackets, cut after a word to fit the line);
//   - its text follows, the paragraphs wrapped and one empty line between two of them;
//     the rows of a table and the items of a list are lines of their own, with no empty
//     line between them;
//   - each reference a note makes is written in the book files' form with its book
//     ("JOH 3:16", "GEN 1:31-2:3"), never broken across lines; no text line begins with
//     character 30.
#pragma once

#include <string>
#include <vector>

#include "data/builder/kjv_text.h"
#include "data/builder/verse_spans.h"

constexpr char kNoteMarker = 30;
constexpr int kNoteWidth = kDisplayWidth;

struct NoteParagraph {
  std::string text;      // code page 437; blanks inside references are kBoundBlank
  bool heading = false;  // a heading of the commentary (a title in the markup)
  bool line = false;     // a table row or a list item
};

struct NoteRecord {
  VerseId key;  // verse 0: the chapter; chapter 0: the book
  std::vector<NoteParagraph> paragraphs;
};

struct Note {
  VerseSpan covers;
  bool wholeBook = false;
  std::string title;  // the heading the note stands under, if any
  std::vector<NoteParagraph> paragraphs;
};

enum class NoteKeying { kSections, kVerses, kPsalmParts };

// The notes of a commentary's records (in key order), in the order of the verses they
// start at. A record keyed to a verse that the text lacks is left out and named in
// problems.
std::vector<Note> KeyNotes(const std::vector<NoteRecord>& records, NoteKeying keying,
                           const VerseOrder& order, std::vector<std::string>& problems);

// The verses a Treasury of David paragraph's label names ("Verses 5, 6." gives 5 to 6),
// within a Psalm of lastVerse verses: false when the paragraph begins with no label or
// names no verse of the Psalm; "Whole Psalm." gives 1 to lastVerse.
bool PsalmPartLabel(const std::string& paragraph, int lastVerse, int& first, int& last);

// The key line of a note, without its line end.
std::string NoteKeyLine(const Note& note, const VerseOrder& order);

struct NoteFile {
  std::string name;  // "GEN001.txt"
  std::vector<std::string> lines;
};

// The files of the notes: one for each chapter of the books given (all 66 books, or only
// the Psalms), empty where no note starts, and one for each book with a note on the book.
std::vector<NoteFile> NoteFiles(const std::vector<Note>& notes, const VerseOrder& order,
                                const std::vector<int>& books);

// A note the builder expects: the note covering `verse` starts at `start` and holds
// `words`.
struct KnownNote {
  VerseId verse;
  VerseId start;
  const char* words;
};

// The failures of the expectations, one message each; empty when all hold.
std::vector<std::string> CheckKnownNotes(const std::vector<Note>& notes,
                                         const std::vector<KnownNote>& known);
