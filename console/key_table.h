// Keys as the screens read them, and the tables that say what each key does on a screen.
//
// A screen reads the whole key (GetWholeKey, console.h), and for its commands letters
// compared without regard to case, which GetCommandKey gives.
//
// Every screen writes its keys as one table of rows { key, condition, action } over a
// record of its own state, and hands each key to ActOnKey. The rows are tried from the
// top: the first whose key matches and whose condition holds acts, so the rows of one
// key read like a key table's "otherwise" lines. A key that no row takes gets the
// screen's refusal: an error beep, the line editor's beep, or nothing at all.
//
// A new key is one more row in the screen's table (above any catch-all row such as
// kAnyExtendedKey). An action that needs the key itself (a typed character) finds it in
// the screen's record, where the screen's loop puts it before the look-up.
#pragma once

#include <cstddef>

#include "console/console.h"

// Reads one key for a screen's commands: plain a to z come upper-cased, so that a and A
// act alike; every other key comes as GetWholeKey gives it.
Key GetCommandKey();
// The same for a key read whole: the key as the command tables look it up.
Key CommandKey(Key key);

// Which keys a row is for: one extended key, or a run of plain codes (often one code).
struct KeyMatch {
  bool extended;
  int first;
  int last;
};

constexpr KeyMatch Extended(int scanCode) {
  return {true, scanCode, scanCode};
}
constexpr KeyMatch Plain(int code) {
  return {false, code, code};
}
constexpr KeyMatch Plain(int first, int last) {
  return {false, first, last};
}
// Every extended key; a catch-all for the last row of a table.
constexpr KeyMatch kAnyExtendedKey = {true, 0, 255};

constexpr bool Matches(KeyMatch match, Key key) {
  return match.extended == key.extended && key.code >= match.first && key.code <= match.last;
}

// What a screen does with a key that no row takes.
enum class Refusal { kNothing, kErrorBeep, kEditBeep };

// A screen's file may declare its conditions and actions ahead of its table with these
// types ("KeyRow<Pager>::Action HomeKey, EndKey;") and define them below it.
template <typename State>
struct KeyRow {
  using Condition = bool(const State&);
  using Action = void(State&);
  KeyMatch key;
  Condition* when;
  Action* act;
};

// The condition of a row that always acts.
template <typename State>
bool Always(const State&) {
  return true;
}

// Sounds the refusal; kept out of the template so that this header needs no beeps.
void RefuseKey(Refusal refusal);

// Acts on the key by the first row that takes it, or makes the refusal. True when a row
// acted.
template <typename State, size_t N>
bool ActOnKey(const KeyRow<State> (&table)[N], State& state, Key key, Refusal refusal) {
  for (const KeyRow<State>& row : table) {
    if (!Matches(row.key, key) || !row.when(state)) continue;
    row.act(state);
    return true;
  }
  RefuseKey(refusal);
  return false;
}
