// Type to pick in the book picker: letters and digits move the highlight to a book whose
// name or code begins with what was typed.
#pragma once

#include <cstdint>
#include <string>

// What the picker has been typed so far, and when the last of it came. It lives only
// while the picker runs.
struct BookTyping {
  std::string typed;  // upper case
  int64_t lastMs = 0;
};

// Takes one plain key typed in the picker at time `nowMs`. A letter or digit that comes
// within a second of the one before it extends what was typed, else starts it afresh;
// the highlight then moves to the first book, from the highlighted one on and wrapping,
// whose name or code begins with it. False, and the selection unchanged, for any other
// key and when no book fits.
bool TypeToPick(BookTyping& typing, int key, int64_t nowMs, int& selection);
