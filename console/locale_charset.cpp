// The locale's codeset, what a terminal in that codeset can show of code page 437, and
// what the characters typed in it put into a field.
#include "console/locale_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <string_view>
#include <utility>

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

// Windows' Western codeset: Latin-1 but for 0x80..0x9F, where it puts the typographic
// marks and a few letters (0 where it has nothing).
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// The eight places where Latin-9 differs from Latin-1.
constexpr std::pair<int, char32_t> kLatin9Changes[] = {
    {0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
    {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178},
};

// Latin-1 is Unicode's first 256 code points, Latin-9 the same with eight changed, and
// Windows-1252 Latin-1 with marks and letters in 0x80..0x9F.
bool FillWesternTable(const std::string& codeset, TerminalCharset& cs) {
  const bool latin1 = codeset == "iso88591" || codeset == "latin1";
  const bool latin9 = codeset == "iso885915" || codeset == "latin9";
  const bool windows = codeset == "cp1252" || codeset == "windows1252";
  if (!latin1 && !latin9 && !windows) return false;
  for (int b = 0xA0; b < 0x100; ++b) cs.typedHigh[b - 128] = static_cast<char32_t>(b);
  if (latin9)
    for (const auto& [b, cp] : kLatin9Changes) cs.typedHigh[b - 128] = cp;
  if (windows)
    for (int b = 0x80; b < 0xA0; ++b) cs.typedHigh[b - 128] = kWindows1252High[b - 0x80];
  return true;
}

// The typographic marks that stand where a keyboard types ASCII, and that ASCII: what
// a reference, a search or a name copied from a web page or a word processor holds.
struct AsciiForm {
  char32_t codePoint;
  std::string_view ascii;
};
constexpr AsciiForm kAsciiForms[] = {
    {0x00A0, " "},    // no-break space (the code page has it as 255, which shows blank
    {0x2007, " "},    // but is no blank to anything that reads the text); figure space
    {0x202F, " "},    // narrow no-break space
    {0x2010, "-"},    // hyphen
    {0x2011, "-"},    // non-breaking hyphen
    {0x2012, "-"},    // figure dash
    {0x2013, "-"},    // en dash: ranges, "John 3:16-18"
    {0x2014, "-"},    // em dash
    {0x2015, "-"},    // horizontal bar
    {0x2212, "-"},    // minus sign
    {0x2018, "'"},    // left single quotation mark
    {0x2019, "'"},    // right single quotation mark, the apostrophe of "God's"
    {0x201A, "'"},    // single low-9 quotation mark
    {0x201B, "'"},    // single high-reversed-9 quotation mark
    {0x2032, "'"},    // prime
    {0x201C, "\""},   // left double quotation mark
    {0x201D, "\""},   // right double quotation mark
    {0x201E, "\""},   // double low-9 quotation mark
    {0x201F, "\""},   // double high-reversed-9 quotation mark
    {0x2033, "\""},   // double prime
    {0x2026, "..."},  // horizontal ellipsis
};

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
      cs.typedHigh[b - 128] = static_cast<char32_t>(wc);
    }
    uselocale(previous);
  }
  if (loc != static_cast<locale_t>(nullptr)) freelocale(loc);
  // A C library that could not load the locale reads every high byte as nothing; for the
  // common Western codesets the name is enough to read them.
  if (!cs.utf8 &&
      std::all_of(cs.typedHigh.begin(), cs.typedHigh.end(), [](char32_t cp) { return cp == 0; }))
    FillWesternTable(NamedCodeset(name), cs);
  return cs;
}

std::string TypedCharacter(char32_t cp) {
  for (const AsciiForm& f : kAsciiForms)
    if (f.codePoint == cp) return std::string(f.ascii);
  const int code = UnicodeToCp437(cp);
  if (code < 128) return {};
  return std::string(1, static_cast<char>(code));
}

std::string TypedText(std::string_view bytes, const TerminalCharset& cs) {
  std::string out;
  for (size_t at = 0; at < bytes.size();) {
    const auto b = static_cast<uint8_t>(bytes[at]);
    if (b < 0x80) {
      out += bytes[at++];
    } else if (!cs.utf8) {
      if (cs.typedHigh[b - 128] != 0) out += TypedCharacter(cs.typedHigh[b - 128]);
      ++at;
    } else {
      const Utf8Char c = ReadUtf8Char(bytes.substr(at));
      if (c.valid) out += TypedCharacter(c.codePoint);
      at += c.length;
    }
  }
  return out;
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
