// Decoding of terminal key bytes into keys: the sequence tables of the terminals
// Sorvel runs in, the Esc timeout, Alt-letters and UTF-8 characters of code page 437.
#include "console/key_decoder.h"

#include <cstdint>

#include "console/cp437.h"
#include "console/locale_charset.h"

namespace {

// The bytes that begin a sequence, end a line and take a character back.
constexpr uint8_t kEscByte = 27;
constexpr uint8_t kReturnByte = '\r';
constexpr uint8_t kBackspaceByte = '\b';
constexpr uint8_t kDeleteByte = 127;

// Sequences longer than this are not keys of any terminal (the longest known, xterm's
// modified function keys and mouse reports, stay well inside it). What runs past it is
// dropped up to its final byte and stands for one unknown key, so that a stream of
// thousands of parameter digits is neither held forever nor typed as text.
constexpr size_t kMaxSequence = 32;

// DOS scan codes with no name in the console header.
constexpr int kShiftTab = 15;
constexpr int kCtrlAt = 3;
constexpr int kF11 = 133;
constexpr int kF12 = 134;
constexpr int kAltBackspace = 14;
constexpr int kAltEnter = 28;
// No key of the PC has this scan code, so every screen refuses it like any other key it
// does not know.
constexpr int kUnknownSequence = 255;

// Alt and a letter: the scan code of the letter's key, as the PC keyboard reports it.
constexpr uint8_t kAltScan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23,  // A B C D E F G H I
    36, 37, 38, 50, 49, 24, 25, 16, 19,  // J K L M N O P Q R
    31, 20, 22, 47, 17, 45, 21, 44,      // S T U V W X Y Z
};

struct NumberKey {
  int number;
  int scanCode;
};

// "\e[" number "~": the VT220 editing and function keys. rxvt ends the same numbers with
// '^' (Ctrl), '$' (Shift) or '@' (Ctrl-Shift); xterm puts modifiers after a ';'. Both
// land on the plain key.
constexpr NumberKey kTildeKeys[] = {
    {1, scan::kHome},     // Linux console, tmux, screen, VT220 Find
    {2, scan::kIns},      // all
    {3, scan::kDel},      // all
    {4, scan::kEnd},      // Linux console, tmux, screen, VT220 Select
    {5, scan::kPgUp},     // all
    {6, scan::kPgDn},     // all
    {7, scan::kHome},     // rxvt, urxvt
    {8, scan::kEnd},      // rxvt, urxvt
    {11, scan::kF1},      // rxvt, old xterm (vt100 function keys)
    {12, scan::kF1 + 1},  // F2: rxvt, old xterm
    {13, scan::kF1 + 2},  // F3: rxvt, old xterm
    {14, scan::kF1 + 3},  // F4: rxvt, old xterm
    {15, scan::kF1 + 4},  // F5: xterm, rxvt, tmux
    {17, scan::kF1 + 5},  // F6: all from here on
    {18, scan::kF1 + 6},  // F7
    {19, scan::kF1 + 7},  // F8
    {20, scan::kF1 + 8},  // F9
    {21, scan::kF1 + 9},  // F10
    {23, kF11},          {24, kF12},
};

struct LetterKey {
  char final;
  Key key;
};

// "\e[" [parameters] letter. Parameters such as xterm's "1;5" (Ctrl) are modifiers and
// are ignored.
constexpr LetterKey kCsiLetterKeys[] = {
    {'A', ExtendedKey(scan::kUp)},     // xterm, tmux, screen, Linux console (normal cursor mode)
    {'B', ExtendedKey(scan::kDown)},   // same
    {'C', ExtendedKey(scan::kRight)},  // same
    {'D', ExtendedKey(scan::kLeft)},   // same
    {'H', ExtendedKey(scan::kHome)},   // xterm, GNOME/KDE terminals
    {'F', ExtendedKey(scan::kEnd)},    // xterm, GNOME/KDE terminals
    {'P', ExtendedKey(scan::kF1)},     // xterm with a modifier: "\e[1;2P"
    {'Q', ExtendedKey(scan::kF1 + 1)}, {'R', ExtendedKey(scan::kF1 + 2)},
    {'S', ExtendedKey(scan::kF1 + 3)}, {'Z', ExtendedKey(kShiftTab)},  // xterm, tmux: Shift-Tab
    {'a', ExtendedKey(scan::kUp)},                                     // rxvt: Shift and an arrow
    {'b', ExtendedKey(scan::kDown)},   {'c', ExtendedKey(scan::kRight)},
    {'d', ExtendedKey(scan::kLeft)},
};

