// The reading screen: the loaded document 23 lines at a time between a top bar naming
// it and a bottom bar listing the keys, moved by page, by line and to either end, with
// the index, the study guides and the export one key away.
#include "reader/pager.h"

#include "console/console.h"
#include "console/helpers.h"
#include "guides/guide_list.h"
#include "navigation/term_picker.h"
#include "reader/export.h"
#include "shell/globals.h"
#include "shell/startup.h"

namespace {

constexpr int kPageMove = kPageLines - 1;  // one line of the old page stays in view
constexpr int kBarWidth = 79;              // column 80 of the bars is left alone

LineNode* FirstLine() {
  return ListHead->next;
}

bool AtFirstLine() {
  return PageTop == FirstLine();
}

bool AtLastLine() {
  return PageBottom == LastNode;
}

// Rows in use from PageTop to PageBottom: 23 except on a page that starts less than 22
// lines before the end of the document (the index search can leave one).
int ShownLines() {
  int rows = 1;
  for (LineNode* node = PageTop; node != PageBottom && rows < kPageLines; node = node->next) ++rows;
  return rows;
}

void WriteRow(int row, const LineNode* node) {
  MoveCursor(1, row);
  if (node != nullptr) WriteText(node->text);
  ClearToEndOfLine();
}

void HomeKey() {
  PageStart = FirstLine();
  DrawPage();
}

void PageUpKey() {
  for (int i = 0; i < kPageMove && !AtFirstLine(); ++i) PageTop = PageTop->prev;
  PageStart = PageTop;
  DrawPage();
}

void PageDownKey() {
  for (int i = 0; i < kPageMove && !AtLastLine(); ++i) {
    PageTop = PageTop->next;
    PageBottom = PageBottom->next;
  }
  PageStart = PageTop;
  DrawPage();
}

void EndKey() {
  LineNode* start = LastNode;
  for (int i = 0; i < kPageMove && start->prev != ListHead; ++i) start = start->prev;
  PageStart = start;
  DrawPage();
}

void UpKey() {
  // On a short page the lowest rows are blank: the line that comes in at the top then
  // pushes a blank row out, and the bottom line stays where it was drawn.
  const bool full = ShownLines() == kPageLines;
  MoveCursor(1, 1);
  InsertRow();
  PageTop = PageTop->prev;
  if (full) PageBottom = PageBottom->prev;
  WriteRow(1, PageTop);
}

void DownKey() {
  MoveCursor(1, 1);
  DeleteRow();
  PageTop = PageTop->next;
  PageBottom = PageBottom->next;
  WriteRow(kPageLines, PageBottom);
}

void AltXKey() {
  ShutDown();
}

bool Never() {
  return false;
}

// The extended keys; any other scan code is refused.
struct ExtendedKey {
  int scan;
  bool (*refused)();
  void (*action)();
};

constexpr ExtendedKey kExtendedKeys[] = {
    {scan::kHome, AtFirstLine, HomeKey},    {scan::kPgUp, AtFirstLine, PageUpKey},
    {scan::kPgDn, AtLastLine, PageDownKey}, {scan::kEnd, AtLastLine, EndKey},
    {scan::kUp, AtFirstLine, UpKey},        {scan::kDown, AtLastLine, DownKey},
    {scan::kAltX, Never, AltXKey},
};

void HandleExtended(int code) {
  for (const ExtendedKey& key : kExtendedKeys) {
    if (key.scan != code) continue;
    if (key.refused())
      ErrorBeep();
    else
      key.action();
    return;
  }
  ErrorBeep();
}

// The plain letter commands (upper-cased first). Each nested screen returns with the
// page to show in PageStart; the export screen leaves the position alone, so the page
// it covered is shown again.
void IndexKey() {
  IndexTermPicker();
}

void StudyKey() {
  StudyGuideMenu();
}

void WriteKey() {
  ExportDocument();
  PageStart = PageTop;
}

struct PlainKey {
  int code;
  void (*action)();
};

constexpr PlainKey kPlainKeys[] = {
    {'I', IndexKey},
    {'S', StudyKey},
    {'W', WriteKey},
};

void HandleLetter(int code) {
  for (const PlainKey& key : kPlainKeys) {
    if (key.code != code) continue;
    key.action();
    DrawPagerFrame();
    DrawPage();
    return;
  }
  ErrorBeep();
}

}  // namespace

void DrawPagerFrame() {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ClearWindow();
  SetReverseColours();
  MoveCursor(1, 1);
  WriteText(RepeatChar(kBarWidth, ' '));
  MoveCursor(2, 1);
  WriteText("Sorvel \x03 KJV \x03 " + DocTitle);
  MoveCursor(1, kScreenRows);
  WriteText(RepeatChar(kBarWidth, ' '));
  MoveCursor(2, kScreenRows);
  WriteText("\x18\x19 PgUp/Down, Home/End, Esc=Books, I=Index, S=Study, W=Write, Alt-X Exit");
  SetNormalColours();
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
    WriteRow(row, node);
    if (node == nullptr) continue;
    PageBottom = node;
    node = node->next;
  }
}

void RunPager() {
  PageStart = FirstLine();
  DrawPagerFrame();
  DrawPage();
  for (;;) {
    int key = GetKey();
    if (key == 0) {
      HandleExtended(GetKey());
      continue;
    }
    if (key == 27) {
      SetWindow(1, 1, kScreenCols, kScreenRows);
      return;
    }
    HandleLetter(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
  }
}
