// Decoding of terminal key bytes into keys: the sequence tables of the terminals
// Sorvel runs in, the Esc timeout, the Alt and Ctrl forms of the keys as the PC reports
// them, and UTF-8 characters of code page 437.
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
// No key of the PC has this scan code, so every screen refuses it like any other key it
// does not know.
constexpr int kUnknownSequence = 255;

// The modifiers a terminal reports with a key: xterm as a parameter (1 + the sum of
// these), rxvt by the sequence's last byte, and Alt (Meta) by an Esc in front.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;  // xterm's Meta, which a PC keyboard only has as Alt

// A cursor, editing or function key, and the scan codes the PC's enhanced keyboard gives
// it with Shift, with Ctrl and with Alt. Shift leaves the cursor keys as they are.
struct ModifiedForms {
  int plain, shift, ctrl, alt;
};
constexpr ModifiedForms kModifiedForms[] = {
    {scan::kHome, scan::kHome, 119, 151},
    {scan::kUp, scan::kUp, 141, 152},
    {scan::kPgUp, scan::kPgUp, 132, 153},
    {scan::kLeft, scan::kLeft, 115, scan::kAltLeft},
    {scan::kRight, scan::kRight, 116, scan::kAltRight},
    {scan::kEnd, scan::kEnd, 117, 159},
    {scan::kDown, scan::kDown, 145, 160},
    {scan::kPgDn, scan::kPgDn, 118, 161},
    {scan::kIns, scan::kIns, 146, 162},
    {scan::kDel, scan::kDel, 147, 163},
    {scan::kF1, 84, 94, 104},
    {scan::kF1 + 1, 85, 95, 105},
    {scan::kF1 + 2, 86, 96, 106},
    {scan::kF1 + 3, 87, 97, 107},
    {scan::kF1 + 4, 88, 98, 108},
    {scan::kF1 + 5, 89, 99, 109},
    {scan::kF1 + 6, 90, 100, 110},
    {scan::kF1 + 7, 91, 101, 111},
    {scan::kF1 + 8, 92, 102, 112},
    {scan::kF1 + 9, 93, 103, 113},
    {kF11, 135, 137, 139},
    {kF12, 136, 138, 140},
};

// The key with its modifiers, as the PC reports it. Ctrl and Alt together have no code
// of their own there, nor do modifiers on a key outside the table (Shift-Tab): an
// unknown extended key, refused like any key a screen does not know. Shift alone on
// such a key leaves it as it is.
Key WithModifiers(Key key, int modifiers) {
  if (modifiers & kMeta) modifiers = (modifiers & ~kMeta) | kAlt;
  if (modifiers == 0 || !key.extended) return key;
  for (const ModifiedForms& forms : kModifiedForms) {
    if (forms.plain != key.code) continue;
    if ((modifiers & kCtrl) && (modifiers & kAlt)) return ExtendedKey(kUnknownSequence);
    if (modifiers & kAlt) return ExtendedKey(forms.alt);
    if (modifiers & kCtrl) return ExtendedKey(forms.ctrl);
    return ExtendedKey(forms.shift);
  }
  return modifiers == kShift ? key : ExtendedKey(kUnknownSequence);
}

// xterm's modifier parameter: 1 + the modifiers' sum (2 Shift, 3 Alt, 5 Ctrl, ...).
int XtermModifiers(int parameter) {
  return parameter >= 2 && parameter <= 16 ? parameter - 1 : 0;
}

// Alt and a letter: the scan code of the letter's key, as the PC keyboard reports it.
constexpr uint8_t kAltScan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23,  // A B C D E F G H I
    36, 37, 38, 50, 49, 24, 25, 16, 19,  // J K L M N O P Q R
    31, 20, 22, 47, 17, 45, 21, 44,      // S T U V W X Y Z
};

// Alt with a key of the top row or of punctuation: the PC's scan code for it, the same
// with Shift (a US keyboard's shifted character stands for its key: "!" for 1).
struct AltCharacter {
  char plain, shifted;
  int scanCode;
};
constexpr AltCharacter kAltCharacters[] = {
    {'1', '!', 120}, {'2', '@', 121}, {'3', '#', 122}, {'4', '$', 123}, {'5', '%', 124},
    {'6', '^', 125}, {'7', '&', 126}, {'8', '*', 127}, {'9', '(', 128}, {'0', ')', 129},
    {'-', '_', 130}, {'=', '+', 131}, {'[', '{', 26},  {']', '}', 27},  {';', ':', 39},
    {'\'', '"', 40}, {'`', '~', 41},  {'\\', '|', 43}, {',', '<', 51},  {'.', '>', 52},
    {'/', '?', 53},
};

