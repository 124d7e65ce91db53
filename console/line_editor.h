// The one-line text editor behind every typed answer.
#pragma once

#include <string>

// Edits text in place in a field of width cells starting at window-relative (x, y).
// Returns on Enter or Esc with the text less its trailing blanks (empty after Esc),
// LastEditKey set to 13 or 27 and the cursor hidden.
void EditLine(int x, int y, int width, std::string& text);
