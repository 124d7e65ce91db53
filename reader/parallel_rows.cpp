// Building the parallel view's rows from a loaded document and a second translation's
// books. The left-hand text comes from the document's own lines, so opening the view on
// a book already loaded reads one book file more, the right-hand translation's.
#include "reader/parallel_rows.h"

#include <algorithm>

#include "shell/globals.h"
#include "text/book_text.h"
#include "text/line_wrap.h"
#include "text/reference.h"
#include "text/verse_map.h"

namespace {

// A line of the document between verses: empty, a heading or frame line of a compiled
// guide (they start with blanks), a separator (character 255).
bool BetweenVerses(const std::string& text) {
  return text.empty() || text[0] == ' ' || text[0] == '\xFF';
}

// Text without the blanks around it.
std::string_view Trimmed(std::string_view text) {
  const size_t from = text.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// One side's text of a verse, or the note that says why it has none.
class Side {
 public:
  explicit Side(const Translation& t) : translation_(t), shelf_(t) {}

  const Translation& translation() const { return translation_; }
  BookShelf& shelf() { return shelf_; }

  std::string_view Note(const VersePlace& place) {
    if (!mapRead_) {
      map_ = ReadVerseMap(translation_);
      mapRead_ = true;
    }
    return EmptyVerseNote(map_, place);
  }

 private:
  const Translation& translation_;
  BookShelf shelf_;
  std::vector<MapEntry> map_;
  bool mapRead_ = false;
};

void AddRows(const std::vector<std::string>& left, const std::vector<std::string>& right,
             std::vector<std::string>& rows) {
  for (size_t k = 0; k < std::max(left.size(), right.size()); ++k) {
    std::string row = k < left.size() ? left[k].substr(0, kColumnWidth) : std::string();
    row.resize(kColumnWidth, ' ');
    row += kColumnRule;
    if (k < right.size()) row.append(right[k], 0, kColumnWidth);
    rows.push_back(std::move(row));
  }
}

}  // namespace

std::vector<std::string> ParallelRows(const LineNode* first, const Translation& left,
                                      const Translation& right) {
  std::vector<std::string> rows;
  Side leftSide(left), rightSide(right);
  std::vector<std::string> leftLines, rightLines;
  std::string leftText, rightText;
  for (const LineNode* node = first; node != nullptr;) {
    BibleRef ref{};
    if (!VerseLineReference(node->text, ref)) {
      rows.push_back(node->text);
      node = node->next;
      continue;
    }
    // The verse's lines: this one from just after its reference, and the lines that
    // continue it.
    const std::string& head = node->text;
    const size_t blank = head.find(' ', 4);
    const std::string prefix = head.substr(0, blank == std::string::npos ? head.size() : blank);
    leftText.assign(blank == std::string::npos ? std::string_view()
                                               : Trimmed(std::string_view(head).substr(blank)));
    for (node = node->next; node != nullptr && !BetweenVerses(node->text); node = node->next) {
      BibleRef next{};
      if (VerseLineReference(node->text, next)) break;
      const std::string_view more = Trimmed(node->text);
      if (more.empty()) continue;
      if (!leftText.empty()) leftText += ' ';
      leftText.append(more);
    }
    const VersePlace place{ref.book, ref.chapter, ref.verse};
    if (leftText.empty()) leftText = leftSide.Note(place);

    rightText.clear();
    const BookText* book = rightSide.shelf().Book(ref.book);
    const size_t v =
        book == nullptr ? BookText::kNoVerse : FindVerse(*book, place.chapter, place.verse);
    if (v != BookText::kNoVerse) AppendVerseText(*book, v, rightText);
    if (rightText.empty()) rightText = rightSide.Note(place);

    WrapCodePageText(prefix + " ", leftText, kColumnWidth, leftLines);
    WrapCodePageText(std::to_string(ref.chapter) + ":" + std::to_string(ref.verse) + " ", rightText,
                     kColumnWidth, rightLines);
    AddRows(leftLines, rightLines, rows);
  }
  return rows;
}

bool IsParallelRow(std::string_view row) {
  return row.size() > kColumnWidth && row[kColumnWidth] == kColumnRule;
}
