// The pager's page: the two bars and the 23 rows of the loaded document from PageStart,
// drawn for the pager and for the screens that show a page of it (go to a reference, the
// search results), and where the top row stands in the document.
#include "reader/page_view.h"

#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/helpers.h"
#include "reader/document.h"
#include "reader/search_marks.h"
#include "reader/verse_lines.h"
#include "reader/word_colours.h"
#include "shell/globals.h"

namespace {

constexpr int kBarWidth = 79;  // column 80 of the bars is left alone
// The words of a search: yellow, as the words that carry a searched Strong's number are;
// on a monochrome display, where every letter is bright already, reverse video.
constexpr uint8_t kMarkColour = 14, kMarkMono = 0x70;

LineNode* FirstLine() {
  return ListHead->next;
}

// The words of the search on the line (reader/search_marks.h) over whatever colour
// their letters had.
void MarkSearchWords(const std::vector<MarkOnLine>& marks, uint8_t normal,
                     std::vector<uint8_t>& attrs) {
  const uint8_t marked =
      IsMonochrome() ? kMarkMono : static_cast<uint8_t>((normal & 0xF0) | kMarkColour);
  for (const MarkOnLine& mark : marks)
    for (size_t i = mark.start; i < mark.end && i < attrs.size(); ++i) attrs[i] = marked;
}

// A row's text, in the colours its words get (reader/word_colours.h) and with the words
// of the search marked, when any are: runs of one colour written one after another, the
// attribute set back after the last.
void DrawRow(int row, const LineNode* node, VerseTagsOfLines& tags) {
  MoveCursor(1, row);
  const std::vector<MarkOnLine> marks = MarksOnLine(node);
  const bool coloured = WordColoursOn() || !marks.empty();
  if (node != nullptr && !coloured) WriteText(node->text);
  if (node != nullptr && coloured) {
    const uint8_t normal = TextAttribute();
    std::vector<uint8_t> attrs(node->text.size(), normal);
    ColourLineWords(node, tags, attrs);
    MarkSearchWords(marks, normal, attrs);
    const std::string_view text = node->text;
    for (size_t from = 0; from < text.size();) {
      size_t to = from + 1;
      while (to < text.size() && attrs[to] == attrs[from]) ++to;
      SetTextAttribute(attrs[from]);
      WriteText(text.substr(from, to - from));
      from = to;
    }
    SetTextAttribute(normal);
  }
  ClearToEndOfLine();
}

}  // namespace

void DrawPageRow(int row, const LineNode* node) {
  VerseTagsOfLines tags;
  DrawRow(row, node, tags);
}

void DrawPagerFrame() {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ClearWindow();
  SetReverseColours(NormalColor);
  MoveCursor(1, 1);
  WriteText(RepeatChar(kBarWidth, ' '));
  MoveCursor(2, 1);
  // "KJV", as it always was for the first translation's documents (and the users'
  // guide), another translation's id, or in the parallel view both columns' ("KJV/WEB").
  WriteText("Sorvel \x03 " + DocumentViewName() + " \x03 " + DocTitle);
  MoveCursor(1, kScreenRows);
  WriteText(RepeatChar(kBarWidth, ' '));
  MoveCursor(2, kScreenRows);
  WriteText("\x18\x19 PgUp/Down, Home/End, Esc=Books, I=Index, S=Study, W=Write, Alt-X Exit");
  SetNormalColours(NormalColor);
  SetWindow(1, 2, kScreenCols, kScreenRows - 1);
}

void DrawPage() {
  // A page start near the end of the document runs out of lines before row 23: the
  // rows below are blanked and PageBottom is the lowest line written, so the keys that
  // compare it with LastNode see that nothing lies further down.
  // A screen that replaced the document without naming a line gets its first line.
  if (PageStart == nullptr) PageStart = FirstLine();
  PageTop = PageStart;
  LineNode* node = PageStart;
  VerseTagsOfLines tags;  // a verse's tags looked up once for all its rows
  for (int row = 1; row <= kPageLines; ++row) {
    DrawRow(row, node, tags);
    if (node == nullptr) continue;
    PageBottom = node;
    node = node->next;
  }
}

int TopLineNumber() {
  int line = 1;
  for (const LineNode* node = ListHead == nullptr ? nullptr : ListHead->next; node != nullptr;
       node = node->next, ++line)
    if (node == PageTop) return line;
  return 1;
}
