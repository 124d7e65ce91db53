// Reading Scofield's short forms of references.
#include "data/builder/note_refs.h"

#include "text/reference.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A number of one to three digits at text[pos], moving pos past it; 0 when there is none.
int Number(std::string_view text, size_t& pos) {
  int value = 0;
  size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos]) && pos - start < 3)
    value = value * 10 + (text[pos++] - '0');
  return value;
}

// A book abbreviation at text[pos] (a digit may lead: "1co"), moving pos past it; 0 when
// none is there or it names no book.
int BookAt(std::string_view text, size_t& pos) {
  size_t start = pos;
  if (pos < text.size() && IsDigit(text[pos])) ++pos;
  if (pos >= text.size() || !IsLetter(text[pos])) {
    pos = start;
    return 0;
  }
  while (pos < text.size() && IsLetter(text[pos])) ++pos;
  return ScofieldBook(text.substr(start, pos - start));
}

bool StartsBook(std::string_view text, size_t pos) {
  return pos < text.size() &&
         (IsLetter(text[pos]) ||
          (IsDigit(text[pos]) && pos + 1 < text.size() && IsLetter(text[pos + 1])));
}

// One part at text[pos]: [book] chapter[:verse][-[book] [chapter:]verse]. book is the
// book of the part before, and becomes this part's. False when the part cannot be read;
// pos is then wherever reading stopped.
bool ReadPart(std::string_view text, size_t& pos, int& book, VerseId& from, VerseId& to) {
  if (StartsBook(text, pos)) {
    book = BookAt(text, pos);
    if (book == 0) return false;
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  if (book == 0) return false;
  int chapter = Number(text, pos);
  if (chapter == 0) return false;
  int verse = 0;
  if (pos < text.size() && (text[pos] == ':' || text[pos] == '.')) {
    ++pos;
    verse = Number(text, pos);
    if (verse == 0) return false;
  }
  from = {book, chapter, verse};
  to = {book, chapter, verse == 0 ? 999 : verse};
  if (pos < text.size() && text[pos] == '-') {
    ++pos;
    int endBook = book;
    if (StartsBook(text, pos)) {
      endBook = BookAt(text, pos);
      if (endBook == 0) return false;
      while (pos < text.size() && text[pos] == ' ') ++pos;
    }
    int n = Number(text, pos);
    if (n == 0) return false;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      int v = Number(text, pos);
      if (v == 0) return false;
      to = {endBook, n, v};
    } else if (endBook != book || verse == 0) {
      to = {endBook, n, 999};  // a run of chapters
    } else {
      to = {book, chapter, n};
    }
  }
  return pos == text.size() || text[pos] == ' ';
}

}  // namespace

int ScofieldBook(std::string_view abbreviation) {
  std::string lower;
  for (char c : abbreviation) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower == "jud") return 7;
  return ParseBookName(lower);
}

std::vector<ScofieldPart> ScofieldParts(std::string_view osisRef, const VerseOrder& order) {
  std::vector<ScofieldPart> parts;
  int book = 0;
  size_t pos = 0;
  while (pos < osisRef.size()) {
    while (pos < osisRef.size() && osisRef[pos] == ' ') ++pos;
    if (pos >= osisRef.size()) break;
    const size_t start = pos;
    if (osisRef.substr(pos, 9) == "Scofield:") pos += 9;
    VerseId from, to;
    ScofieldPart part;
    if (ReadPart(osisRef, pos, book, from, to) && !(to < from)) {
      part.span = order.Clip(from, to);
    } else {
      // What cannot be read runs to the next book named after a blank.
      while (pos < osisRef.size() && !(osisRef[pos] == ' ' && StartsBook(osisRef, pos + 1))) ++pos;
      while (pos > start && osisRef[pos - 1] == ' ') --pos;
    }
    part.text = std::string(osisRef.substr(start, pos - start));
    parts.push_back(std::move(part));
  }
  return parts;
}
