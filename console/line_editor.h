// The one-line text editor behind every typed answer.
#pragma once

#include <string>

// How an edit ended.
enum class EditEnd { kEnter, kEsc };

// Edits text in place in a field of width cells starting at window-relative (x, y).
// Returns on Enter or Esc with the text less its trailing blanks (empty after Esc) and
// the cursor hidden. The caller keeps the editor's state from one field to the next (the
// program keeps it for the whole run): insertMode, which Ins flips and every later field
// starts in, and lastKey, which gets the code of the key that ended the edit (13 or 27).
EditEnd EditLine(int x, int y, int width, std::string& text, bool& insertMode, int& lastKey);
