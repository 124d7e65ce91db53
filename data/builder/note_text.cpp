// UTF-8 to code page 437 for the notes, with Greek and Hebrew transliterated, and the
// wrapping of their paragraphs.
#include "data/builder/note_text.h"

#include <algorithm>
#include <cstdint>

#include "console/cp437.h"
#include "console/locale_charset.h"
#include "data/builder/kjv_text.h"

namespace {

// A Greek letter without its accents: the base letter of the basic block (U+0391 to
// U+03C9) and whether it bears the rough breathing. Base 0 for other characters.
struct GreekLetter {
  char32_t base = 0;
  bool rough = false;
};

GreekLetter GreekBase(char32_t cp) {
  // The basic block with the tonos and dialytika.
  switch (cp) {
    case 0x0386:
      return {0x0391};
    case 0x0388:
      return {0x0395};
    case 0x0389:
      return {0x0397};
    case 0x038A:
    case 0x03AA:
      return {0x0399};
    case 0x038C:
      return {0x039F};
    case 0x038E:
    case 0x03AB:
      return {0x03A5};
    case 0x038F:
      return {0x03A9};
    case 0x0390:
    case 0x03AF:
    case 0x03CA:
      return {0x03B9};
    case 0x03AC:
      return {0x03B1};
    case 0x03AD:
      return {0x03B5};
    case 0x03AE:
      return {0x03B7};
    case 0x03B0:
    case 0x03CB:
    case 0x03CD:
      return {0x03C5};
    case 0x03CC:
      return {0x03BF};
    case 0x03CE:
      return {0x03C9};
    default:
      break;
  }
  if (cp >= 0x0391 && cp <= 0x03C9 && cp != 0x03A2) return {cp};
  if (cp < 0x1F00 || cp > 0x1FFC) return {};
  // The extended block: from U+1F00 to U+1F6F groups of eight forms of one letter, small
  // then capital, the odd ones with the rough breathing; then the letters with grave and
  // acute, and those with the iota below, in the same groups.
  static constexpr char32_t kGroups[14] = {0x03B1, 0x0391, 0x03B5, 0x0395, 0x03B7, 0x0397, 0x03B9,
                                           0x0399, 0x03BF, 0x039F, 0x03C5, 0x03A5, 0x03C9, 0x03A9};
  if (cp <= 0x1F6F) return {kGroups[(cp - 0x1F00) / 8], (cp & 1) != 0};
  if (cp <= 0x1F7D) {
    static constexpr char32_t kAccented[7] = {0x03B1, 0x03B5, 0x03B7, 0x03B9,
                                              0x03BF, 0x03C5, 0x03C9};
    return {kAccented[(cp - 0x1F70) / 2]};
  }
  if (cp >= 0x1F80 && cp <= 0x1FAF) {
    static constexpr char32_t kIota[6] = {0x03B1, 0x0391, 0x03B7, 0x0397, 0x03C9, 0x03A9};
    return {kIota[(cp - 0x1F80) / 8], (cp & 1) != 0};
  }
  if (cp >= 0x1FB0 && cp <= 0x1FB7) return {0x03B1};
  if (cp >= 0x1FB8 && cp <= 0x1FBC) return {0x0391};
  if ((cp >= 0x1FC2 && cp <= 0x1FC4) || cp == 0x1FC6 || cp == 0x1FC7) return {0x03B7};
  if (cp == 0x1FC8 || cp == 0x1FC9) return {0x0395};
  if (cp >= 0x1FCA && cp <= 0x1FCC) return {0x0397};
  if ((cp >= 0x1FD0 && cp <= 0x1FD3) || cp == 0x1FD6 || cp == 0x1FD7) return {0x03B9};
  if (cp >= 0x1FD8 && cp <= 0x1FDB) return {0x0399};
  if ((cp >= 0x1FE0 && cp <= 0x1FE3) || cp == 0x1FE6 || cp == 0x1FE7) return {0x03C5};
  if (cp == 0x1FE4) return {0x03C1};
  if (cp == 0x1FE5) return {0x03C1, true};
  if (cp >= 0x1FE8 && cp <= 0x1FEB) return {0x03A5};
  if (cp == 0x1FEC) return {0x03A1, true};
  if ((cp >= 0x1FF2 && cp <= 0x1FF4) || cp == 0x1FF6 || cp == 0x1FF7) return {0x03C9};
  if (cp == 0x1FF8 || cp == 0x1FF9) return {0x039F};
  if (cp >= 0x1FFA && cp <= 0x1FFC) return {0x03A9};
  return {};
}

// The Latin letters of a small Greek letter (U+03B1 to U+03C9).
const char* GreekLatin(char32_t small) {
  static constexpr const char* kLatin[25] = {"a", "b", "g", "d",  "e",  "z",  "e", "th", "i",
                                             "k", "l", "m", "n",  "x",  "o",  "p", "r",  "s",
                                             "s", "t", "u", "ph", "ch", "ps", "o"};
  return kLatin[small - 0x03B1];
}

// The Latin letters of a Hebrew consonant (U+05D0 to U+05EA, the final forms with their
// letters); nullptr for the points and marks, which are dropped.
const char* HebrewLatin(char32_t cp) {
  static constexpr const char* kLatin[27] = {"'", "b", "g", "d",  "h",  "v", "z", "ch", "t",
                                             "y", "k", "k", "l",  "m",  "m", "n", "n",  "s",
                                             "'", "p", "p", "ts", "ts", "q", "r", "sh", "t"};
  if (cp >= 0x05D0 && cp <= 0x05EA) return kLatin[cp - 0x05D0];
  return nullptr;
}

bool IsLatinVowel(char c) {
  c = static_cast<char>(c | 0x20);
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// The commentaries' own forms of a few characters, before the forms typed text gets: an
// em dash between words reads as "--" (a hyphen would join them), every width of space
// is a blank, the Hebrew maqaf a hyphen and a bullet the code page's bullet.
const char* CommentaryForm(char32_t cp) {
  switch (cp) {
    case 0x2014:
    case 0x2015:
      return "--";
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2008:
    case 0x2009:
    case 0x200A:
    case 0x205F:
    case 0x3000:
      return " ";
    case 0x05BE:
      return "-";
    case 0x2022:
      return "\xF9";
    default:
      return nullptr;
  }
}

bool IsDropped(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) ||                  // combining marks
         (cp >= 0x0591 && cp <= 0x05C7 && cp != 0x05BE) ||  // Hebrew points and accents
         (cp >= 0x200B && cp <= 0x200F) || cp == 0x2060 || cp == 0xFEFF || cp == 0x00AD;
}

}  // namespace

