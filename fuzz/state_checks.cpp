// Checks of the shared state between two keys (see state_checks.h).
#include "fuzz/state_checks.h"

#include "console/console.h"
#include "shell/globals.h"

namespace fuzz {

namespace {

bool IsLine(const LineNode* node) {
  for (const LineNode* n = ListHead->next; n != nullptr; n = n->next)
    if (n == node) return true;
  return false;
}

std::string DocumentFault() {
  // No document yet, or none any more: the loader asks for Enter on its missing-file
  // path before it reads the users' guide.
  if (ListHead == nullptr || ListHead->next == nullptr) return {};
  const LineNode* last = ListHead;
  int lines = 0;
  for (const LineNode* n = ListHead->next; n != nullptr; n = n->next, ++lines) {
    if (n->prev != last) return "broken back link in the document";
    if (n->text.size() > 79) return "a document line longer than 79";
    last = n;
  }
  if (lines < kPageLines) return "document shorter than a page";
  if (LastNode != last) return "LastNode is not the last line";
  // Between freeing one document and loading the next (a prompt of the loader's
  // missing-file path) the pointers are empty; otherwise they are lines.
  for (const LineNode* p : {PageTop, PageBottom, PageStart})
    if (p != nullptr && !IsLine(p)) return "a page pointer is not a line of the document";
  return {};
}

}  // namespace

std::string SharedStateFault() {
  const ScreenModel& s = Screen;
  if (s.winLeft < 1 || s.winLeft > s.winRight || s.winRight > kScreenCols || s.winTop < 1 ||
      s.winTop > s.winBottom || s.winBottom > kScreenRows)
    return "window out of range";
  if (s.curX < s.winLeft || s.curX > s.winRight || s.curY < s.winTop || s.curY > s.winBottom)
    return "cursor outside the window";
  if (std::string fault = DocumentFault(); !fault.empty()) return fault;
  // A book number beyond the table (a hand-edited "KJV 70", an index entry for book 70)
  // has no file, and only ever shows the users' guide in its place (no document is
  // loaded while the loader asks for Enter before showing it).
  if (CurrentBook < 0) return "CurrentBook below 0";
  if (CurrentBook > kBookCount && ListHead != nullptr && ListHead->next != nullptr &&
      DocPath != "sorvel.doc")
    return "CurrentBook beyond the book table with a document other than the users' guide";
  if (TermCount < 0 || TermCount > kMaxTerms) return "TermCount out of range";
  if (TermCount > 0 && (SelectedTerm < 1 || SelectedTerm > TermCount))
    return "SelectedTerm outside the term list";
  if (TermScroll < 0) return "TermScroll below 0";
  if (GuideCount < 0 || GuideCount > kMaxGuides) return "GuideCount out of range";
  if (CurrentGuide < 0 || CurrentGuide > kMaxGuides) return "CurrentGuide out of range";
  if (GuideListTop < 1 || GuideListTop > kMaxGuides) return "GuideListTop out of range";
  return {};
}

}  // namespace fuzz
