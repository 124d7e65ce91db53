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
  return g.scroll + kGridRows * c + 1;
}

int Bottom(const ChoiceGrid& g, int c) {
  return g.scroll + kGridRows * c + kGridRows;
}

using G = ChoiceGrid;

// The cursor keys over the grid's count, scroll and selection (N, F and S in the key
// tables); the rows of a key are tried from the top.
// The rows marked "scrolls" act only in a grid that scrolls.
// clang-format off
constexpr KeyRow<G> kGridKeys[] = {
    // first cell, then first choice (scrolls)
    {Extended(scan::kHome),  [](const G& g) { return g.selected != Top(g, 0); },
                             [](G& g) { g.selected = Top(g, 0); }},
    {Extended(scan::kHome),  [](const G& g) { return g.scrolls && g.selected != 1; },
                             [](G& g) { g.scroll = 0; g.selected = 1; }},
    // last cell, then last choice (scrolls)
    {Extended(scan::kEnd),   [](const G& g) { return g.selected != Bottom(g, 2); },
                             [](G& g) { g.selected = Bottom(g, 2); }},
    {Extended(scan::kEnd),   [](const G& g) { return g.scrolls && g.selected != g.count; },
                             [](G& g) { g.selected = g.count; g.scroll = g.count - kGridCells; }},
    {Extended(scan::kUp),    [](const G& g) { return g.selected > 1; },
                             [](G& g) { g.selected -= 1; }},
    {Extended(scan::kDown),  [](const G& g) { return g.selected < g.count; },
                             [](G& g) { g.selected += 1; }},
    // tops of the third, second and first column, then a column's worth up (scrolls)
    {Extended(scan::kPgUp),  [](const G& g) { return g.selected > Top(g, 2); },
                             [](G& g) { g.selected = Top(g, 2); }},
    {Extended(scan::kPgUp),  [](const G& g) { return g.selected > Top(g, 1); },
                             [](G& g) { g.selected = Top(g, 1); }},
    {Extended(scan::kPgUp),  [](const G& g) { return g.selected > Top(g, 0); },
                             [](G& g) { g.selected = Top(g, 0); }},
    {Extended(scan::kPgUp),  [](const G& g) { return g.scrolls; },
                             [](G& g) { g.selected = std::max(g.selected - kGridRows, 1); }},
    // bottoms of the first, second and third column, then a column's worth down (scrolls)
    {Extended(scan::kPgDn),  [](const G& g) { return g.selected < Bottom(g, 0); },
                             [](G& g) { g.selected = Bottom(g, 0); }},
    {Extended(scan::kPgDn),  [](const G& g) { return g.selected < Bottom(g, 1); },
                             [](G& g) { g.selected = Bottom(g, 1); }},
    {Extended(scan::kPgDn),  [](const G& g) { return g.selected < Bottom(g, 2); },
                             [](G& g) { g.selected = Bottom(g, 2); }},
    {Extended(scan::kPgDn),  [](const G& g) { return g.scrolls; },
                             [](G& g) { g.selected = std::min(g.selected + kGridRows, g.count); }},
    // same row one column to the left, then back a column at the left edge (scrolls)
    {Extended(scan::kLeft),  [](const G& g) { return g.selected > Bottom(g, 0); },
                             [](G& g) { g.selected -= kGridRows; }},
    {Extended(scan::kLeft),  [](const G& g) { return g.scrolls && g.selected > kGridRows; },
                             [](G& g) {
                               g.selected -= kGridRows;
                               g.scroll = std::max(g.scroll - kGridRows, 0);
                             }},
    // same row one column to the right, then on a column at the right edge (scrolls)
    {Extended(scan::kRight), [](const G& g) { return g.selected < Top(g, 2); },
                             [](G& g) { g.selected += kGridRows; }},
    {Extended(scan::kRight), [](const G& g) { return g.scrolls && g.selected < g.count; },
                             [](G& g) {
                               g.selected += kGridRows;
                               g.scroll = std::min(g.scroll + kGridRows, g.count - kGridCells);
                               g.selected = std::min(g.selected, g.count);
                             }},
};
// clang-format on

}  // namespace

void DrawChoiceGrid(ChoiceGrid& grid) {
  const int n = grid.count;
  const int s = grid.selected;
  int& f = grid.scroll;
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
  grid.selected = std::clamp(grid.selected, 1, std::max(grid.count, 1));
  grid.scroll = std::clamp(grid.scroll, 0, LastScroll(grid.count));
  return true;
}

bool HasChoices(const GridPicker& picker) {
  return picker.grid.count > 0;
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
