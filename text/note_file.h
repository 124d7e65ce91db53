// Readers of the notes files: the commentaries' chapter files, and the references written
// in their lines. Pure: each takes the text of a file or a line and needs nothing loaded.
//
// A commentary's notes on a chapter are in NoteFileName(source, book, chapter), a DOS
// name like the book files' ("notes\mhcc\GEN001.txt"; chapter 0 for the notes on the
// whole book, "notes\mhcc\OBA000.txt", where a commentary has them), in code page 437,
// lines ending in CR LF (a lone LF is taken too), at most 79 characters. Each note is a
// key line, then its text:
//
//   <30>GEN 1:3-5                  the verses the note covers (a chapter "GEN 1", the
//   <30>PSA 23:1<TAB>EXPOSITION    book "GEN"), and the heading it stands under, if any
//   Verses 3-5                     text lines, wrapped; an empty line between paragraphs
//   ...                            (none between the rows of a table or a list's items)
//
// The references a note makes are written in the book files' form with their book ("JOH
// 3:16", "1CO 2:11", "PSA 119:105-112", "NUM 17", "GEN 1:31-2:3"), each whole on one
// line; FindNoteReferences finds them on a line, for the reference reader to read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/reference.h"

constexpr char kNoteKeyMarker = '\x1e';

// A run of verses, from first to last in the Bible's order.
struct VerseRun {
  VersePlace first;
  VersePlace last;
  auto operator<=>(const VerseRun&) const = default;
};
// The verse a run of verses ends at when it runs to its chapter's end ("GEN 1": the whole
// chapter), and the chapter when it runs to its book's end ("GEN": the whole book).
constexpr int kToTheEnd = 999;

// The commentaries, in the order the notes of a verse show them.
struct NoteSource {
  const char* directory;  // below notes/ in the data directory
  const char* title;      // the heading of its part of the notes
  int book = 0;           // the one book it is on (the Psalms), 0 for the whole Bible
};
constexpr NoteSource kNoteSources[] = {
    {"mhcc", "Matthew Henry's Concise Commentary"},
    {"scofield", "Scofield Reference Notes (1917)"},
    {"tdavid", "The Treasury of David (C. H. Spurgeon)", 19},
};

// The DOS name of a commentary's notes on a chapter (0: on the book), from the book's
// code: NoteFileName("mhcc", "GEN", 1) is "notes\mhcc\GEN001.txt".
std::string NoteFileName(std::string_view directory, std::string_view code, int chapter);

// The run of verses a key line or a written reference names, in the book files' form:
// "GEN", "GEN 1", "GEN 1:3", "GEN 1:3-5", "GEN 1:31-2:3", "GEN 50:26-EXO 1:2". A chapter
// runs to verse kToTheEnd, a book from 1:1 to kToTheEnd:kToTheEnd. False for anything
// else.
bool ReadVerseRun(std::string_view text, VerseRun& run);

struct NoteEntry {
  VerseRun covers;
  std::string key;    // as the key line writes it, "GEN 1:3-5"
  std::string title;  // the heading, or empty
  std::vector<std::string> lines;
};

// The notes of a chapter file, in file order. False, with a message, for text before the
// first key line or a key line that names no verses.
bool ParseNoteFile(std::string_view text, std::vector<NoteEntry>& notes, std::string& error);

// True when the note covers the verse.
bool NoteCovers(const NoteEntry& note, const VersePlace& verse);

// A reference written on a line: the bytes [begin, begin + length).
struct NoteReference {
  size_t begin;
  size_t length;
};

// The references written on a line, left to right: a book code of the book list in
// capitals, a blank and chapter[:verse[-[chapter:]verse]] (or, across books, "-CODE
// chapter:verse"), standing alone: no letter or digit before or after it, nor numbers
// after it that it cannot take ("GEN 1:3000").
std::vector<NoteReference> FindNoteReferences(std::string_view line);