// Alt-Enter, Alt-Backspace and Alt-Tab: extended keys of their own on the PC.
constexpr int kAltBackspace = 14;
constexpr int kAltEnter = 28;
constexpr int kAltTab = 165;

struct NumberKey {
  int number;
  int scanCode;
};

// "\e[" number "~": the VT220 editing and function keys. rxvt ends the same numbers with
// '^' (Ctrl), '$' (Shift) or '@' (Ctrl-Shift); xterm puts its modifier parameter after
// a ';' ("\e[5;5~" Ctrl-PgUp).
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
  int modifiers = 0;  // what the letter itself says of them (rxvt's lower case)
};

// "\e[" [parameters] letter. xterm's parameters "1;5" say the modifiers (here Ctrl).
constexpr LetterKey kCsiLetterKeys[] = {
    {'A', ExtendedKey(scan::kUp)},     // xterm, tmux, screen, Linux console (normal cursor mode)
    {'B', ExtendedKey(scan::kDown)},   // same
    {'C', ExtendedKey(scan::kRight)},  // same
    {'D', ExtendedKey(scan::kLeft)},   // same
    {'H', ExtendedKey(scan::kHome)},   // xterm, GNOME/KDE terminals
    {'F', ExtendedKey(scan::kEnd)},    // xterm, GNOME/KDE terminals
    {'P', ExtendedKey(scan::kF1)},     // xterm with a modifier: "\e[1;2P"
    {'Q', ExtendedKey(scan::kF1 + 1)},
    {'R', ExtendedKey(scan::kF1 + 2)},
    {'S', ExtendedKey(scan::kF1 + 3)},
    {'Z', ExtendedKey(kShiftTab)},          // xterm, tmux: Shift-Tab
    {'a', ExtendedKey(scan::kUp), kShift},  // rxvt: Shift and an arrow
    {'b', ExtendedKey(scan::kDown), kShift},
    {'c', ExtendedKey(scan::kRight), kShift},
    {'d', ExtendedKey(scan::kLeft), kShift},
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
    {'a', ExtendedKey(scan::kUp), kCtrl},  // rxvt: Ctrl and an arrow
    {'b', ExtendedKey(scan::kDown), kCtrl},
    {'c', ExtendedKey(scan::kRight), kCtrl},
    {'d', ExtendedKey(scan::kLeft), kCtrl},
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

// The Linux console's F1-F5 are "\e[[" and a letter.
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

const LetterKey* FindLetter(const LetterKey* table, size_t n, uint8_t final) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<uint8_t>(table[i].final) == final) return &table[i];
  return nullptr;
}

// What Alt and a character of the keyboard give on the PC; none for a character beyond
// ASCII, which a PC keyboard has no Alt form of (the Esc key, then the character).
std::optional<Key> AltCharacterKey(uint8_t c) {
  if (IsLetter(c)) return ExtendedKey(kAltScan[(c | 0x20) - 'a']);
  for (const AltCharacter& alt : kAltCharacters)
    if (c == static_cast<uint8_t>(alt.plain) || c == static_cast<uint8_t>(alt.shifted))
      return ExtendedKey(alt.scanCode);
  // A screen that ignores these must not see an Esc and an Enter instead.
  if (c == kReturnByte) return ExtendedKey(kAltEnter);
  if (c == kDeleteByte || c == kBackspaceByte) return ExtendedKey(kAltBackspace);
  if (c == ascii::kTab) return ExtendedKey(kAltTab);
  // The PC's Alt-Space types a blank.
  if (c == ' ') return PlainKey(' ');
  // Ctrl and Alt with a letter: no key of the PC.
  if (c < ' ') return ExtendedKey(kUnknownSequence);
  return std::nullopt;
}

// A key of a sequence with its modifiers; a plain key of the keypad with Alt is Alt and
// that character, as the main keyboard's would be.
std::optional<Key> Modified(const LetterKey* letter, int modifiers) {
  if (letter == nullptr) return std::nullopt;
  modifiers |= letter->modifiers;
  if (!letter->key.extended)
    return modifiers & (kAlt | kMeta) ? AltCharacterKey(letter->key.code) : letter->key;
  return WithModifiers(letter->key, modifiers);
}

// The numbers of a sequence's parameters: the first (-1 when empty) and xterm's
// modifier parameter after it (0 when none); none when they hold anything else (private
// markers: mouse reports and the like).
struct Parameters {
  int first = -1;
  int second = 0;
  int count = 0;
};

std::optional<Parameters> ReadParameters(std::string_view params) {
  Parameters p;
  int field = 0;
  int value = -1;
  auto close = [&] {
    if (field == 0) p.first = value;
    if (field == 1) p.second = value < 0 ? 0 : value;
    if (value >= 0 || field > 0) p.count = field + 1;
  };
  for (char c : params) {
    if (c == ';') {
      close();
      ++field;
      value = -1;
    } else if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 9999) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  close();
  return p;
}

