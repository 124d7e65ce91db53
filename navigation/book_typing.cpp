// Type to pick a book: the quick way to a book among 66 without counting cursor moves,
// as in the file pickers of graphical systems. What was typed within a second is kept,
// so "j", "jo", "joh" reach John and "1", "j" reach 1 John; after a pause the next key
// starts afresh. The search starts at the highlighted book itself, so a longer text
// that still fits it keeps the highlight where it is.
#include "navigation/book_typing.h"

#include "console/helpers.h"
#include "shell/globals.h"

namespace {

constexpr int64_t kTypingPauseMs = 1000;

bool IsLetterOrDigit(int key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

bool Fits(int book, const std::string& typed) {
  const BookEntry& entry = BookAt(book);
  return UpperText(entry.name).starts_with(typed) || UpperText(entry.code).starts_with(typed);
}

}  // namespace

bool TypeToPick(BookTyping& typing, int key, int64_t nowMs, int& selection) {
  if (!IsLetterOrDigit(key)) return false;
  if (typing.typed.empty() || nowMs - typing.lastMs > kTypingPauseMs) typing.typed.clear();
  typing.typed += UpperText(std::string(1, static_cast<char>(key)));
  typing.lastMs = nowMs;
  const int from = selection >= 1 && selection <= kBookCount ? selection : 1;
  for (int i = 0; i < kBookCount; ++i) {
    const int book = (from - 1 + i) % kBookCount + 1;
    if (!Fits(book, typing.typed)) continue;
    if (book == selection) return false;
    selection = book;
    return true;
  }
  return false;
}
