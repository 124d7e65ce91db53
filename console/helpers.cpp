// The small helpers every screen shares: text padding, trimming and case, the number
// reader and writer with the old 16-bit habits, the frame, the two beeps and the study
// guide dialogues' blinking message and warning.
#include "console/helpers.h"

#include <chrono>
#include <cstdint>

#include "console/console.h"

std::string RepeatChar(int n, char ch) {
  return n > 0 ? std::string(n, ch) : std::string();
}

std::string CenterText(std::string_view text, int width) {
  // Integer division rounds toward zero, so a text one longer than the width gets no
  // blanks; a text longer still would give a negative count, which also means none.
  const int blanks = (width - static_cast<int>(text.size())) / 2;
  return RepeatChar(blanks, ' ') + std::string(text);
}

std::string TrimRight(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string UpperText(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return upper;
}

namespace {

int DigitValue(char ch, int base) {
  int value = -1;
  if (ch >= '0' && ch <= '9')
    value = ch - '0';
  else if (base == 16 && ch >= 'A' && ch <= 'F')
    value = ch - 'A' + 10;
  else if (base == 16 && ch >= 'a' && ch <= 'f')
    value = ch - 'a' + 10;
  return value < base ? value : -1;
}

}  // namespace

int16_t TextToInt(std::string_view text) {
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return 0;
  // Decimal values must fit a signed 32-bit number (down to -2147483648); hexadecimal
  // ones are 32-bit patterns, so "$FFFFFFFF" is -1 as the old number reader had it.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return 0;
    value = value * base + digit;
    if (value > limit) return 0;
  }
  uint32_t bits = static_cast<uint32_t>(value);
  if (negative) bits = 0u - bits;
  return static_cast<int16_t>(static_cast<uint16_t>(bits & 0xFFFFu));
}

std::string IntToText(int n) {
  return std::to_string(n);
}

void DrawBox(int x1, int y1, int x2, int y2) {
  // Cells are put rather than written, so a frame on the window's last row does not
  // scroll the window when its bottom-right corner is drawn.
  PutChar(x1, y1, 218);
  for (int x = x1 + 1; x < x2; ++x) PutChar(x, y1, 196);
  PutChar(x2, y1, 191);
  for (int y = y1 + 1; y < y2; ++y) {
    PutChar(x1, y, 179);
    PutChar(x2, y, 179);
  }
  PutChar(x1, y2, 192);
  for (int x = x1 + 1; x < x2; ++x) PutChar(x, y2, 196);
  PutChar(x2, y2, 217);
}

using namespace std::chrono_literals;

void ErrorBeep() {
  StartTone(1000);
  Pause(100ms);
  StartTone(700);
  Pause(50ms);
  StopTone();
}

void EditBeep() {
  StartTone(1200);
  Pause(50ms);
  StartTone(1000);
  Pause(50ms);
  StopTone();
}

void ShowBlinking(int row, std::string_view text, int normalColour) {
  MoveCursor(1, row);
  SetForeground(normalColour + 128);
  WriteText(CenterText(text, kScreenCols));
  SetForeground(normalColour);
}

void GiveWarning() {
  ErrorBeep();
  Pause(5s);
  ErrorBeep();
}

bool GetsFormFeed(std::string_view upperName) {
  // A substring test, as the old program made it: "LPT" or "PRN LPT1" count too.
  static constexpr std::string_view kDevices = " PRN LPT1 LPT2 LPT3 COM1 COM2 COM3 COM4 AUX ";
  return kDevices.find(upperName) != std::string_view::npos;
}

std::string SaveErrorMessage(int code) {
  switch (code) {
    case 3:
      return "*** PATH NOT FOUND ***";
    case 4:
      return "*** TOO MANY OPEN FILES ***";
    case 5:
      return "*** FILE ACCESS DENIED ***";
    case 152:
      return "*** DRIVE NOT READY ***";
    default:
      return "*** CAN'T WRITE TO DISK -- ERROR# " + IntToText(code) + " ***";
  }
}

void ClearRow(int row) {
  MoveCursor(1, row);
  ClearToEndOfLine();
}

void WriteCentredRow(int row, std::string_view text, int width) {
  MoveCursor(1, row);
  WriteText(CenterText(text, width));
  ClearToEndOfLine();
}

void SetNormalColours(int normalColour) {
  SetForeground(normalColour);
  SetBackground(0);
}

void SetReverseColours(int normalColour) {
  SetForeground(0);
  SetBackground(normalColour);
}
