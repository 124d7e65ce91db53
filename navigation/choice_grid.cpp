// The pickers' grid: its drawing and the cursor keys' rules, shared by the book picker
// and the index term picker. The rules are the term picker's; the book grid, whose view
// never scrolls, leaves out the rows that scroll, and a key that only such a row would
// take does nothing there.
#include "navigation/choice_grid.h"

#include <algorithm>

#include "console/console.h"
#include "console/helpers.h"
#include "shell/globals.h"

namespace {

// The furthest the view may scroll. A list shorter than the grid never scrolls at all.
int LastScroll(int n) {
  return std::max(n - kGridCells, 0);
}

// The choice on the top and on the bottom row of grid column c (0 to 2) of the view.
int Top(const ChoiceGrid& g, int c) {
  return g.f + kGridRows * c + 1;
}

int Bottom(const ChoiceGrid& g, int c) {
  return g.f + kGridRows * c + kGridRows;
}

using G = ChoiceGrid;

// The cursor keys, with N, F and S as above; the rows of a key are tried from the top.
// The rows marked "scrolls" act only in a grid that scrolls.
// clang-format off
constexpr KeyRow<G> kGridKeys[] = {
    // first cell, then first choice (scrolls)
    {Extended(scan::kHome),  [](const G& g) { return g.s != Top(g, 0); },
                             [](G& g) { g.s = Top(g, 0); }},
    {Extended(scan::kHome),  [](const G& g) { return g.scrolls && g.s != 1; },
                             [](G& g) { g.f = 0; g.s = 1; }},
    // last cell, then last choice (scrolls)
    {Extended(scan::kEnd),   [](const G& g) { return g.s != Bottom(g, 2); },
                             [](G& g) { g.s = Bottom(g, 2); }},
    {Extended(scan::kEnd),   [](const G& g) { return g.scrolls && g.s != g.n; },
                             [](G& g) { g.s = g.n; g.f = g.n - kGridCells; }},
    {Extended(scan::kUp),    [](const G& g) { return g.s > 1; },
                             [](G& g) { g.s -= 1; }},
    {Extended(scan::kDown),  [](const G& g) { return g.s < g.n; },
                             [](G& g) { g.s += 1; }},
    // tops of the third, second and first column, then a column's worth up (scrolls)
    {Extended(scan::kPgUp),  [](const G& g) { return g.s > Top(g, 2); },
                             [](G& g) { g.s = Top(g, 2); }},
    {Extended(scan::kPgUp),  [](const G& g) { return g.s > Top(g, 1); },
                             [](G& g) { g.s = Top(g, 1); }},
    {Extended(scan::kPgUp),  [](const G& g) { return g.s > Top(g, 0); },
                             [](G& g) { g.s = Top(g, 0); }},
    {Extended(scan::kPgUp),  [](const G& g) { return g.scrolls; },
                             [](G& g) { g.s = std::max(g.s - kGridRows, 1); }},
    // bottoms of the first, second and third column, then a column's worth down (scrolls)
    {Extended(scan::kPgDn),  [](const G& g) { return g.s < Bottom(g, 0); },
                             [](G& g) { g.s = Bottom(g, 0); }},
    {Extended(scan::kPgDn),  [](const G& g) { return g.s < Bottom(g, 1); },
                             [](G& g) { g.s = Bottom(g, 1); }},
    {Extended(scan::kPgDn),  [](const G& g) { return g.s < Bottom(g, 2); },
                             [](G& g) { g.s = Bottom(g, 2); }},
    {Extended(scan::kPgDn),  [](const G& g) { return g.scrolls; },
                             [](G& g) { g.s = std::min(g.s + kGridRows, g.n); }},
    // same row one column to the left, then back a column at the left edge (scrolls)
    {Extended(scan::kLeft),  [](const G& g) { return g.s > Bottom(g, 0); },
                             [](G& g) { g.s -= kGridRows; }},
    {Extended(scan::kLeft),  [](const G& g) { return g.scrolls && g.s > kGridRows; },
                             [](G& g) { g.s -= kGridRows; g.f = std::max(g.f - kGridRows, 0); }},
    // same row one column to the right, then on a column at the right edge (scrolls)
    {Extended(scan::kRight), [](const G& g) { return g.s < Top(g, 2); },
                             [](G& g) { g.s += kGridRows; }},
    {Extended(scan::kRight), [](const G& g) { return g.scrolls && g.s < g.n; },
                             [](G& g) {
                               g.s += kGridRows;
                               g.f = std::min(g.f + kGridRows, g.n - kGridCells);
                               g.s = std::min(g.s, g.n);
                             }},
};
// clang-format on

}  // namespace

void DrawChoiceGrid(ChoiceGrid& grid) {
  const int n = grid.n;
  const int s = grid.s;
  int& f = grid.f;
  f = std::clamp(f, 0, LastScroll(n));
  while (f > 0 && s <= f) --f;
  while (f < LastScroll(n) && f + kGridCells < s) ++f;

  for (int r = 1; r <= kGridRows; ++r) {
    for (int c = 0; c <= 2; ++c) {
      const int k = f + kGridRows * c + r;
      const bool isChoice = k >= 1 && k <= n;
      MoveCursor(grid.left + grid.step * c, r + 1);
      if (isChoice && k == s) {
        SetReverseColours(NormalColor);
      } else {
        SetNormalColours(NormalColor);
      }
      const std::string text = isChoice ? grid.choice(k) : std::string();
      WriteText(" " + text +
                RepeatChar(std::max(0, grid.textWidth - static_cast<int>(text.size())), ' '));
    }
  }
  SetNormalColours(NormalColor);
}

bool MoveInChoiceGrid(ChoiceGrid& grid, Key key) {
  if (!ActOnKey(kGridKeys, grid, key, Refusal::kNothing)) return false;
  // The rows count on at least 66 choices. With fewer, "last cell" and the steps of a
  // column's width would point past the list: the highlight stays on a choice that
  // exists and the view never scrolls. With 66 or more these bounds never bite.
  grid.s = std::clamp(grid.s, 1, std::max(grid.n, 1));
  grid.f = std::clamp(grid.f, 0, LastScroll(grid.n));
  return true;
}

bool HasChoices(const GridPicker& picker) {
  return picker.grid.n > 0;
}

void PickKey(GridPicker& picker) {
  picker.done = picker.chosen = true;
}

void LeaveKey(GridPicker& picker) {
  picker.done = true;
}

void ExitKey(GridPicker&) {
  throw ShutDownRequest{};
}

void MoveKey(GridPicker& picker) {
  if (MoveInChoiceGrid(picker.grid, picker.key)) DrawChoiceGrid(picker.grid);
}
