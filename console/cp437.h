// Code page 437, the character set of the screen model, against Unicode: the glyph each
// of the 256 codes shows on a PC screen (the control codes as their pictures), written
// out as UTF-8 for the terminal, and the way back for characters typed on a UTF-8
// keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The code point the glyph of a CP437 code looks like. Code 0 shows as a blank and code
// 255 as a no-break space; 1..31 and 127 are the PC's pictures (smileys, card suits,
// arrows, the house).
char32_t Cp437ToUnicode(uint8_t code);

// Appends the UTF-8 bytes of a CP437 code's glyph.
void AppendCp437Utf8(std::string& out, uint8_t code);

// Appends the UTF-8 encoding of a code point (U+0000..U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

// The UTF-8 character at the front of some bytes (at least one). A broken one (a byte
// that starts no character, a byte missing in it, an overlong form, a surrogate) is not
// valid and takes its bytes up to the first that cannot belong to it; one cut off by the
// end of the bytes is not valid either, takes them all and says it was cut.
struct Utf8Char {
  size_t length = 1;
  char32_t codePoint = 0;
  bool valid = false;
  bool cut = false;
};
Utf8Char ReadUtf8Char(std::string_view bytes);

// The CP437 code whose glyph is this code point, or -1 when the code page has none.
// A few look-alikes map too (Greek beta to the sharp s at 225, Greek mu to the micro
// sign at 230, the ohm sign to omega at 234), as the PC used those codes for both.
int UnicodeToCp437(char32_t codePoint);
