// The title screen: a Latin cross, the product's title and keys beside it, a quotation
// under it. The loader draws it behind its loading message and the shutdown leaves it
// standing when the program ends.
#pragma once

// Clears the current window and writes the title screen from its top-left corner: an
// empty line, nineteen lines of 58 characters and another empty line, so the cursor
// ends at column 1 of row 22.
void ShowTitleScreen();
