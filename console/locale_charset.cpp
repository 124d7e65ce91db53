// The locale's codeset and what a terminal in that codeset can show of code page 437.
#include "console/locale_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "console/cp437.h"

namespace {

bool SaysUtf8(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// The locale name the C library would take for LC_CTYPE.
std::string LocaleName() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "C";
}

// The codeset part of a locale name ("de_DE.ISO-8859-15@euro" gives "iso885915"), in
// lower case without hyphens and underscores; empty when the name has none.
std::string NamedCodeset(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  std::string out;
  for (char c : name.substr(dot + 1)) {
    if (c == '@') break;
    if (c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Latin-1 and Latin-9 are Unicode's first 256 code points, Latin-9 with eight of them
// changed; of those only the fractions 1/4 and 1/2 are in the code page.
bool FillWesternTable(const std::string& codeset, TerminalCharset& cs) {
  const bool latin1 = codeset == "iso88591" || codeset == "latin1";
  const bool latin9 = codeset == "iso885915" || codeset == "latin9";
  if (!latin1 && !latin9) return false;
  for (int b = 0xA0; b < 0x100; ++b) {
    if (latin9 && (b == 0xBC || b == 0xBD)) continue;
    const int code = UnicodeToCp437(static_cast<char32_t>(b));
    if (code >= 128) cs.typedHigh[b - 128] = static_cast<uint8_t>(code);
  }
  return true;
}

// Accented letters 128..165 and their plain ones, in code order.
constexpr char kLetters128[] = "CueaaaaceeeiiiAAEaAooouuyOUcLY?faiounN";

// The CP437 codes that each VT100 line-drawing character shows; the double and the mixed
// lines go to the single ones.
struct LineGlyph {
  const char* codes;
  char vt100;
};
constexpr LineGlyph kLineDrawing[] = {
    {"\xB3\xBA", 'x'},          // vertical
    {"\xC4\xCD", 'q'},          // horizontal
    {"\xDA\xC9\xD5\xD6", 'l'},  // top left corner
    {"\xBF\xBB\xB7\xB8", 'k'},  // top right corner
    {"\xC0\xC8\xD3\xD4", 'm'},  // bottom left corner
    {"\xD9\xBC\xBD\xBE", 'j'},  // bottom right corner
    {"\xC3\xCC\xC6\xC7", 't'},  // tee pointing right
    {"\xB4\xB9\xB5\xB6", 'u'},  // tee pointing left
    {"\xC2\xCB\xD1\xD2", 'w'},  // tee pointing down
    {"\xC1\xCA\xCF\xD0", 'v'},  // tee pointing up
    {"\xC5\xCE\xD7\xD8", 'n'},  // cross
    {"\xB0\xB1\xB2", 'a'},      // the shades, as the checkerboard
    {"\xF8", 'f'},              // degree sign
    {"\xF1", 'g'},              // plus or minus
    {"\xF3", 'y'},              // less than or equal
    {"\xF2", 'z'},              // greater than or equal
    {"\xE3", '{'},              // pi
    {"\x9C", '}'},              // pound sign
    {"\x07\xF9\xFA", '~'},      // bullets
};

// ASCII stand-ins for the codes that are neither printable ASCII nor accented letters;
// code 0, which a C string cannot hold, is a blank handled apart.
struct StandIn {
  const char* codes;
  char ascii;
};
constexpr StandIn kStandIns[] = {
    {"\xFF", ' '},                          // the blank that is not a space
    {"\x18\x1E", '^'},                      // arrow and triangle up
    {"\x19\x1F", 'v'},                      // arrow and triangle down
    {"\x10\x1A\xAF", '>'},                  // triangle and arrow right, >>
    {"\x11\x1B\xAE", '<'},                  // triangle and arrow left, <<
    {"\x12\x17\x1D", '|'},                  // the up-down arrows
    {"\x01\x02\x03\x04\x05\x06\x0F", '*'},  // faces, card suits, sun
    {"\x07\x08\x09\x0A\xF9\xFA\xF8", 'o'},  // bullets, circles, degree
    {"\xDB\xDC\xDD\xDE\xDF\xFE", '#'},      // blocks
    {"\xB0\xB1\xB2", '#'},                  // shades
    {"\xE1", 's'},                          // sharp s
    {"\xE6", 'u'},                          // micro sign
    {"\xF1", '+'},                          // plus or minus
    {"\xF6", '/'},                          // division sign
    {"\xF7", '~'},                          // almost equal
    {"\xF3", '<'},                          // less than or equal
    {"\xF2", '>'},                          // greater than or equal
};

}  // namespace

TerminalCharset CharsetFromLocale() {
  TerminalCharset cs;
  const std::string name = LocaleName();
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  cs.codeset = loc != static_cast<locale_t>(nullptr) ? nl_langinfo_l(CODESET, loc) : "";
  // A name that says UTF-8 is what the user's terminal speaks, even when the C library
  // cannot load that locale: it is not installed, or the program is linked statically,
  // which leaves the C library only its built-in ASCII.
  cs.utf8 = SaysUtf8(cs.codeset) || SaysUtf8(name);
  if (cs.utf8) cs.codeset = "UTF-8";
  if (!cs.utf8 && loc != static_cast<locale_t>(nullptr)) {
    // Each byte alone in that codeset. A multibyte codeset that is not UTF-8 (EUC, Big5)
    // gives nothing for its lead bytes, so its characters are not typed.
    const locale_t previous = uselocale(loc);
    for (int b = 128; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      wchar_t wc = 0;
      std::mbstate_t state{};
      if (std::mbrtowc(&wc, &byte, 1, &state) != 1) continue;
      const int code = UnicodeToCp437(static_cast<char32_t>(wc));
      if (code >= 128) cs.typedHigh[b - 128] = static_cast<uint8_t>(code);
    }
    uselocale(previous);
  }
  if (loc != static_cast<locale_t>(nullptr)) freelocale(loc);
  // A C library that could not load the locale reads every high byte as nothing; for the
  // common Western codesets the name is enough to read them.
  if (!cs.utf8 &&
      std::all_of(cs.typedHigh.begin(), cs.typedHigh.end(), [](uint8_t code) { return code == 0; }))
    FillWesternTable(NamedCodeset(name), cs);
  return cs;
}

char Cp437LineDrawing(uint8_t code) {
  for (const LineGlyph& g : kLineDrawing)
    if (std::string_view(g.codes).find(static_cast<char>(code)) != std::string_view::npos)
      return g.vt100;
  return 0;
}

char Cp437AsciiStandIn(uint8_t code) {
  if (code == 0) return ' ';
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code >= 128 && code < 128 + sizeof kLetters128 - 1) return kLetters128[code - 128];
  for (const StandIn& g : kStandIns)
    if (std::string_view(g.codes).find(static_cast<char>(code)) != std::string_view::npos)
      return g.ascii;
  return '?';
}
