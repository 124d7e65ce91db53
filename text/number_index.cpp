// Writing and reading the index of Strong's numbers.
#include "text/number_index.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// The array holds eight characters and no closing zero, so sizeof kMagic is exactly the number of
// bytes written and compared.
constexpr char kMagic[8] = {'S', 'O', 'R', 'V', 'S', 'D', 'X', '1'};
// With this 20-byte head, entry i starts at byte 20 + 12 * i: entry 2 is at byte 44.
constexpr uint64_t kHeadSize = 8 + 8 + 4;
constexpr uint64_t kEntrySize = 12;
// No book has more chapters or verses than a place's ten bits hold (Psalms has 150
// chapters, Psalm 119 has 176 verses).
constexpr int kPlaceBits = 10;
constexpr uint32_t kPlaceMask = (1u << kPlaceBits) - 1;

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller makes sure that at + 3 lies within bytes. The cast to unsigned char matters where
// char is signed: a byte of 0x80 or more would otherwise spread ones over the higher bits.
uint32_t GetU32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// John 3:16 becomes 43 << 20 | 3 << 10 | 16 = 45091856. A chapter or verse above 1023 would run
// into the field beside it.
uint32_t PlaceCode(const VersePlace& p) {
  return static_cast<uint32_t>(p.book) << (2 * kPlaceBits) |
         static_cast<uint32_t>(p.chapter) << kPlaceBits | static_cast<uint32_t>(p.verse);
}

VersePlace CodePlace(uint32_t code) {
  return {static_cast<int>(code >> (2 * kPlaceBits)),
          static_cast<int>((code >> kPlaceBits) & kPlaceMask), static_cast<int>(code & kPlaceMask)};
}

}  // namespace

// The verses must come in Bible order: the lists are appended to and not sorted, and the reader
// refuses a list that is out of order.
std::string NumberIndexBytes(const std::vector<VerseTags>& verses, uint64_t tagFileSize) {
  std::map<uint32_t, std::vector<uint32_t>> postings;  // by key, in the keys' order
  for (const VerseTags& v : verses)
    for (const NumberedWords& w : v.numbered)
      for (const StrongsNumber n : w.numbers) {
        std::vector<uint32_t>& list = postings[StrongsKey(n)];
        // A verse that carries the number in several words is listed once. Looking at the last
        // entry is enough, since a verse's words are handled together.
        if (list.empty() || list.back() != PlaceCode(v.place)) list.push_back(PlaceCode(v.place));
      }
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, static_cast<uint32_t>(tagFileSize & 0xFFFFFFFF));
  PutU32(out, static_cast<uint32_t>(tagFileSize >> 32));
  PutU32(out, static_cast<uint32_t>(postings.size()));
  // Counts postings, not bytes: lists of 3, 2 and 4 verses get the first postings 0, 3 and 5.
  uint32_t first = 0;
  for (const auto& [key, list] : postings) {
    PutU32(out, key);
    PutU32(out, first);
    PutU32(out, static_cast<uint32_t>(list.size()));
    first += static_cast<uint32_t>(list.size());
  }
  // The lists must follow in the same map order as the entries, or the first postings written
  // above would point into other lists.
  for (const auto& entry : postings)
    for (uint32_t code : entry.second) PutU32(out, code);
  return out;
}

std::optional<std::vector<VersePlace>> IndexedVersesWithNumber(TextPieces& index,
                                                               uint64_t tagFileSize,
                                                               StrongsNumber number) {
  std::string bytes;
  if (!index.Read(0, kHeadSize, bytes) || bytes.size() != kHeadSize ||
      memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  // The upper half is widened before the shift, because shifting a 32-bit value by 32 is
  // undefined.
  const uint64_t recorded = GetU32(bytes, 8) | uint64_t{GetU32(bytes, 12)} << 32;
  const uint64_t count = GetU32(bytes, 16);
  const uint64_t postingsAt = kHeadSize + count * kEntrySize;
  if (recorded != tagFileSize || postingsAt > index.Size()) return std::nullopt;
  // The numbers' entries are in the order of their keys: halve them.
  const uint32_t key = StrongsKey(number);
  // The loop reads one entry per step and ends with lo at the first key not below the wanted one,
  // or at count when there is none.
  uint64_t lo = 0, hi = count;
  while (lo < hi) {
    const uint64_t mid = lo + (hi - lo) / 2;
    if (!index.Read(kHeadSize + mid * kEntrySize, kEntrySize, bytes) || bytes.size() != kEntrySize)
      return std::nullopt;
    if (GetU32(bytes, 0) < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  std::vector<VersePlace> verses;
  // An empty list is an answer, unlike nullopt: the caller then makes no pass over the tag file.
  if (lo == count) return verses;
  // Read again, since bytes holds the entry probed last, which need not be the one at lo.
  if (!index.Read(kHeadSize + lo * kEntrySize, kEntrySize, bytes) || bytes.size() != kEntrySize)
    return std::nullopt;
  if (GetU32(bytes, 0) != key) return verses;
  const uint64_t first = GetU32(bytes, 4), n = GetU32(bytes, 8);
  const uint64_t at = postingsAt + 4 * first;
  // The size is checked before reading, so that a damaged count does not ask for gigabytes.
  if (at + 4 * n > index.Size() || !index.Read(at, static_cast<size_t>(4 * n), bytes) ||
      bytes.size() != 4 * n)
    return std::nullopt;
  verses.reserve(static_cast<size_t>(n));
  for (size_t i = 0; i < n; ++i) {
    const VersePlace place = CodePlace(GetU32(bytes, 4 * i));
    // A damaged index that lists a verse out of order would break the searches that
    // halve these lists.
    if (place.book < 1 || place.book > 66 || (!verses.empty() && !(verses.back() < place)))
      return std::nullopt;
    verses.push_back(place);
  }
  return verses;
}

std::vector<VersePlace> VersesOfNumber(StrongsNumber number) {
  FilePieces tags(kWordTagsFile);
  FilePieces index(kNumberIndexFile);
  if (std::optional<std::vector<VersePlace>> indexed =
          IndexedVersesWithNumber(index, tags.Size(), number))
    return std::move(*indexed);
  return VersesWithNumber(tags, number);
}
