// The characters and lines of the notes files. The commentaries come in UTF-8; the
// program's screen shows code page 437, one byte a column, so the notes are written in
// it:
//   - letters the code page has (é, ü, æ, ñ) become its codes; the no-break and narrow
//     spaces a blank; curly quotes, dashes and the ellipsis their ASCII forms (an em dash
//     "--"); a bullet the code page's bullet (249); C1 control codes, which the modules
//     hold where a code page 437 byte was read as Latin-1 (Treasury of David's
//     "Thom\u0082 de Jesu"), the code page character of that byte;
//   - Greek and Hebrew words are transliterated ("ἀπόλλυμι" gives "apollumi", the rough
//     breathing an "h" before its vowel; Hebrew by its consonants), since the code page
//     has only a few Greek letters and no Hebrew;
//   - combining marks, the Hebrew points and zero-width characters go; anything else, and
//     any byte that is not UTF-8, becomes "?" and is counted.
// No control character (below 32, or 127) is ever written, so the notes files can mark
// their own lines with one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The blank inside a reference, which a wrapped line never breaks at. It is code page
// 437's no-break space, which the conversion never writes; WrapNoteParagraph gives it back
// as an ordinary blank.
constexpr char kBoundBlank = '\xFF';

struct Cp437Text {
  std::string text;
  int unknown = 0;  // characters written as "?"
};

Cp437Text NoteCp437(std::string_view utf8);

// Breaks a paragraph (code page 437, one line) into lines of at most width characters
// between words; a word longer than a line gets one of its own. Blanks bound with
// kBoundBlank are never a break and come out as blanks.
std::vector<std::string> WrapNoteParagraph(std::string_view text, int width);
