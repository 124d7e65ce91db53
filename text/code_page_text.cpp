// UTF-8 into code page 437, for the translations' book files.
#include "text/code_page_text.h"

#include <algorithm>
#include <cstdint>

#include "console/cp437.h"
#include "console/locale_charset.h"

namespace {

bool IsCombiningMark(char32_t cp) {
  return cp >= 0x300 && cp <= 0x36F;
}

// TypedCharacter is asked first, so a combining mark is dropped only when it has no typed form of
// its own; whatever else has none leaves a "?".
void AppendCharacter(char32_t cp, std::string& out) {
  const std::string typed = TypedCharacter(cp);
  if (!typed.empty()) {
    out += typed;
    return;
  }
  if (!IsCombiningMark(cp)) out += '?';
}

}  // namespace

void AppendUtf8AsCodePage(std::string_view utf8, std::string& out) {
  out.reserve(out.size() + utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[at]);
    if (b < 0x80) {
      out += utf8[at++];
      continue;
    }
    const Utf8Char c = ReadUtf8Char(utf8.substr(at));
    if (c.valid)
      AppendCharacter(c.codePoint, out);
    else
      out += '?';
    // A broken sequence gives one "?" for all the bytes c.length counts.
    at += c.length;
  }
}

void MakeCodePageText(std::string& text) {
  // A second pass would spoil converted text: é is by then the single byte 0x82, a broken sequence
  // in UTF-8.
  const bool plain = std::none_of(text.begin(), text.end(),
                                  [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
  if (plain) return;
  std::string out;
  AppendUtf8AsCodePage(text, out);
  text.swap(out);
}
