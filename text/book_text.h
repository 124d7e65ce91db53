// The one reader of book files. A book file holds one line per row of text; a line
// whose first character is the marker 31 begins a verse and carries its reference
// ("JOH 3:16 For God so loved ..."), and every other line continues the verse before it.
// Lines are read by the text-file rules of the file services: a CR, an LF or CR LF ends
// a line, a Ctrl-Z ends the file, and a line keeps at most its first 255 characters
// (the rest of a longer one is skipped, never read as a line of its own).
//
// A book is read whole into a BookText: its lines, each put back with CR LF, in one
// text, and the index of its verses (chapter and verse to their lines and their place
// in the text), so that the verses of a reference are one call. The document loader
// reads the same lines one at a time (ReadBookLine), keeping only what it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_services.h"
#include "text/reference.h"
#include "text/translation.h"

inline constexpr char kVerseMarker = '\x1f';
// The most characters of a line that any reader keeps.
inline constexpr int kBookLineLimit = 255;

// One verse of a book: its place as its verse line writes it (the book is the file's,
// whatever code the line carries; 0 where the line has no number), its verse line, and
// where its text begins in BookText::text, just after the reference.
struct BookVerse {
  VersePlace place;
  uint32_t line = 0;
  uint32_t textStart = 0;
};

struct BookText {
  int book = 0;
  std::string text;               // every line, each followed by CR LF
  std::vector<uint32_t> starts;   // where each line starts in text, and text's size last
  std::vector<BookVerse> verses;  // in file order; a verse's lines run to the next verse

  size_t LineCount() const { return starts.empty() ? 0 : starts.size() - 1; }
  // Line i without its CR LF.
  std::string_view Line(size_t i) const {
    return std::string_view(text).substr(starts[i], starts[i + 1] - starts[i] - 2);
  }
  // Lines [first, end) as one piece of the text, CR LF after each.
  std::string_view Lines(size_t first, size_t end) const {
    return std::string_view(text).substr(starts[first], starts[end] - starts[first]);
  }
  // The first line of verse v and the line after its last.
  size_t VerseLine(size_t v) const { return verses[v].line; }
  size_t VerseEndLine(size_t v) const {
    return v + 1 < verses.size() ? verses[v + 1].line : LineCount();
  }
  // The verse's lines as the file holds them, CR LF after each; and where they stand in
  // the text.
  std::string_view VerseLines(size_t v) const { return Lines(VerseLine(v), VerseEndLine(v)); }
  size_t VerseOffset(size_t v) const { return starts[VerseLine(v)]; }
  // Line l of verse v as text: the verse line from just after its reference, any other
  // line without its marker; no line end.
  std::string_view VerseLineText(size_t v, size_t l) const {
    std::string_view line = Line(l);
    line.remove_prefix(l == VerseLine(v) ? verses[v].textStart - starts[l]
                                         : (line.empty() ? 0 : 1));
    return line;
  }
  // The verse whose lines hold the character at `offset` of the text; kNoVerse for the
  // lines before the first verse, which belong to none.
  static constexpr size_t kNoVerse = static_cast<size_t>(-1);
  size_t VerseAt(size_t offset) const;
};

// Reads the book file `name` (a DOS name, as BookFileName gives it) whole into `book`,
// its verses numbered as book `number`. False, with nothing read, when there is no such
// file (FileExists); any other failure is the error stop of the file services.
bool ReadBookText(std::string_view name, int number, BookText& book);
// The same for a reader that passes a book over instead (the word search and its index):
// false also when the file cannot be opened or is no regular file, or is beyond any
// book's size; `error`, when given, then says which (the DOS error number of the open,
// kOutOfMemory for the size; kFileNotFound or kPathNotFound when there is no such file).
// A failing disk in the middle of the file is still the error stop.
bool TryReadBookText(std::string_view name, int number, BookText& book, int* error = nullptr);

// The verses of the book that a run of verses holds, in file order: a whole book, a
// chapter, a verse, or anything from one verse to another, across chapters and books.
// A run whose end lies past the verses there is takes those there are.
std::vector<uint32_t> VersesOf(const BookText& book, const ReferenceSpan& span);

// Where a run written to end at a verse or chapter that the book does not have ("Gen
// 3:23-40" in a chapter of 24 verses, "Gen 49-60") stops instead: the last verse of the
// book that it holds. kNoVerse when its end is in the book as written, when it names no
// verse of the book, or when it ends in another book.
size_t CutEnd(const BookText& book, const ReferenceSpan& span);

// The verse's text on one line: each of its lines without its marker and the blanks
// around what it carries, joined by single blanks, the reference left out.
void AppendVerseText(const BookText& book, size_t verse, std::string& out);

// The next line of a file in the book-file form, open for reading: at most
// kBookLineLimit characters, its line end taken off. False at the end of the file.
bool ReadBookLine(TextFile& file, std::string& line);

// The reference that a line begins with ("JOH 3:16 For God ...", the marker gone, as a
// loaded document shows it), when it is the first line of a verse: a book list code, a
// blank, chapter:verse, then a blank or nothing. False for any other line.
bool VerseLineReference(std::string_view text, BibleRef& ref);

// Book files read whole, each at most once while the shelf is kept (a command of the
// command line, a compile): the first ask reads the file, later asks get the same text.
struct BookShelf {
  explicit BookShelf(const Translation& t) : translation(t) {}
  // Book 1..66 by its code in the book list, or by a file name of the translation's
  // directory (the code form of a study guide line names any file there); nullptr when
  // the file is missing. A missing file is asked for again at the next ask.
  const BookText* Book(int number);
  const BookText* File(const std::string& name, int number);

  const Translation& translation;
  std::map<std::string, BookText> books;
};
