// Strong's numbers: G for the Greek words of the New Testament (1 to 5624), H for the
// Hebrew and Aramaic of the Old (1 to 8674). The modules write them padded in several
// ways (G25, G0025, G00025, "strong:H0430"); all are one number. A number is kept as its
// letter and value and written without padding ("G25").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct StrongsNumber {
  char language = 'G';  // 'G' or 'H'
  int value = 0;        // 1 and up
  auto operator<=>(const StrongsNumber&) const = default;
};

// "G25", "g0025", "H00430": the letter (either case), then the digits, with any number
// of leading zeros before a value of at most 5 digits; nothing else. Nothing for any
// other text and for zero.
std::optional<StrongsNumber> ParseStrongsNumber(std::string_view text);

// "G25".
std::string StrongsText(StrongsNumber number);

// One integer per number, ordered as the numbers are (all G before all H).
inline uint32_t StrongsKey(StrongsNumber number) {
  return (number.language == 'H' ? 1u << 20 : 0u) | static_cast<uint32_t>(number.value);
}