// "\eO" letter: the keys in application mode (a terminal left in it by another program,
// or tmux passing a client's keys through), VT100 PF1-PF4, and the keypad.
constexpr LetterKey kSs3Keys[] = {
    {'A', ExtendedKey(scan::kUp)},  // xterm, tmux, screen in application cursor mode
    {'B', ExtendedKey(scan::kDown)},
    {'C', ExtendedKey(scan::kRight)},
    {'D', ExtendedKey(scan::kLeft)},
    {'H', ExtendedKey(scan::kHome)},  // xterm in application cursor mode
    {'F', ExtendedKey(scan::kEnd)},
    {'P', ExtendedKey(scan::kF1)},  // xterm, tmux, VT100 PF1
    {'Q', ExtendedKey(scan::kF1 + 1)},
    {'R', ExtendedKey(scan::kF1 + 2)},
    {'S', ExtendedKey(scan::kF1 + 3)},
    {'a', ExtendedKey(scan::kUp)},  // rxvt: Ctrl and an arrow
    {'b', ExtendedKey(scan::kDown)},
    {'c', ExtendedKey(scan::kRight)},
    {'d', ExtendedKey(scan::kLeft)},
    {'M', PlainKey(ascii::kEnter)},  // keypad Enter in application keypad mode
    {'j', PlainKey('*')},            // keypad in application mode: * + , - . / 0..9
    {'k', PlainKey('+')},
    {'l', PlainKey(',')},
    {'m', PlainKey('-')},
    {'n', PlainKey('.')},
    {'o', PlainKey('/')},
    {'p', PlainKey('0')},
    {'q', PlainKey('1')},
    {'r', PlainKey('2')},
    {'s', PlainKey('3')},
    {'t', PlainKey('4')},
    {'u', PlainKey('5')},
    {'v', PlainKey('6')},
    {'w', PlainKey('7')},
    {'x', PlainKey('8')},
    {'y', PlainKey('9')},
};

// "\e[[" letter: the Linux console's F1-F5.
constexpr char kLinuxFirstF = 'A', kLinuxLastF = 'E';

// One decision on the front of the held bytes: wait for more, or take `used` bytes,
// which may give keys (a pasted ellipsis types three), or take them as the start of an
// overlong sequence whose rest is to be skipped.
struct Step {
  bool wait = false;
  size_t used = 0;
  std::vector<Key> keys;
  bool overlong = false;
};

Step Wait() {
  return Step{true, 0, {}};
}
Step Take(size_t used, std::optional<Key> key = std::nullopt) {
  Step step{false, used, {}};
  if (key) step.keys.push_back(*key);
  return step;
}
Step Overlong(size_t used) {
  return Step{false, used, {}, true};
}

bool IsLetter(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsParameter(uint8_t c) {
  return c >= 0x30 && c <= 0x3F;
}
bool IsIntermediate(uint8_t c) {
  return c >= 0x20 && c <= 0x2F;
}
bool IsFinal(uint8_t c) {
  return c >= 0x40 && c <= 0x7E;
}

// A byte that is no part of a sequence. Backspace comes as 127 or 8; Enter comes as CR,
// and LF stays Ctrl-J (code 10), as on the PC; Ctrl-Space (NUL) is the PC's Ctrl-@.
Key ByteKey(uint8_t b) {
  if (b == 0) return ExtendedKey(kCtrlAt);
  if (b == kDeleteByte) return PlainKey(ascii::kBackspace);
  return PlainKey(b);
}

std::optional<Key> FindLetter(const LetterKey* table, size_t n, uint8_t final) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<uint8_t>(table[i].final) == final) return table[i].key;
  return std::nullopt;
}

