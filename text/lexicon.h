// The lexicon of Strong's numbers, the file "sorvel.lex" of the data directory: for each
// number of Strong's Greek and Hebrew dictionaries, the original word, its
// transliteration (the Hebrew is written right to left, so a terminal shows the
// transliteration), its pronunciation, Strong's definition, and how the KJV renders it,
// counted over the word tags of the KJV text ("love 51, loved 29, loveth 20").
//
// The file is text, UTF-8, CR LF line ends; a line starting with ";" is a comment. An
// entry is a run of field lines ended by an empty line; the first field is the number:
//
//   entry G25
//   word ἀγαπάω
//   translit agapáō
//   pron ag-ap-ah'-o
//   def perhaps from ἄγαν ágan (much) [or compare H5689]; to love (in a social or
//    moral sense):--(be-)love(-ed). Compare G5368.
//   kjv love 135, loved 104, beloved 7, ...
//
// A field is its name, a blank and its text; a long text goes on in lines that start
// with a blank (the lines joined with one blank give it back), no line longer than
// kLexiconWidth characters. A field may be missing or empty (an entry Strong's marks "Not Used" has
// only its definition; a number the KJV text never tags has no kjv line). Entries come
// in the order of the numbers, Greek first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/strongs.h"
#include "text/text_pieces.h"

inline constexpr int kLexiconWidth = 79;
inline constexpr const char* kLexiconFile = "sorvel.lex";

struct LexiconEntry {
  StrongsNumber number;
  std::string word;
  std::string transliteration;
  std::string pronunciation;
  std::string definition;
  std::string renderings;  // "love 51, loved 29, loveth 20"
  bool operator==(const LexiconEntry&) const = default;
};

// Every entry of a lexicon file, in file order. False, with the line's number and what
// is wrong in error, at a field line outside an entry, an entry that does not start with
// its number, an unknown field, or numbers out of order.
bool ParseLexicon(std::string_view text, std::vector<LexiconEntry>& entries, std::string& error);

// The entry of one number, found in the file's text without reading the others (the
// first "entry" line with that number, however padded there or when asked); nothing when
// it has none or its lines are broken.
std::optional<LexiconEntry> FindLexiconEntry(std::string_view text, StrongsNumber number);

// An entry's lines, without line ends, and without the empty line that ends it.
std::vector<std::string> LexiconLines(const LexiconEntry& entry);

// The entry of one number looked up in a lexicon file without reading it whole (its
// entries are in the order of their numbers): as FindLexiconEntry finds it in the
// whole text, or nothing.
std::optional<LexiconEntry> LookUpLexiconEntry(TextPieces& file, StrongsNumber number);
