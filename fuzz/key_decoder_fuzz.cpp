// Arbitrary terminal bytes with arbitrary gaps through the key decoder. Each input byte
// pair is a chunk header: the low nibble of the first byte is the chunk's length (0-15),
// the second byte the gap before it in milliseconds; the chunk's bytes follow. The
// decoder must never hold bytes without a deadline, never keep a deadline in the past
// once it was called at that time, and give every held byte up in the end.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"

using std::chrono::milliseconds;

int fuzz::FuzzKeyDecoder(const uint8_t* data, size_t size) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  milliseconds now{0};
  size_t i = 0;
  while (i + 2 <= size) {
    const size_t length = data[i] & 15;
    now += milliseconds(data[i + 1]);
    i += 2;
    const size_t take = length < size - i ? length : size - i;
    // The key loop wakes at the deadline when it comes before the next chunk.
    if (const auto deadline = decoder.Deadline(); deadline && *deadline <= now) {
      decoder.Expire(*deadline, keys);
      if (const auto next = decoder.Deadline(); next && *next <= *deadline)
        fuzz::Fail("a deadline that has passed is still held");
    }
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), take), now, keys);
    i += take;
  }
  for (int round = 0; round < 8; ++round) {
    const auto deadline = decoder.Deadline();
    if (!deadline) break;
    if (*deadline < now) fuzz::Fail("a deadline earlier than the last bytes");
    now = *deadline;
    decoder.Expire(now, keys);
  }
  if (decoder.Deadline()) fuzz::Fail("bytes still held after their time was up");
  for (const Key& key : keys)
    if (key == ExtendedKey(0)) fuzz::Fail("the extended key of scan code 0 (Ctrl-Break)");
  return 0;
}