// The key of a complete "\e[" parameters final sequence; unknown ones give none.
std::optional<Key> CsiKey(std::string_view params, uint8_t final) {
  int first = -1;  // the first parameter, -1 when empty
  bool inFirst = true;
  for (char c : params) {
    if (c == ';') {
      inFirst = false;
    } else if (c >= '0' && c <= '9') {
      if (inFirst) first = (first < 0 ? 0 : first) * 10 + (c - '0');
      if (first > 9999) return std::nullopt;
    } else {
      return std::nullopt;  // private markers: mouse reports and the like
    }
  }
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    for (const NumberKey& k : kTildeKeys)
      if (k.number == first) return ExtendedKey(k.scanCode);
    return std::nullopt;
  }
  // A parameter before P..S is a cursor position report, not a function key.
  if (final >= 'P' && final <= 'S' && first > 1) return std::nullopt;
  return FindLetter(kCsiLetterKeys, std::size(kCsiLetterKeys), final);
}

// After "\e[" (or "\eO" when ss3): parameters, intermediates and a final byte.
Step ParseSequence(std::string_view s, bool expired, bool ss3) {
  size_t i = 2;
  while (i < s.size() && IsParameter(s[i])) ++i;
  const size_t paramsEnd = i;
  // rxvt ends modified editing keys with '$', which is otherwise an intermediate.
  if (!ss3 && i < s.size() && s[i] == '$')
    return Take(i + 1, CsiKey(s.substr(2, paramsEnd - 2), '$'));
  while (i < s.size() && IsIntermediate(s[i])) ++i;
  if (i >= kMaxSequence) return Overlong(i);
  if (i == s.size()) {
    // Unfinished: wait for the rest unless its time is up.
    if (expired) return Take(s.size());
    return Wait();
  }
  const uint8_t final = s[i];
  if (!IsFinal(final)) return Take(i);     // broken off: drop it, the byte starts anew
  if (i != paramsEnd) return Take(i + 1);  // intermediates: no key has them
  if (ss3) return Take(i + 1, FindLetter(kSs3Keys, std::size(kSs3Keys), final));
  return Take(i + 1, CsiKey(s.substr(2, paramsEnd - 2), final));
}

Step ParseEscape(std::string_view s, bool expired) {
  if (s.size() == 1) return expired ? Take(1, PlainKey(ascii::kEsc)) : Wait();
  const uint8_t c = s[1];
  if (c == '[') {
    // Esc then '[' typed: the Esc key, and '[' decoded on its own afterwards.
    if (s.size() == 2) return expired ? Take(1, PlainKey(ascii::kEsc)) : Wait();
    if (s[2] == '[') {
      if (s.size() == 3) return expired ? Take(3) : Wait();
      const uint8_t f = s[3];
      if (f >= kLinuxFirstF && f <= kLinuxLastF) return Take(4, ExtendedKey(scan::kF1 + f - 'A'));
      return Take(IsFinal(f) ? 4 : 3);
    }
    return ParseSequence(s, expired, false);
  }
  if (c == 'O') {
    // Alone, "\eO" is Alt and a capital O.
    if (s.size() == 2) return expired ? Take(2, ExtendedKey(kAltScan['O' - 'A'])) : Wait();
    return ParseSequence(s, expired, true);
  }
  if (IsLetter(c)) return Take(2, ExtendedKey(kAltScan[(c | 0x20) - 'a']));
  // Alt+Enter and Alt+Backspace are single extended keys on the PC; a screen that
  // ignores them must not see an Esc and an Enter instead.
  if (c == kReturnByte) return Take(2, ExtendedKey(kAltEnter));
  if (c == kDeleteByte || c == kBackspaceByte) return Take(2, ExtendedKey(kAltBackspace));
  // Esc and anything else (another Esc, a digit): the Esc key, then that byte.
  return Take(1, PlainKey(ascii::kEsc));
}

