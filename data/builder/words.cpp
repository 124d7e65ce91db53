// Splitting text into words for comparison.
#include "data/builder/words.h"

#include "console/cp437.h"

namespace {

// The code point at text[pos] and its length in bytes (a broken character stands for
// its first byte, which is no letter).
char32_t Decode(std::string_view text, size_t pos, size_t& length) {
  const Utf8Char c = ReadUtf8Char(text.substr(pos));
  length = c.length;
  return c.valid ? c.codePoint : static_cast<unsigned char>(text[pos]);
}

bool IsLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||         // Latin letters with marks
         (c >= 0x370 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF) ||  // Greek
         (c >= 0x5D0 && c <= 0x5EA);                                    // Hebrew letters
}

char32_t Fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

bool IsJoiner(char32_t c) {
  return c == '-' || c == '\'' || c == 0x2019;
}

}  // namespace

std::vector<TextWord> SplitWords(std::string_view text) {
  std::vector<TextWord> words;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t n = 0;
    char32_t c = Decode(text, pos, n);
    if (!IsLetter(c)) {
      pos += n;
      continue;
    }
    TextWord w;
    w.begin = pos;
    while (pos < text.size()) {
      c = Decode(text, pos, n);
      if (c == 0xC6 || c == 0xE6) {  // the ligature of "Æneas", as "Aeneas" is written
        w.folded += "ae";
        pos += n;
        continue;
      }
      if (IsLetter(c)) {
        AppendUtf8(w.folded, Fold(c));
        pos += n;
        continue;
      }
      // A joiner counts only between two letters.
      size_t m = 0;
      if (!IsJoiner(c) || pos + n >= text.size() || !IsLetter(Decode(text, pos + n, m))) break;
      if (c != '-') w.folded += '\'';
      pos += n;
    }
    w.end = pos;
    words.push_back(std::move(w));
  }
  return words;
}
