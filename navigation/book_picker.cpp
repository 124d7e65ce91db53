// The book list and the book picker: LoadBookList fills BookTable from "sorvel.bkl" at
// start-up, and BookPicker shows all 66 names in a fixed grid of three columns by 22
// rows, lets the reader move a highlight over them and returns the chosen book number.
// The grid never scrolls; the picker keeps nothing between openings.
#include "navigation/book_picker.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "shell/globals.h"
#include "shell/startup.h"

namespace {

constexpr int kGridRows = 22;

// One row of the key table: when the selection s passes the test against `limit`, it
// becomes `value` (or s + `value` for a relative move). The rows of a key are tried from
// the top and the first that passes acts; a key with no passing row does nothing.
enum class Test { kNotEqual, kGreater, kLess };
struct BookKeyRow {
  int scan;
  Test test;
  int limit;
  bool relative;
  int value;
};

// clang-format off
constexpr std::array<BookKeyRow, 12> kBookKeys = {{
    {scan::kHome,  Test::kNotEqual,  1, false,   1},
    {scan::kEnd,   Test::kNotEqual, 66, false,  66},
    {scan::kUp,    Test::kGreater,   1, true,   -1},
    {scan::kDown,  Test::kLess,     66, true,    1},
    {scan::kPgUp,  Test::kGreater,  45, false,  45},  // top of the third column
    {scan::kPgUp,  Test::kGreater,  23, false,  23},  // top of the second column
    {scan::kPgUp,  Test::kGreater,   1, false,   1},  // top of the first column
    {scan::kPgDn,  Test::kLess,     22, false,  22},  // bottom of the first column
    {scan::kPgDn,  Test::kLess,     44, false,  44},  // bottom of the second column
    {scan::kPgDn,  Test::kLess,     66, false,  66},  // bottom of the third column
    {scan::kLeft,  Test::kGreater,  22, true,  -22},  // same row, column to the left
    {scan::kRight, Test::kLess,     45, true,   22},  // same row, column to the right
}};
// clang-format on

bool Passes(const BookKeyRow& row, int s) {
  switch (row.test) {
    case Test::kNotEqual:
      return s != row.limit;
    case Test::kGreater:
      return s > row.limit;
    case Test::kLess:
      return s < row.limit;
  }
  return false;
}

// Applies an extended key to the selection; false when no row of the key passes.
bool MoveSelection(int scanCode, int& selection) {
  for (const BookKeyRow& row : kBookKeys) {
    if (row.scan != scanCode || !Passes(row, selection)) continue;
    selection = row.relative ? selection + row.value : row.value;
    return true;
  }
  return false;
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
  for (int r = 1; r <= kGridRows; ++r) {
    for (int c = 0; c <= 2; ++c) {
      const int k = kGridRows * c + r;
      // Cells start 17 columns apart but are 18 wide: the trailing blank of a cell is
      // overwritten by the leading blank of its right neighbour, drawn after it.
      MoveCursor(14 + 17 * c, r + 1);
      if (k == selection) {
        SetReverseColours();
      } else {
        SetNormalColours();
      }
      const std::string& name = BookTable[k].name;
      WriteText(" " + name + RepeatChar(std::max(0, 17 - static_cast<int>(name.size())), ' '));
    }
  }
  // Leave the normal colours in force even when the last cell was the highlighted one,
  // so that whatever clears the screen next clears it in black.
  SetNormalColours();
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
  for (;;) {
    const int key = GetKey();
    if (key == 0) {
      const int scanCode = GetKey();
      if (scanCode == scan::kAltX) ShutDown();
      if (MoveSelection(scanCode, selection)) DrawBookGrid(selection);
    } else if (key == 13) {
      return selection;
    } else if (key == 27) {
      return 0;
    }
  }
}