// A character of the terminal's codeset as the keys it types: the CP437 code of its
// glyph above 127 (the letters and signs a keyboard types; the pictures of the control
// codes would act as controls), a typographic mark pasted from a document as its ASCII
// form (an ellipsis is three dots), nothing for any other character.
Step TypedStep(size_t used, char32_t cp) {
  Step step = Take(used);
  const std::string typed = TypedCharacter(cp);
  for (char c : typed) step.keys.push_back(PlainKey(static_cast<uint8_t>(c)));
  return step;
}

// A UTF-8 character; broken bytes give no key.
Step ParseUtf8(std::string_view s, bool expired) {
  const Utf8Char c = ReadUtf8Char(s);
  if (c.cut && !expired) return Wait();
  if (!c.valid) return Take(c.length);
  return TypedStep(c.length, c.codePoint);
}

Step Parse(std::string_view s, bool expired) {
  const uint8_t b = s[0];
  if (b == kEscByte) return ParseEscape(s, expired);
  if (b >= 0x80) return ParseUtf8(s, expired);
  return Take(1, ByteKey(b));
}

// A byte 128..255 of a single-byte codeset, as the character it stands for (0: none).
Step TakeSingleByte(char32_t cp) {
  return cp != 0 ? TypedStep(1, cp) : Take(1);
}

}  // namespace

// Drops the parameter and intermediate bytes of an overlong sequence from the front of
// the held bytes; true when its end was found (its final byte, which goes too, or a byte
// that cannot belong to it, which stays) or its time is up.
bool KeyDecoder::SkipOverlong(bool expired) {
  size_t i = 0;
  while (i < held_.size() && (IsParameter(held_[i]) || IsIntermediate(held_[i]))) ++i;
  const bool ended = i < held_.size() || expired;
  if (i < held_.size() && IsFinal(held_[i])) ++i;
  held_.erase(0, i);
  return ended;
}

void KeyDecoder::Decode(std::vector<Key>& keys, bool expired) {
  while (skipping_ || !held_.empty()) {
    if (skipping_) {
      if (!SkipOverlong(expired)) break;
      skipping_ = false;
      keys.push_back(ExtendedKey(kUnknownSequence));
      continue;
    }
    const uint8_t first = held_[0];
    const Step step = singleByte_ && first >= 0x80 ? TakeSingleByte((*singleByte_)[first - 0x80])
                                                   : Parse(held_, expired);
    if (step.wait) break;
    keys.insert(keys.end(), step.keys.begin(), step.keys.end());
    held_.erase(0, step.used);
    skipping_ = step.overlong;
  }
}

// Bytes are decided alone only by Expire, which the terminal calls once it has read all
// that waits: bytes that waited in the terminal while the program was busy belong with
// what was held before them, however late the program gets round to reading them.
void KeyDecoder::Feed(std::string_view bytes, std::chrono::milliseconds now,
                      std::vector<Key>& keys) {
  const bool wasHeld = !held_.empty() || skipping_;
  held_.append(bytes);
  Decode(keys, false);
  // The timeout runs from when the oldest held byte came: now, unless bytes held from
  // before this read are still among them.
  if (!wasHeld || held_.size() <= bytes.size()) lastByte_ = now;
}

void KeyDecoder::Expire(std::chrono::milliseconds now, std::vector<Key>& keys) {
  if ((!held_.empty() || skipping_) && now - lastByte_ >= escTimeout_) Decode(keys, true);
}

std::optional<std::chrono::milliseconds> KeyDecoder::Deadline() const {
  if (held_.empty() && !skipping_) return std::nullopt;
  return lastByte_ + escTimeout_;
}
