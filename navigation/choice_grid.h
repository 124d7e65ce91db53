// The grid of choices both pickers show: 3 columns by 22 rows on screen rows 2 to 23,
// filled column by column, one choice highlighted, moved over by the cursor keys. The
// term grid is a window onto a longer list that scrolls when the highlight leaves it;
// the book grid shows its whole list and never scrolls.
#pragma once

#include <string>

#include "console/key_table.h"

constexpr int kGridRows = 22;
constexpr int kGridCells = 3 * kGridRows;

// One grid as a picker shows it. The pickers' key tables name its three numbers N, F and
// S: N = count, the choices; F = scroll, how many of them lie before the first cell; S =
// selected, the highlighted one (0 for none; never 0 after a move). The scroll and the
// selection are the picker's own variables, which the grid moves.
struct ChoiceGrid {
  int count;
  int& scroll;
  int& selected;
  bool scrolls;  // without it the scroll stays 0, and the keys' rows that scroll do nothing
  // Layout: the screen column of the first grid column, the columns from one grid
  // column to the next, and the width a choice's text is filled to with blanks. Each
  // cell is a blank and that text, so a cell wider than the step is partly overwritten
  // by its right neighbour, drawn after it.
  int left;
  int step;
  int textWidth;
  const std::string& (*choice)(int k);  // the text of choice k, 1 to count
};

// Brings the scroll into range (never past the end of the list, never below 0, with the
// selection on one of the cells) and draws the 66 cells; cells past the last choice stay blank. The
// normal colours are in force afterwards, even when the last cell drawn was the highlighted one.
void DrawChoiceGrid(ChoiceGrid& grid);

// Moves the highlight (and, in a grid that scrolls, the view) for a cursor key; false
// when the key does nothing here.
bool MoveInChoiceGrid(ChoiceGrid& grid, Key key);

// A picker's run over its grid: the key being handled, and how the key loop ended.
struct GridPicker {
  ChoiceGrid grid;
  Key key;
  bool done;
  bool chosen;  // Enter ended it, not Esc
};

// The actions both pickers' tables name: Enter picks the highlighted choice, Esc leaves
// without one, Alt-X ends the program, and a cursor key moves by the grid's rules and
// redraws it (a key the rules do not take does nothing, without a sound).
KeyRow<GridPicker>::Condition HasChoices;
KeyRow<GridPicker>::Action PickKey, LeaveKey, ExitKey, MoveKey;

// Reads keys and acts on them by the picker's table until Enter or Esc has ended the
// loop; a key the table does not take does nothing.
template <size_t N>
void RunGridPicker(GridPicker& picker, const KeyRow<GridPicker> (&keys)[N]) {
  while (!picker.done) {
    picker.key = GetCommandKey();
    ActOnKey(keys, picker, picker.key, Refusal::kNothing);
  }
}
