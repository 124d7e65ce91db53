// The index term list and its picker: LoadIndexTerms fills IndexTermTable from
// "sorvel.idl" at start-up, and IndexTermPicker shows the terms 66 at a time in a grid of
// three columns by 22 rows that scrolls when the highlight leaves it. Enter hands the
// highlighted term to IndexSearch; Esc goes back to the page the reader came from. The
// highlight (SelectedTerm), the view (TermScroll) and the term of the last Enter
// (SavedTerm) are global, so each opening starts where the last one ended.
#include "navigation/term_picker.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "navigation/index_search.h"
#include "shell/globals.h"
#include "shell/startup.h"

namespace {

constexpr int kGridRows = 22;
constexpr int kCells = 66;
constexpr int kTermWidth = 25;

// The picker's position while a key is handled: N terms, F terms before the first cell,
// S the highlighted term.
struct View {
  int n;
  int f;
  int s;
};

// The furthest the view may scroll. A list shorter than the grid never scrolls at all.
int LastScroll(int n) {
  return std::max(n - kCells, 0);
}

// One row of the key table: the rows of a key are tried from the top, and the first
// whose condition holds acts; a key with no such row does nothing.
struct TermKeyRow {
  int scan;
  bool (*when)(const View&);
  void (*act)(View&);
};

// clang-format off
const std::array<TermKeyRow, 18> kTermKeys = {{
    // first cell, then first term
    {scan::kHome,  [](const View& v) { return v.s != v.f + 1; }, [](View& v) { v.s = v.f + 1; }},
    {scan::kHome,  [](const View& v) { return v.s != 1; },       [](View& v) { v.f = 0; v.s = 1; }},
    // last cell, then last term
    {scan::kEnd,   [](const View& v) { return v.s != v.f + 66; }, [](View& v) { v.s = v.f + 66; }},
    {scan::kEnd,   [](const View& v) { return v.s != v.n; },
                   [](View& v) { v.s = v.n; v.f = v.n - 66; }},
    {scan::kUp,    [](const View& v) { return v.s > 1; },   [](View& v) { v.s -= 1; }},
    {scan::kDown,  [](const View& v) { return v.s < v.n; }, [](View& v) { v.s += 1; }},
    // tops of the third, second and first column, then a column's worth up
    {scan::kPgUp,  [](const View& v) { return v.s > v.f + 45; }, [](View& v) { v.s = v.f + 45; }},
    {scan::kPgUp,  [](const View& v) { return v.s > v.f + 23; }, [](View& v) { v.s = v.f + 23; }},
    {scan::kPgUp,  [](const View& v) { return v.s > v.f + 1; },  [](View& v) { v.s = v.f + 1; }},
    {scan::kPgUp,  [](const View&) { return true; },
                   [](View& v) { v.s = std::max(v.s - 22, 1); }},
    // bottoms of the first, second and third column, then a column's worth down
    {scan::kPgDn,  [](const View& v) { return v.s < v.f + 22; }, [](View& v) { v.s = v.f + 22; }},
    {scan::kPgDn,  [](const View& v) { return v.s < v.f + 44; }, [](View& v) { v.s = v.f + 44; }},
    {scan::kPgDn,  [](const View& v) { return v.s < v.f + 66; }, [](View& v) { v.s = v.f + 66; }},
    {scan::kPgDn,  [](const View&) { return true; },
                   [](View& v) { v.s = std::min(v.s + 22, v.n); }},
    // same row one column to the left, scrolling back a column at the left edge
    {scan::kLeft,  [](const View& v) { return v.s > v.f + 22; }, [](View& v) { v.s -= 22; }},
    {scan::kLeft,  [](const View& v) { return v.s > 22; },
                   [](View& v) { v.s -= 22; v.f = std::max(v.f - 22, 0); }},
    // same row one column to the right, scrolling on a column at the right edge
    {scan::kRight, [](const View& v) { return v.s < v.f + 45; }, [](View& v) { v.s += 22; }},
    {scan::kRight, [](const View& v) { return v.s < v.n; },
                   [](View& v) {
                     v.s += 22;
                     v.f = std::min(v.f + 22, v.n - 66);
                     v.s = std::min(v.s, v.n);
                   }},
}};
// clang-format on

// Applies an extended key; false when no row of the key holds.
bool MoveHighlight(int scanCode, View& v) {
  for (const TermKeyRow& row : kTermKeys) {
    if (row.scan != scanCode || !row.when(v)) continue;
    row.act(v);
    // The table counts on at least 66 terms. With fewer, "last cell" and the steps of a
    // column's width would point past the list: the highlight stays on a term that
    // exists and the view never scrolls. With 66 or more these bounds never bite.
    v.s = std::clamp(v.s, 1, std::max(v.n, 1));
    v.f = std::clamp(v.f, 0, LastScroll(v.n));
    return true;
  }
  return false;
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
  const int n = TermCount;
  const int s = SelectedTerm;
  int& f = TermScroll;
  // Bring the view into range: never past the end of the list, never above 0, and with
  // the highlighted term on one of its cells.
  f = std::clamp(f, 0, LastScroll(n));
  while (f > 0 && s <= f) --f;
  while (f < LastScroll(n) && f + kCells < s) ++f;

  for (int r = 1; r <= kGridRows; ++r) {
    for (int c = 0; c <= 2; ++c) {
      const int k = f + kGridRows * c + r;
      const bool isTerm = k >= 1 && k <= n;
      MoveCursor(1 + 26 * c, r + 1);
      if (isTerm && k == s) {
        SetReverseColours();
      } else {
        SetNormalColours();
      }
      // Cells past the last term of a short list stay blank.
      const std::string term = isTerm ? IndexTermTable[k] : std::string();
      WriteText(" " + term +
                RepeatChar(std::max(0, kTermWidth - static_cast<int>(term.size())), ' '));
    }
  }
  // The normal colours stay in force after the grid, even when the last cell drawn was
  // the highlighted one.
  SetNormalColours();
}

void IndexTermPicker() {
  LineNode* const returnPage = PageTop;
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ClearWindow();
  MoveCursor(15, 25);
  WriteText("\x18\x19 PgUp/Down, Home/End, Enter=Select, Esc, Alt-X");
  if (TermCount > 0) SelectedTerm = std::clamp(SelectedTerm, 1, TermCount);
  DrawTermGrid();
  HideCursor();

  bool entered = false;
  for (;;) {
    const int key = GetKey();
    if (key == 0) {
      const int scanCode = GetKey();
      if (scanCode == scan::kAltX) ShutDown();
      // An empty list has nothing to move over.
      if (TermCount == 0) continue;
      View v{TermCount, TermScroll, SelectedTerm};
      if (!MoveHighlight(scanCode, v)) continue;
      TermScroll = v.f;
      SelectedTerm = v.s;
      DrawTermGrid();
    } else if (key == 13) {
      // With no terms there is nothing to look up: Enter is ignored like any key that
      // cannot act, and only Esc leaves.
      if (TermCount == 0) continue;
      entered = true;
      break;
    } else if (key == 27) {
      break;
    }
  }

  PageStart = returnPage;
  if (entered) {
    SavedTerm = SelectedTerm;
    IndexSearch();
  } else {
    SelectedTerm = SavedTerm;
  }
}
