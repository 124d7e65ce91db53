// The word tags of the KJV text, the file "sorvel.tag" of the data directory: for each
// verse, which of its words carry which Strong's numbers, which are the translators'
// additions (the words the KJV prints in italics), and which are spoken by Christ. The
// tags were carried over from the KJV edition that has them (engKJV2006eb) by matching
// its words to the book files' own; a word that could not be matched carries none.
//
// The file is text, ASCII, CR LF line ends; a line starting with ";" is a comment. Each
// other line is one verse's tags of one kind:
//
//   CODE C:V KIND ITEM...
//
// CODE C:V is the verse ("JOH 3:16"). Every ITEM is a piece of the verse's text given as
// START+LENGTH, in bytes from the start of the verse's text (the text after "CODE C:V "
// with the book file's continuation lines joined by one blank, as the word search reads
// it). KIND is
//   S  Strong's numbers: each item is followed by "=" and its numbers, joined by ","
//      ("0+3=G1063", "8+10=G3439"); an item is a word, or the words of a phrase that the
//      original renders with one word ("only begotten");
//   A  the translators' added words, a run of them one item;
//   J  the words of Christ, a run of them (with what stands between them) one item.
// Items come in the order of the text and do not overlap. A verse's items of one kind may
// take several lines, so that no line is longer than kMaxTagLine; lines of one verse come
// together, and verses in Bible order. A verse without tags has no line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/reference.h"
#include "text/strongs.h"
#include "text/text_pieces.h"

inline constexpr size_t kMaxTagLine = 250;
inline constexpr const char* kWordTagsFile = "sorvel.tag";

struct TextPiece {
  uint32_t start = 0;
  uint32_t length = 0;
  bool operator==(const TextPiece&) const = default;
};

struct NumberedWords {
  TextPiece piece;
  std::vector<StrongsNumber> numbers;
  bool operator==(const NumberedWords&) const = default;
};

struct VerseTags {
  VersePlace place;
  std::vector<NumberedWords> numbered;
  std::vector<TextPiece> added;
  std::vector<TextPiece> christ;
  bool operator==(const VerseTags&) const = default;
};

// The verses of a tag file, in file order. False, with the line's number and what is
// wrong in error, at the first line that is not a comment, an empty line or a verse's
// tags: an unknown book code or kind, a malformed item or number, items out of order or
// overlapping, a verse's lines apart or verses out of Bible order.
bool ParseWordTags(std::string_view text, std::vector<VerseTags>& verses, std::string& error);

// The lines of one verse's tags, without line ends (none for a verse without tags).
std::vector<std::string> WordTagLines(const VerseTags& verse);

// The tags of a verse, or nullptr when it has none (verses in Bible order, as parsed).
const VerseTags* FindVerseTags(const std::vector<VerseTags>& verses, const VersePlace& place);

// The tags of one verse looked up in a tag file without reading it whole (its verses
// are in Bible order): nothing for a verse without tags, and for a file that cannot be
// read there or whose lines of the verse are broken.
std::optional<VerseTags> LookUpVerseTags(TextPieces& file, const VersePlace& place);
// The same for verses looked up in Bible order, as a page's rows are: `from` is 0, or
// where the lines of a verse before `place` looked up so ended; the verse is then read
// from there without a search. On return it is where the lines of the verses after
// `place` begin, as far as the look-up saw, for the next one.
std::optional<VerseTags> LookUpVerseTags(TextPieces& file, const VersePlace& place, uint64_t& from);

// Every verse of a tag file that has a word carrying the number, in file order (Bible
// order), each once. The file is read once, a piece at a time.
std::vector<VersePlace> VersesWithNumber(TextPieces& file, StrongsNumber number);
