// The verse of a document line: a walk up to the verse line, counting the text of the
// lines between as the word tags count it.
#include "reader/verse_lines.h"

#include <algorithm>

#include "reader/document.h"
#include "reader/held_documents.h"
#include "shell/globals.h"
#include "text/book_text.h"

namespace {

// The longest verse of the KJV (Esther 8:9) takes 7 lines of 79 characters; a line
// further below a verse line belongs to no verse.
constexpr int kMaxVerseLines = 12;

// Where the text begins on a verse line: after the reference and the blank behind it.
size_t TextColumn(const std::string& line) {
  const size_t blank = line.find(' ', 4);  // the one after "JOH 3:16"
  return blank == std::string::npos ? line.size() : blank + 1;
}

}  // namespace

bool DocumentHoldsKjvVerses() {
  if (ListHead == nullptr || DocumentTranslation().id != DefaultTranslation().id) return false;
  if (UsersGuideStandsIn()) return false;
  return (CurrentBook >= 1 && CurrentBook <= kBookCount) || DocPath == kResultsFile ||
         (!LastGuideFile.empty() && DocPath == LastGuideFile);
}

std::optional<LineInVerse> VerseOfLine(const LineNode* line) {
  if (line == nullptr || !DocumentHoldsKjvVerses()) return std::nullopt;
  // The text of the lines below the verse line, up to this one, each with the blank that
  // joins it to the line before.
  uint32_t below = 0;
  const LineNode* node = line;
  for (int n = 0; n < kMaxVerseLines && node != nullptr && node != ListHead; ++n) {
    BibleRef ref{};
    if (VerseLineReference(node->text, ref)) {
      LineInVerse at;
      at.place = {ref.book, ref.chapter, ref.verse};
      const size_t column = TextColumn(node->text);
      if (node == line) {
        at.column = column;
      } else {
        at.offset = static_cast<uint32_t>(node->text.size() - column) + 1 + below;
      }
      return at;
    }
    if (node != line) below += static_cast<uint32_t>(node->text.size()) + 1;
    node = node->prev;
  }
  return std::nullopt;
}

std::optional<LineColumns> PieceOnLine(const LineInVerse& at, size_t length,
                                       const TextPiece& piece) {
  if (at.column >= length) return std::nullopt;
  const uint64_t shownFrom = at.offset, shownTo = at.offset + (length - at.column);
  const uint64_t from = std::max<uint64_t>(piece.start, shownFrom);
  const uint64_t to = std::min<uint64_t>(uint64_t{piece.start} + piece.length, shownTo);
  if (from >= to) return std::nullopt;
  return LineColumns{static_cast<size_t>(at.column + (from - shownFrom)),
                     static_cast<size_t>(to - from)};
}

const VerseTags* VerseTagsOfLines::Of(const VersePlace& place) {
  if (place_ != place) {
    if (!file_) file_ = std::make_unique<FilePieces>(kWordTagsFile);
    // The rows of a page go down the Bible, so the next verse's tags mostly follow the
    // last one's in the file, and are read from there without a search.
    if (!place_ || !(*place_ < place)) next_ = 0;
    tags_ = LookUpVerseTags(*file_, place, next_);
    place_ = place;
  }
  return tags_ ? &*tags_ : nullptr;
}