Cp437Text NoteCp437(std::string_view utf8) {
  Cp437Text result;
  std::string& out = result.text;
  size_t greekWord = std::string::npos;  // where the Greek word being written began
  size_t pos = 0;
  while (pos < utf8.size()) {
    const Utf8Char c = ReadUtf8Char(utf8.substr(pos));
    pos += c.length;
    const char32_t cp = c.valid ? c.codePoint : 0xFFFD;
    const GreekLetter greek = GreekBase(cp);
    if (greek.base != 0) {
      if (greekWord == std::string::npos) greekWord = out.size();
      const bool capital = greek.base < 0x03B1;
      const char32_t small = capital ? greek.base + 0x20 : greek.base;
      std::string latin = GreekLatin(small);
      if (capital) latin[0] = static_cast<char>(latin[0] - 'a' + 'A');
      if (greek.rough && small == 0x03C1) {
        latin += 'h';  // rho with the rough breathing: "rh"
      } else if (greek.rough) {
        // The breathing of a word's first vowels goes before them all ("hai", "hou").
        size_t at = out.size();
        while (at > greekWord && IsLatinVowel(out[at - 1])) --at;
        if (at == greekWord) {
          const bool upper = at < out.size() ? (out[at] >= 'A' && out[at] <= 'Z') : capital;
          if (at < out.size() && upper) out[at] = static_cast<char>(out[at] - 'A' + 'a');
          if (at == out.size() && capital) latin[0] = static_cast<char>(latin[0] - 'A' + 'a');
          out.insert(at, 1, upper ? 'H' : 'h');
        } else {
          latin.insert(0, 1, 'h');
        }
      }
      out += latin;
      continue;
    }
    if (IsDropped(cp)) continue;  // a mark inside a Greek word keeps the word going
    greekWord = std::string::npos;
    if (const char* hebrew = HebrewLatin(cp)) {
      out += hebrew;
    } else if (cp >= 0x20 && cp < 0x7F) {
      out += static_cast<char>(cp);
    } else if (cp == '\t' || cp == '\n' || cp == '\r') {
      out += ' ';
    } else if (cp >= 0x80 && cp <= 0x9F) {
      out += static_cast<char>(cp);  // a code page 437 byte read as a C1 control
    } else if (const char* form = CommentaryForm(cp)) {
      out += form;
    } else if (std::string typed = cp >= 0x80 ? TypedCharacter(cp) : std::string();
               !typed.empty()) {
      out += typed;
    } else {
      out += '?';
      ++result.unknown;
    }
  }
  return result;
}

std::vector<std::string> WrapNoteParagraph(std::string_view text, int width) {
  std::vector<std::string> lines = WrapText("", text, width);
  for (std::string& line : lines) std::replace(line.begin(), line.end(), kBoundBlank, ' ');
  return lines;
}
