// Wrapping text into lines between words.
#include "text/line_wrap.h"

#include <algorithm>

namespace {

// A blank standing alone between two other characters is where a line may break.
bool IsBreak(const std::string& s, size_t i) {
  return i > 0 && i + 1 < s.size() && s[i] == ' ' && s[i - 1] != ' ' && s[i + 1] != ' ';
}

}  // namespace

std::vector<std::string> WrapText(std::string_view prefix, std::string_view text, int width) {
  const std::string all = std::string(prefix) + std::string(text);
  // chars[i]: the characters in all[0, i), a UTF-8 sequence counting as one.
  std::vector<size_t> chars(all.size() + 1, 0);
  for (size_t i = 0; i < all.size(); ++i)
    chars[i + 1] = chars[i] + ((static_cast<unsigned char>(all[i]) & 0xC0) != 0x80 ? 1 : 0);
  const size_t limit = static_cast<size_t>(width);
  auto fits = [&](size_t from, size_t to) { return chars[to] - chars[from] <= limit; };
  std::vector<std::string> lines;
  size_t from = 0;  // start of the current line
  while (!fits(from, all.size())) {
    // Never break inside the prefix: a verse's reference stays whole on its first line.
    const size_t first = std::max(from + 1, prefix.size());
    size_t cut = std::string::npos;
    for (size_t i = first; i < all.size() && fits(from, i); ++i)
      if (IsBreak(all, i)) cut = i;
    // No break within the width: the overlong word runs on to the next break.
    for (size_t i = from + 1; cut == std::string::npos && i < all.size(); ++i)
      if (!fits(from, i) && IsBreak(all, i)) cut = i;
    if (cut == std::string::npos) break;
    lines.push_back(all.substr(from, cut - from));
    from = cut + 1;
  }
  lines.push_back(all.substr(from));
  return lines;
}
