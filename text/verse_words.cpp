// The words of verses, for the word search and the word index.
#include "text/verse_words.h"

#include <string.h>

#include <array>
#include <cstdint>

namespace {

constexpr std::array<char, 256> MakeLowerTable() {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return table;
}
constexpr std::array<char, 256> kLower = MakeLowerTable();

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Calls take(start, end, possessive) for every word of the lowered text, in order.
template <typename Take>
void ForEachWord(std::string_view lowered, Take take) {
  size_t i = 0;
  while (i < lowered.size()) {
    if (!IsWordChar(lowered[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < lowered.size() && IsWordChar(lowered[i])) ++i;
    const size_t end = i;
    const bool possessive = i + 1 < lowered.size() && lowered[i] == '\'' && lowered[i + 1] == 's' &&
                            (i + 2 == lowered.size() || !IsWordChar(lowered[i + 2]));
    if (possessive) i += 2;
    take(start, end, possessive);
  }
}

}  // namespace

void SplitWords(std::string_view text, std::string& lowered, std::vector<std::string_view>& words) {
  LowerInto(text, lowered);
  words.clear();
  ForEachWord(lowered, [&](size_t start, size_t end, bool) {
    words.emplace_back(lowered.data() + start, end - start);
  });
}

void SplitVerseWords(std::string_view text, std::string& lowered, std::vector<VerseWord>& words) {
  LowerInto(text, lowered);
  words.clear();
  ForEachWord(lowered, [&](size_t start, size_t end, bool possessive) {
    const bool joined = !possessive && end + 1 < lowered.size() && lowered[end] == '-' &&
                        IsWordChar(lowered[end + 1]);
    words.push_back(
        {std::string_view(lowered.data() + start, end - start), start, possessive, joined});
  });
}

// The text with A..Z made a..z, eight bytes at a time: in each byte of a word, the high
// bit of (b + 0x80 - 'A') says b >= 'A' and that of (b + 0x7F - 'Z') says b > 'Z' (for
// b below 0x80, which the sums then cannot carry out of); bytes from 0x80 up are left.
void LowerInto(std::string_view text, std::string& lowered) {
  lowered.resize(text.size());
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t x;
    memcpy(&x, text.data() + i, 8);
    const uint64_t low7 = x & ~kHigh;
    const uint64_t atLeastA = low7 + kOnes * (0x80 - 'A');
    const uint64_t aboveZ = low7 + kOnes * (0x7F - 'Z');
    const uint64_t upper = (atLeastA ^ aboveZ) & ~x & kHigh;
    x |= upper >> 2;
    memcpy(lowered.data() + i, &x, 8);
  }
  for (; i < text.size(); ++i) lowered[i] = kLower[static_cast<unsigned char>(text[i])];
}

void VerseWordsText(const BookText& book, size_t verse, std::string& out) {
  out.clear();
  for (size_t l = book.VerseLine(verse); l < book.VerseEndLine(verse); ++l) {
    out.append(book.VerseLineText(verse, l));
    out.push_back(' ');
  }
}
