// The one-line editor behind every typed answer: a field of fixed width holding a
// default text, edited in insert or overwrite mode. The first text character typed
// replaces the default whole; any editing key first keeps it for editing instead.
// Keys that cannot act sound the edit beep and change nothing.
#include "console/line_editor.h"

#include <algorithm>

#include "console/console.h"
#include "console/helpers.h"
#include "shell/globals.h"

namespace {

// While the editor runs the text is exactly `width` characters: removals append a
// blank, insertions drop the last character. `pos` is 1-based and may stand on the
// cell just right of the field (width + 1).
struct Edit {
  std::string& text;
  int width;
  int pos;
  bool first;  // nothing has acted yet: the default is still shown as it came
  bool done;
};

// The position just past the last non-blank character (1 for a field of blanks).
int EndOfText(const Edit& e) {
  const size_t last = e.text.find_last_not_of(' ');
  return last == std::string::npos ? 1 : static_cast<int>(last) + 2;
}

void RemoveAt(Edit& e, int pos) {
  e.text.erase(static_cast<size_t>(pos - 1), 1);
  e.text.push_back(' ');
}

void ShowModeCursor() {
  if (InsertMode)
    BlockCursor();
  else
    NormalCursor();
}

// Extended keys, one procedure per row group of the key table.

void HomeKey(Edit& e) {
  if (e.pos == 1) return EditBeep();
  e.pos = 1;
  e.first = false;
}

void LeftKey(Edit& e) {
  if (e.pos == 1) return EditBeep();
  --e.pos;
  e.first = false;
}

void RightKey(Edit& e) {
  if (e.pos > e.width) return EditBeep();
  ++e.pos;
  e.first = false;
}

void EndKey(Edit& e) {
  const int end = EndOfText(e);
  if (e.pos != end) {
    e.pos = end;
    e.first = false;
  } else if (e.first) {
    e.first = false;  // keeps the default for editing without moving
  } else {
    EditBeep();
  }
}

void InsKey(Edit&) {
  InsertMode = !InsertMode;
  ShowModeCursor();
}

void DelKey(Edit& e) {
  if (e.pos <= e.width) RemoveAt(e, e.pos);
  e.first = false;
}

struct ExtendedKey {
  int scan;
  void (*act)(Edit&);
};

constexpr ExtendedKey kExtendedKeys[] = {
    {scan::kHome, HomeKey}, {scan::kLeft, LeftKey}, {scan::kRight, RightKey},
    {scan::kEnd, EndKey},   {scan::kIns, InsKey},   {scan::kDel, DelKey},
};

void ExtendedKeyPressed(Edit& e, int scanCode) {
  for (const ExtendedKey& key : kExtendedKeys)
    if (key.scan == scanCode) return key.act(e);
  EditBeep();  // every other extended key
}

// Character keys.

void BackspaceKey(Edit& e) {
  if (e.pos == 1) return EditBeep();
  --e.pos;
  if (InsertMode)
    RemoveAt(e, e.pos);
  else
    e.text[e.pos - 1] = ' ';
  e.first = false;
}

void TextKey(Edit& e, char ch) {
  if (e.first) {
    e.text.assign(e.width, ' ');
    e.pos = 1;
    e.first = false;
  }
  if (e.pos > e.width) return EditBeep();
  if (InsertMode) {
    e.text.insert(e.text.begin() + (e.pos - 1), ch);
    e.text.pop_back();
  } else {
    e.text[e.pos - 1] = ch;
  }
  ++e.pos;
}

// Codes 1 to 6 and 29 to 255 are text and show their glyphs; 8, 13 and 27 are keys;
// the other controls (7, 9 to 12, 14 to 26, 28) are refused.
bool IsTextCode(int code) {
  return (code >= 1 && code <= 6) || (code >= 29 && code <= 255);
}

void CharacterKeyPressed(Edit& e, int code) {
  switch (code) {
    case 8:
      BackspaceKey(e);
      break;
    case 13:
      e.done = true;
      break;
    case 27:
      e.text.clear();
      e.done = true;
      break;
    default:
      if (IsTextCode(code))
        TextKey(e, static_cast<char>(code));
      else
        EditBeep();
      break;
  }
}

// Puts the field's cells in place without moving the cursor, so that a field ending in
// the window's bottom-right cell never scrolls the window.
void ShowField(int x, int y, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    PutChar(x + static_cast<int>(i), y, static_cast<uint8_t>(text[i]));
}

}  // namespace

void EditLine(int x, int y, int width, std::string& text) {
  width = std::max(width, 0);
  // Callers never pass a default longer than the field; should one come, the part that
  // fits is kept, which is what the user sees of it.
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<size_t>(width));
  Edit e{text, width, static_cast<int>(text.size()) + 1, true, false};
  ShowModeCursor();
  text.resize(static_cast<size_t>(width), ' ');

  int code = 0;
  while (!e.done) {
    ShowField(x, y, text);
    MoveCursor(x + e.pos - 1, y);
    code = GetKey();
    if (code == 0)
      ExtendedKeyPressed(e, GetKey());
    else
      CharacterKeyPressed(e, code);
  }

  HideCursor();
  text = TrimRight(text);
  LastEditKey = code;
}
