// The index term list and its picker: LoadIndexTerms fills IndexTermTable from
// "sorvel.idl" at start-up, and IndexTermPicker shows the terms 66 at a time in a grid of
// three columns by 22 rows that scrolls when the highlight leaves it. Enter hands the
// highlighted term to IndexSearch; Esc goes back to the page the reader came from. The
// highlight (SelectedTerm), the view (TermScroll) and the term of the last Enter
// (SavedTerm) are global, so each opening starts where the last one ended.
#include "navigation/term_picker.h"

#include <algorithm>

#include "console/console.h"
#include "console/file_services.h"
#include "navigation/choice_grid.h"
#include "navigation/index_search.h"
#include "reader/document.h"
#include "shell/globals.h"

namespace {

constexpr int kTermWidth = 25;

// The picker's keys. The cursor keys move the highlight and scroll the view by the
// grid's rules (see choice_grid.cpp). An empty list has nothing to move over or look
// up: there only Esc and Alt-X act. Any key that cannot act, and any key not listed,
// does nothing: no redraw and no sound.
// clang-format off
constexpr KeyRow<GridPicker> kTermKeys[] = {
    {Plain(ascii::kEnter),  HasChoices,         PickKey},
    {Plain(ascii::kEsc),    Always<GridPicker>, LeaveKey},
    {Extended(scan::kAltX), Always<GridPicker>, ExitKey},
    {kAnyExtendedKey,       HasChoices,         MoveKey},
};
// clang-format on

const std::string& TermText(int k) {
  return IndexTermTable[k];
}

// The terms over TermScroll and SelectedTerm, from screen column 1 in cells of 26 that
// meet without overlap.
ChoiceGrid TermGrid() {
  return ChoiceGrid{TermCount, TermScroll, SelectedTerm, true, 1, 26, kTermWidth, TermText};
}

}  // namespace

void LoadIndexTerms() {
  TextFile f;
  OpenRead(f, "sorvel.idl");
  // The table holds 300 terms; lines after the 300th are not read at all.
  int n = 0;
  while (n < kMaxTerms && !AtEnd(f)) IndexTermTable[++n] = ReadLine(f, kTermWidth);
  Close(f);
  TermCount = n;
  for (int k = n + 1; k <= kMaxTerms; ++k) IndexTermTable[k].clear();
}

void DrawTermGrid() {
  ChoiceGrid grid = TermGrid();
  DrawChoiceGrid(grid);
}

void IndexTermPicker() {
  const KeptLine returnPage = KeepLine(PageTop);
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ClearWindow();
  MoveCursor(15, 25);
  WriteText("\x18\x19 PgUp/Down, Home/End, Enter=Select, Esc, Alt-X");
  if (TermCount > 0) SelectedTerm = std::clamp(SelectedTerm, 1, TermCount);
  DrawTermGrid();
  HideCursor();
  GridPicker picker{TermGrid(), Key{}, false, false};
  RunGridPicker(picker, kTermKeys);

  PageStart = KeptLineNow(returnPage);
  if (picker.chosen) {
    SavedTerm = SelectedTerm;
    IndexSearch();
  } else {
    SelectedTerm = SavedTerm;
  }
}