// The key of a complete "\e[" parameters final sequence, with the modifiers it carries
// and `modifiers` (Alt, from an Esc in front); unknown ones give none.
std::optional<Key> CsiKey(std::string_view params, uint8_t final, int modifiers) {
  const std::optional<Parameters> p = ReadParameters(params);
  if (!p) return std::nullopt;
  modifiers |= XtermModifiers(p->second);
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    if (final == '^') modifiers |= kCtrl;
    if (final == '$') modifiers |= kShift;
    if (final == '@') modifiers |= kCtrl | kShift;
    for (const NumberKey& k : kTildeKeys)
      if (k.number == p->first) return WithModifiers(ExtendedKey(k.scanCode), modifiers);
    return std::nullopt;
  }
  // A parameter before P..S is a cursor position report, not a function key.
  if (final >= 'P' && final <= 'S' && p->first > 1) return std::nullopt;
  return Modified(FindLetter(kCsiLetterKeys, std::size(kCsiLetterKeys), final), modifiers);
}

// The key of a complete "\eO" sequence. Its parameter, when a terminal sends one, is the
// modifier parameter alone ("\eO5P") or after a 1 ("\eO1;5P").
std::optional<Key> Ss3Key(std::string_view params, uint8_t final, int modifiers) {
  const std::optional<Parameters> p = ReadParameters(params);
  if (!p) return std::nullopt;
  modifiers |= XtermModifiers(p->count >= 2 ? p->second : p->first);
  return Modified(FindLetter(kSs3Keys, std::size(kSs3Keys), final), modifiers);
}

// After "\e[" (or "\eO" when ss3): parameters, intermediates and a final byte.
Step ParseSequence(std::string_view s, bool expired, bool ss3, int modifiers) {
  size_t i = 2;
  while (i < s.size() && IsParameter(s[i])) ++i;
  const size_t paramsEnd = i;
  // rxvt ends modified editing keys with '$', which is otherwise an intermediate.
  if (!ss3 && i < s.size() && s[i] == '$')
    return Take(i + 1, CsiKey(s.substr(2, paramsEnd - 2), '$', modifiers));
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
  const std::string_view params = s.substr(2, paramsEnd - 2);
  return Take(i + 1, ss3 ? Ss3Key(params, final, modifiers) : CsiKey(params, final, modifiers));
}

bool StartsSequence(uint8_t c) {
  return c == '[' || c == 'O';
}

// Esc in front of a key's sequence: Alt and that key, as rxvt sends it (and xterm when
// told to send Alt as an Esc). In front of anything else it is the Esc key, and what
// follows is decoded afresh.
Step ParseAltSequence(std::string_view s, bool expired) {
  const bool unfinished = s.size() == 2 || (s.size() == 3 && StartsSequence(s[2]));
  if (unfinished && !expired) return Wait();
  if (s.size() >= 4 && StartsSequence(s[2]) && s[3] != '[') {
    Step step = ParseSequence(s.substr(1), expired, s[2] == 'O', kAlt);
    if (step.wait) return step;
    if (step.keys.size() == 1 && !step.overlong) return Take(step.used + 1, step.keys[0]);
  }
  return Take(1, PlainKey(ascii::kEsc));
}

// "\e[[" letter: the Linux console's F1-F5.
Step ParseLinuxFunctionKey(std::string_view s, bool expired) {
  if (s.size() == 3) return expired ? Take(2, AltCharacterKey('[')) : Wait();
  const uint8_t f = s[3];
  if (f >= kLinuxFirstF && f <= kLinuxLastF) return Take(4, ExtendedKey(scan::kF1 + f - 'A'));
  return Take(IsFinal(f) ? 4 : 3);
}

Step ParseEscape(std::string_view s, bool expired) {
  if (s.size() == 1) return expired ? Take(1, PlainKey(ascii::kEsc)) : Wait();
  const uint8_t c = s[1];
  if (StartsSequence(c)) {
    // Alone, "\e[" and "\eO" are Alt with '[' and with a capital O.
    if (s.size() == 2) return expired ? Take(2, AltCharacterKey(c)) : Wait();
    if (c == '[' && s[2] == '[') return ParseLinuxFunctionKey(s, expired);
    return ParseSequence(s, expired, c == 'O', 0);
  }
  if (c == kEscByte) return ParseAltSequence(s, expired);
  // Alt and a key of the main keyboard: a letter, a digit, a sign, Enter, Backspace.
  if (const std::optional<Key> key = AltCharacterKey(c)) return Take(2, *key);
  // Esc before a character beyond ASCII: the Esc key, then the character.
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
