// Where a line of the loaded document stands in a verse of the KJV text, for what the
// word tags say of its words: the tags give pieces of a verse's text (its lines joined
// by one blank, from just after the reference), and a line shows a part of that text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "text/reference.h"
#include "text/text_pieces.h"
#include "text/word_tags.h"

struct LineNode;

// True while the loaded document is made of the KJV's verse lines as the book files hold
// them: a book, a compiled study guide, the search results. The users' guide, an entry
// of the lexicon and the text of another translation are not.
bool DocumentHoldsKjvVerses();

struct LineInVerse {
  VersePlace place;
  size_t column = 0;    // where the verse's text begins on the line (0 but on its first line)
  uint32_t offset = 0;  // where that column stands in the verse's text
};

// The verse that a line of the loaded document shows part of: the nearest verse line at
// or above it, within the few lines a verse takes. Nothing for a line of no verse (a
// heading, a line before the first verse) and in a document of no KJV verses. A line
// after the end of a verse (a guide's heading) gets offsets past the verse's text, where
// no tag stands.
std::optional<LineInVerse> VerseOfLine(const LineNode* line);

// The columns of the line (start, length) that show a piece of the verse's text, or
// nothing when the line shows none of it; `length` is the line's length.
struct LineColumns {
  size_t start = 0;
  size_t length = 0;
};
std::optional<LineColumns> PieceOnLine(const LineInVerse& at, size_t length,
                                       const TextPiece& piece);

// The tags of the verses of the lines drawn or looked at one after another: a verse
// takes several lines, so each verse is looked up once while the object lives, and the
// tag file is opened once.
class VerseTagsOfLines {
 public:
  // The tags of the verse, or null for a verse without tags.
  const VerseTags* Of(const VersePlace& place);

 private:
  std::unique_ptr<FilePieces> file_;
  std::optional<VersePlace> place_;
  std::optional<VerseTags> tags_;
  uint64_t next_ = 0;  // where the tags of the verses after place_ begin
};
