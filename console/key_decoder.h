// The terminal's keyboard bytes turned into keys. A pure decoder: bytes go in with
// the time they arrived, keys come out; it knows nothing of the terminal itself, so it
// can be tested and fuzzed on its own.
//
// A terminal sends Esc for the Esc key, for the start of a cursor or function key
// sequence ("\e[A") and, in front of a key, for Alt and that key ("\ex", "\e1",
// "\e\e[D"); xterm tells Shift, Ctrl and Alt on a cursor or function key by a parameter
// ("\e[1;5F" Ctrl-End). Each comes out as the PC's extended key for it, so that a screen
// refuses Alt-1 or Ctrl-End as the PC's key tables do, and never takes it for Esc and 1
// or for End. The decoder holds
// an Esc (or an unfinished sequence) until the next byte tells which it was; when
// nothing follows within the Esc timeout the held bytes are decided alone: a lone Esc is
// the Esc key. Bytes that arrive together are never split by the timeout.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

class KeyDecoder {
 public:
  // Long enough for the rest of a sequence sent in pieces by a slow link or a
  // multiplexer, short enough that Esc feels immediate.
  static constexpr std::chrono::milliseconds kEscTimeout{25};

  explicit KeyDecoder(std::chrono::milliseconds escTimeout = kEscTimeout)
      : escTimeout_(escTimeout) {}

  // Takes the bytes of one read, which arrived at `now` (any steady time origin), and
  // appends the keys they complete. Held bytes are never decided alone here, however
  // old: what the read brings continues them.
  void Feed(std::string_view bytes, std::chrono::milliseconds now, std::vector<Key>& keys);
  // Decides held bytes whose time is up; call it when the deadline has passed.
  void Expire(std::chrono::milliseconds now, std::vector<Key>& keys);
  // When the held bytes must be decided, or nothing when none are held.
  std::optional<std::chrono::milliseconds> Deadline() const;

  // Reads the bytes 128..255 as one character each, of a single-byte codeset: the
  // character (code point) that each stands for, 0 for none (the byte is then dropped).
  // Without this call they are read as UTF-8. Either way a character types what
  // TypedCharacter says.
  void UseSingleByteCodeset(const std::array<char32_t, 128>& characterOfByte) {
    singleByte_ = characterOfByte;
  }

 private:
  void Decode(std::vector<Key>& keys, bool expired);
  bool SkipOverlong(bool expired);

  std::chrono::milliseconds escTimeout_;
  std::optional<std::array<char32_t, 128>> singleByte_;
  std::string held_;       // bytes of an unfinished sequence or character
  bool skipping_ = false;  // inside a sequence too long to be a key
  // When the oldest held byte arrived: an Esc is timed from its own arrival.
  std::chrono::milliseconds lastByte_{0};
};
