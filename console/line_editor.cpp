// The one-line editor behind every typed answer: a field of fixed width holding a
// default text, edited in insert or overwrite mode. The first text character typed
// replaces the default whole; any editing key first keeps it for editing instead.
// Keys that cannot act sound the edit beep and change nothing.
#include "console/line_editor.h"

#include <algorithm>

#include "console/console.h"
#include "console/helpers.h"
#include "console/key_table.h"

namespace {

// While the editor runs the text is exactly `width` characters: removals append a
// blank, insertions drop the last character. `pos` is 1-based and may stand on the
// cell just right of the field (width + 1).
struct Edit {
  std::string& text;
  bool& insertMode;
  int width;
  int pos;
  bool first;  // nothing has acted yet: the default is still shown as it came
  bool done;
  Key key;  // the key being handled
};

// The conditions and actions of the table, defined below it.
KeyRow<Edit>::Condition NotAtStart, InField, NotAtEndOfText, DefaultUntouched, TextFits;
KeyRow<Edit>::Action HomeKey, LeftKey, RightKey, EndKey, KeepDefault, InsKey, DelKey, BackspaceKey,
    EnterKey, EscKey, TextKey;

// The editor's keys, characters as typed. Codes 1 to 6 and 29 to 255 are text and show
// their glyphs. A key that cannot act, every other extended key and the other controls
// (7, 9 to 12, 14 to 26, 28) sound the edit beep and change nothing.
// clang-format off
constexpr KeyRow<Edit> kEditKeys[] = {
    {Extended(scan::kHome),    NotAtStart,       HomeKey},
    {Extended(scan::kLeft),    NotAtStart,       LeftKey},
    {Extended(scan::kRight),   InField,          RightKey},
    {Extended(scan::kEnd),     NotAtEndOfText,   EndKey},
    {Extended(scan::kEnd),     DefaultUntouched, KeepDefault},  // no move, no beep
    {Extended(scan::kIns),     Always<Edit>,     InsKey},
    {Extended(scan::kDel),     Always<Edit>,     DelKey},
    {Plain(ascii::kBackspace), NotAtStart,       BackspaceKey},
    {Plain(ascii::kEnter),     Always<Edit>,     EnterKey},
    {Plain(ascii::kEsc),       Always<Edit>,     EscKey},
    {Plain(1, 6),              TextFits,         TextKey},
    {Plain(29, 255),           TextFits,         TextKey},
};
// clang-format on

// The position just past the last non-blank character (1 for a field of blanks).
int EndOfText(const Edit& e) {
  const size_t last = e.text.find_last_not_of(' ');
  return last == std::string::npos ? 1 : static_cast<int>(last) + 2;
}

bool NotAtStart(const Edit& e) {
  return e.pos != 1;
}

bool InField(const Edit& e) {
  return e.pos <= e.width;
}

bool NotAtEndOfText(const Edit& e) {
  return e.pos != EndOfText(e);
}

bool DefaultUntouched(const Edit& e) {
  return e.first;
}

// A typed character has a cell to go to: the first one empties the field and starts
// again at its first cell.
bool TextFits(const Edit& e) {
  return (e.first ? 1 : e.pos) <= e.width;
}

void RemoveAt(Edit& e, int pos) {
  e.text.erase(static_cast<size_t>(pos - 1), 1);
  e.text.push_back(' ');
}

void ShowModeCursor(const Edit& e) {
  if (e.insertMode)
    BlockCursor();
  else
    NormalCursor();
}

void HomeKey(Edit& e) {
  e.pos = 1;
  e.first = false;
}

void LeftKey(Edit& e) {
  --e.pos;
  e.first = false;
}

void RightKey(Edit& e) {
  ++e.pos;
  e.first = false;
}

void EndKey(Edit& e) {
  e.pos = EndOfText(e);
  e.first = false;
}

// End with the cursor already at the end keeps the default for editing without moving.
void KeepDefault(Edit& e) {
  e.first = false;
}

void InsKey(Edit& e) {
  e.insertMode = !e.insertMode;
  ShowModeCursor(e);
}

void DelKey(Edit& e) {
  if (e.pos <= e.width) RemoveAt(e, e.pos);
  e.first = false;
}

void BackspaceKey(Edit& e) {
  --e.pos;
  if (e.insertMode)
    RemoveAt(e, e.pos);
  else
    e.text[e.pos - 1] = ' ';
  e.first = false;
}

void EnterKey(Edit& e) {
  e.done = true;
}

void EscKey(Edit& e) {
  e.text.clear();
  e.done = true;
}

void TextKey(Edit& e) {
  if (e.first) {
    e.text.assign(e.width, ' ');
    e.pos = 1;
    e.first = false;
  }
  const char ch = static_cast<char>(e.key.code);
  if (e.insertMode) {
    e.text.insert(e.text.begin() + (e.pos - 1), ch);
    e.text.pop_back();
  } else {
    e.text[e.pos - 1] = ch;
  }
  ++e.pos;
}

// Puts the field's cells in place without moving the cursor, so that a field ending in
// the window's bottom-right cell never scrolls the window.
void ShowField(int x, int y, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    PutChar(x + static_cast<int>(i), y, static_cast<uint8_t>(text[i]));
}

}  // namespace

EditEnd EditLine(int x, int y, int width, std::string& text, bool& insertMode, int& lastKey) {
  width = std::max(width, 0);
  // Callers never pass a default longer than the field; should one come, the part that
  // fits is kept, which is what the user sees of it.
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<size_t>(width));
  Edit e{text, insertMode, width, static_cast<int>(text.size()) + 1, true, false, Key{}};
  ShowModeCursor(e);
  text.resize(static_cast<size_t>(width), ' ');

  while (!e.done) {
    ShowField(x, y, text);
    MoveCursor(x + e.pos - 1, y);
    e.key = GetWholeKey();
    ActOnKey(kEditKeys, e, e.key, Refusal::kEditBeep);
  }

  HideCursor();
  text = TrimRight(text);
  lastKey = e.key.code;
  return e.key.code == ascii::kEsc ? EditEnd::kEsc : EditEnd::kEnter;
}
