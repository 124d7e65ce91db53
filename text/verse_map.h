// A translation's verse map, the file "verses.map" in its book directory beside the book
// files ("web\verses.map"). The book files of a translation are written in the KJV's
// numbering: the line of each KJV verse holds the translation's text for that verse, so
// two translations' lines pair verse by verse. The map says where that text stands in
// the translation itself, for every verse where that is not the verse of the same
// number, and which verses the translation lacks. Text, CR LF line ends; a line starting
// with ";" is a comment. One line per verse:
//
//   CODE C:V SOURCE...
//
// CODE C:V is the KJV verse (a code of the book list, "LUK 17:36"). SOURCE is one of:
//   -          the translation has no text for this verse: its line has no text, and the
//              reader shows it as not in this translation;
//   ^          its text is run together with the verse before, whose line holds both;
//              its own line has no text;
//   C:V        the translation's verse of that number in the same book, whole;
//   C:Vx       part x (a, b, c, ...) of that verse, cut where the verses' texts part:
//              "13:33b" is the second of the pieces its text was cut into.
// Several sources, separated by blanks, stand in that order in the verse's line. A verse
// not listed has the text of the translation's verse of the same number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/reference.h"

enum class MapKind { kOther, kMissing, kWithPrevious };

struct MapSource {
  int chapter = 0;
  int verse = 0;
  char part = 0;  // 0 for the whole verse, else 'a' to 'z'
  bool operator==(const MapSource&) const = default;
};

struct MapEntry {
  VersePlace place;  // the KJV verse
  MapKind kind = MapKind::kOther;
  std::vector<MapSource> sources;  // kOther: at least one
  bool operator==(const MapEntry&) const = default;
};

// The entries of a map file in file order. False, with the line's number and what is
// wrong in error, at the first line that is neither a comment, nor empty, nor an entry
// (a book code of the book list, a chapter and verse, and a source).
bool ParseVerseMap(std::string_view text, std::vector<MapEntry>& entries, std::string& error);

// An entry's line, without the line end.
std::string VerseMapLine(const MapEntry& entry);

// The entry for a KJV verse, or nullptr when the verse has the text of its own number.
const MapEntry* FindMapEntry(const std::vector<MapEntry>& entries, const VersePlace& place);
