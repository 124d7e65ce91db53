// The book list "sorvel.bkl" and the grid of 66 books.
#pragma once

void LoadBookList();
// Returns the chosen book for Enter (the highlighted one, possibly 0), 0 for Esc.
int BookPicker(int book);
void DrawBookGrid(int selection);
