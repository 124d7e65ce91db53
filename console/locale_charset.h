// The terminal's character set, taken from the user's locale. A UTF-8 locale gets the
// code page's glyphs in UTF-8; any other codeset gets what such a terminal can show: the
// box lines in the VT100 line-drawing set and ASCII stand-ins for the rest, and its
// typed bytes read in that codeset.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TerminalCharset {
  bool utf8 = true;
  std::string codeset;  // the locale's name for it ("UTF-8", "ANSI_X3.4-1968", ...)
  // For a single-byte codeset: the character (its Unicode code point) that each typed
  // byte 128..255 stands for, or 0 when it stands for none there.
  std::array<char32_t, 128> typedHigh{};
};

// The charset of the locale that LC_ALL, LC_CTYPE and LANG name, without setting the
// program's own locale (which would change how the C library treats text elsewhere).
// Where the C library cannot load that locale (not installed, or a static link), the
// name decides: UTF-8 by its name, and Latin-1 and Latin-9 typed bytes by theirs.
TerminalCharset CharsetFromLocale();

// What one character typed or pasted puts into a field, as CP437 codes: the code of its
// glyph where the code page has one above 127 (accented letters, signs); the marks that
// word processors and web pages put where a keyboard types ASCII as that ASCII (en and
// em dash "-", curly quotes "'" and "\"", the ellipsis "...", the no-break space a
// blank); nothing for any other character.
std::string TypedCharacter(char32_t codePoint);

// Text in the terminal's codeset, as the command line passes it, read the way typed
// characters are read: ASCII as it stands (controls included), every other character
// by TypedCharacter, bytes that form no character dropped. Gives CP437 text.
std::string TypedText(std::string_view bytes, const TerminalCharset& charset);

// The VT100 line-drawing character ("q" for a horizontal line) that shows a CP437 code,
// or 0 when the code has none. Double lines are drawn single, the only lines there are.
char Cp437LineDrawing(uint8_t code);

// A printable ASCII stand-in for a CP437 code: itself below 128 where printable, the
// plain letter for an accented one, "^" and "v" for the arrows up and down, ">" for the
// triangle, "*" for the heart, a blank for 0 and 255, and "?" where nothing is close.
char Cp437AsciiStandIn(uint8_t code);
