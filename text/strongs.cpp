// Reading and writing Strong's numbers.
#include "text/strongs.h"

std::optional<StrongsNumber> ParseStrongsNumber(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  const char letter = text[0];
  StrongsNumber n;
  if (letter == 'G' || letter == 'g') {
    n.language = 'G';
  } else if (letter == 'H' || letter == 'h') {
    n.language = 'H';
  } else {
    return std::nullopt;
  }
  // The zeros go before the length is checked, so "H0000430" passes with the value 430.
  std::string_view digits = text.substr(1);
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  // Five digits make at most 99999, which fits an int and stays below the bit StrongsKey sets for
  // H (1 << 20).
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n.value = n.value * 10 + (c - '0');
  }
  // "G000" gets this far, cut down to a single 0.
  if (n.value == 0) return std::nullopt;
  return n;
}

std::string StrongsText(StrongsNumber number) {
  std::string text(1, number.language);
  text += std::to_string(number.value);
  return text;
}
