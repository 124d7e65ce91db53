// The pager's page: the two bars and the 23 rows of the loaded document from PageStart,
// drawn for the pager and for the screens that show a page of it (go to a reference, the
// search results), and where the top row stands in the document.
#include "reader/page_view.h"

#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/helpers.h"
#include "reader/search_marks.h"
#include "shell/globals.h"

namespace {

constexpr int kBarWidth = 79;  // column 80 of the bars is left alone
// The words of a search: bright white, a step above the normal light cyan. On a
// monochrome display every letter is bright already, so there they are reversed.
constexpr int kMarkColour = 15;

LineNode* FirstLine() {
  return ListHead->next;
}

// The line's text with the words of the search in the marks' colours.
void WriteMarked(std::string_view text, const std::vector<MarkOnLine>& marks) {
  size_t at = 0;
  for (const MarkOnLine& mark : marks) {
    if (mark.start < at || mark.end > text.size()) continue;
    WriteText(text.substr(at, mark.start - at));
    if (IsMonochrome())
      SetReverseColours(NormalColor);
    else
      SetForeground(kMarkColour);
    WriteText(text.substr(mark.start, mark.end - mark.start));
    SetNormalColours(NormalColor);
    at = mark.end;
  }
  WriteText(text.substr(at));
}

}  // namespace

void DrawPageRow(int row, const LineNode* node) {
  MoveCursor(1, row);
  if (node != nullptr) WriteMarked(node->text, MarksOnLine(node));
  ClearToEndOfLine();
}

void DrawPagerFrame() {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ClearWindow();
  SetReverseColours(NormalColor);
  MoveCursor(1, 1);
  WriteText(RepeatChar(kBarWidth, ' '));
  MoveCursor(2, 1);
  WriteText("Sorvel \x03 KJV \x03 " + DocTitle);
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
  for (int row = 1; row <= kPageLines; ++row) {
    DrawPageRow(row, node);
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
