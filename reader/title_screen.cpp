// The title screen, drawn line by line in the colours in force: what the loader shows
// while a document is read from the disk, and what the program leaves behind at its end.
#include "reader/title_screen.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/helpers.h"

namespace {

constexpr int kTitleWidth = 58;
constexpr int kFirstTitleRow = 2;
constexpr int kLastTitleRow = 20;

// The title screen, rows 2 to 20: a Latin cross in single-line box characters, a text
// block ending in column 58 beside it, and a quotation under it. Rows 5 to 8 carry the
// cross beam up to column 35, so the text there is kept short enough to leave a blank
// column between beam and text; the key list below the beam fills the whole block, 34
// to 58.
struct TitlePiece {
  int row;
  int column;  // 0: right-aligned to end in column 58
  std::string_view text;
};

constexpr TitlePiece kTitlePieces[] = {
    {2, 20, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
    {3, 20, "\xB3      \xB3"},
    {4, 20, "\xB3      \xB3"},
    {5, 12, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9      \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
    {6, 12, "\xB3                      \xB3"},
    {7, 12, "\xB3                      \xB3"},
    {8, 12, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF      \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"},
    {9, 20, "\xB3      \xB3"},
    {10, 20, "\xB3      \xB3"},
    {11, 20, "\xB3      \xB3"},
    {12, 20, "\xB3      \xB3"},
    {13, 20, "\xB3      \xB3"},
    {14, 20, "\xB3      \xB3"},
    {15, 20, "\xB3      \xB3"},
    {16, 20, "\xB3      \xB3"},
    {17, 20, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9"},
    {3, 0, "S O R V E L"},
    {5, 0, "King James Version"},
    {7, 0, "Full-Screen Reader"},
    {8, 0, "with Study Guides"},
    {9, 0, "Version 1.0"},
    {11, 0, "Copyright (C) 2026"},
    {12, 0, "The Sorvel developers"},
    {13, 0, "Esc ........... Book list"},
    {14, 0, "I ......... Topical index"},
    {15, 0, "S .......... Study guides"},
    {16, 0, "W ........ Write out text"},
    {17, 0, "Alt-X .............. Exit"},
    {19, 16, "\"Take up your cross, daily, and follow me.\""},
    {20, 34, "-- Jesus, from Luke 9:23\""},
};

}  // namespace

void ShowTitleScreen() {
  std::string lines[kLastTitleRow + 1];  // indexed by screen row
  for (int row = kFirstTitleRow; row <= kLastTitleRow; ++row)
    lines[row] = RepeatChar(kTitleWidth, ' ');
  for (const TitlePiece& piece : kTitlePieces) {
    const int column =
        piece.column > 0 ? piece.column : kTitleWidth - static_cast<int>(piece.text.size()) + 1;
    lines[piece.row].replace(column - 1, piece.text.size(), piece.text);
  }
  ClearWindow();
  NewLine();
  for (int row = kFirstTitleRow; row <= kLastTitleRow; ++row) {
    WriteText(lines[row]);
    NewLine();
  }
  NewLine();
}
