// The book list and the book picker: LoadBookList fills BookTable from "sorvel.bkl" at
// start-up, and BookPicker shows all 66 names in a fixed grid of three columns by 22
// rows, lets the reader move a highlight over them and returns the chosen book number.
// The grid never scrolls; the picker keeps nothing between openings.
#include "navigation/book_picker.h"

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "navigation/book_typing.h"
#include "navigation/choice_grid.h"
#include "shell/globals.h"

namespace {

KeyRow<GridPicker>::Action TypeKey;

// The picker's keys. The cursor keys move the highlight by the grid's rules (see
// choice_grid.cpp), which never scroll here; letters (upper-cased) and digits pick a
// book by its name or code; any key that cannot act, and any key not listed, does
// nothing: no redraw and no sound.
// clang-format off
constexpr KeyRow<GridPicker> kBookKeys[] = {
    {Plain(ascii::kEnter),  Always<GridPicker>, PickKey},
    {Plain(ascii::kEsc),    Always<GridPicker>, LeaveKey},
    {Extended(scan::kAltX), Always<GridPicker>, ExitKey},
    {Plain('0', '9'),       Always<GridPicker>, TypeKey},
    {Plain('A', 'Z'),       Always<GridPicker>, TypeKey},
    {kAnyExtendedKey,       Always<GridPicker>, MoveKey},
};
// clang-format on

// What has been typed in this opening of the picker; BookPicker starts it afresh.
BookTyping typing;

void TypeKey(GridPicker& picker) {
  if (TypeToPick(typing, picker.key.code, Now().count(), picker.grid.selected))
    DrawChoiceGrid(picker.grid);
}

const std::string& BookName(int k) {
  return BookTable[k].name;
}

// The 66 books over the picker's selection, the first grid column's cells from screen
// column 14. The cells start 17 columns apart but are 18 wide: the trailing blank of a
// cell is overwritten by the leading blank of its right neighbour.
ChoiceGrid BookGrid(int& scroll, int& selection) {
  return ChoiceGrid{kBookCount, scroll, selection, false, 14, 17, 17, BookName};
}

}  // namespace

void LoadBookList() {
  TextFile f;
  OpenRead(f, "sorvel.bkl");
  // The table has 66 places; lines after the 66th are not read at all.
  for (int n = 1; n <= kBookCount && !AtEnd(f); ++n) {
    BookTable[n].code = ReadText(f, 3);
    // The separator is read like a field, so that it never runs past the line end
    // of a line too short to hold it.
    ReadText(f, 1);
    BookTable[n].name = ReadText(f, 16);
    SkipLine(f);
  }
  Close(f);
}

void DrawBookGrid(int selection) {
  int scroll = 0;
  ChoiceGrid grid = BookGrid(scroll, selection);
  DrawChoiceGrid(grid);
}

int BookPicker(int book) {
  // A number past the table (a hand-edited configuration) highlights the first book; a
  // negative one is treated like 0, no cell highlighted.
  int selection = book > kBookCount ? 1 : (book < 0 ? 0 : book);
  DrawBox(12, 1, 67, 24);
  MoveCursor(15, 25);
  WriteText("\x18\x19 PgUp/Down, Home/End, Enter=Load, Esc, Alt-X");
  DrawBookGrid(selection);
  HideCursor();
  int scroll = 0;  // the book grid never scrolls
  typing = BookTyping{};
  GridPicker picker{BookGrid(scroll, selection), Key{}, false, false};
  RunGridPicker(picker, kBookKeys);
  return picker.chosen ? selection : 0;
}
