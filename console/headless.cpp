// The headless console: the backend behind every test. Keys come from a script written
// the way a user would type them ("<Esc><Down><Enter>"), time is a virtual clock, tones
// are kept in order with the time they began, and the model is read back as rows.
#include "console/headless.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// Ctrl-Break reaches the key queue as the key 0 with scan code 0, as the BIOS of the old
// machines put it into the keyboard buffer; ReadKey turns it into the end of the run.
constexpr DosKey kBreakKey{0, 0};

struct NamedKey {
  std::string_view name;
  DosKey key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", {13, 0}},
    {"Esc", {27, 0}},
    {"Bksp", {8, 0}},
    {"Tab", {9, 0}},
    {"Home", {0, scan::kHome}},
    {"End", {0, scan::kEnd}},
    {"Up", {0, scan::kUp}},
    {"Down", {0, scan::kDown}},
    {"Left", {0, scan::kLeft}},
    {"Right", {0, scan::kRight}},
    {"PgUp", {0, scan::kPgUp}},
    {"PgDn", {0, scan::kPgDn}},
    {"Ins", {0, scan::kIns}},
    {"Del", {0, scan::kDel}},
    {"Alt-X", {0, scan::kAltX}},
    {"Break", kBreakKey},
};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A number 0..255 of the whole text, or -1.
int ByteNumber(std::string_view text) {
  int value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 255) return -1;
  return value;
}

DosKey ParseKeyName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys)
    if (SameName(name, named.name)) return named.key;
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    const int n = ByteNumber(name.substr(1));
    if (n >= 1 && n <= 10) return DosKey{0, static_cast<uint8_t>(scan::kF1 + n - 1)};
  }
  if (name.size() >= 2 && name[0] == '#') {
    const int code = ByteNumber(name.substr(1));
    if (code >= 0) return DosKey{static_cast<uint8_t>(code), 0};
  }
  if (name.size() >= 3 && name.substr(0, 2) == "0;") {
    const int scanCode = ByteNumber(name.substr(2));
    if (scanCode >= 0) return DosKey{0, static_cast<uint8_t>(scanCode)};
  }
  throw std::invalid_argument("unknown key name in script: <" + std::string(name) + ">");
}

}  // namespace

HeadlessConsole::HeadlessConsole(bool monochrome, uint8_t initialAttr)
    : monochrome_(monochrome), initialAttr_(initialAttr) {}

void HeadlessConsole::Keys(std::string_view script) {
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] != '<') {
      Key(static_cast<uint8_t>(script[i]));
      ++i;
      continue;
    }
    if (script.substr(i, 3) == "<<>") {
      Key('<');
      i += 3;
      continue;
    }
    const size_t close = script.find('>', i + 1);
    if (close == std::string_view::npos)
      throw std::invalid_argument("unclosed key name in script: " + std::string(script.substr(i)));
    const std::string_view name = script.substr(i + 1, close - i - 1);
    i = close + 1;
    if (name.size() > 5 && SameName(name.substr(0, 5), "Wait ")) {
      int ms = -1;
      const auto [end, ec] = std::from_chars(name.data() + 5, name.data() + name.size(), ms);
      if (ec != std::errc() || end != name.data() + name.size() || ms < 0)
        throw std::invalid_argument("bad wait in script: <" + std::string(name) + ">");
      pendingWait_ += ms;
      continue;
    }
    const DosKey key = ParseKeyName(name);
    Key(key.code, key.scan);
  }
}

void HeadlessConsole::Key(uint8_t code, uint8_t scanCode) {
  keys_.push_back(DosKey{code, scanCode});
  waits_.push_back(pendingWait_);
  pendingWait_ = 0;
}

std::vector<std::string> HeadlessConsole::Rows() const {
  std::vector<std::string> rows;
  for (int y = 1; y <= kScreenRows; ++y) {
    std::string row(kScreenCols, ' ');
    for (int x = 1; x <= kScreenCols; ++x) row[x - 1] = static_cast<char>(CharAt(x, y));
    rows.push_back(row);
  }
  return rows;
}

std::string HeadlessConsole::Row(int row) const {
  if (row < 1 || row > kScreenRows) return {};
  std::string text = Rows()[row - 1];
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

uint8_t HeadlessConsole::AttrAt(int column, int row) const {
  return Screen.cells[row - 1][column - 1].attr;
}

uint8_t HeadlessConsole::CharAt(int column, int row) const {
  return Screen.cells[row - 1][column - 1].ch;
}

namespace {

int CountPairs(const std::vector<RecordedTone>& tones, int firstHz, int secondHz) {
  int count = 0;
  for (size_t i = 0; i + 1 < tones.size(); ++i)
    if (tones[i].hz == firstHz && tones[i + 1].hz == secondHz) ++count;
  return count;
}

}  // namespace

int HeadlessConsole::ErrorBeeps() const {
  return CountPairs(tones_, 1000, 700);
}

int HeadlessConsole::EditBeeps() const {
  return CountPairs(tones_, 1200, 1000);
}

void HeadlessConsole::Present() {
  ++presents_;
  if (recordPresents_) presented_.push_back(Rows());
  Screen.hints.clear();
}

DosKey HeadlessConsole::ReadKey() {
  if (keys_.empty()) {
    std::string screen;
    for (int y = 1; y <= kScreenRows; ++y) screen += "\n|" + Row(y);
    throw ScriptExhausted("the screen waited for a key the script did not provide; screen:" +
                          screen);
  }
  const DosKey key = keys_.front();
  keys_.pop_front();
  clockMs_ += waits_.front();
  waits_.pop_front();
  if (key.code == kBreakKey.code && key.scan == kBreakKey.scan) throw ProgramEnd{255};
  return key;
}

void HeadlessConsole::StartTone(int hz) {
  tones_.push_back(RecordedTone{hz, clockMs_});
}

void HeadlessConsole::StopTone() {
  tones_.push_back(RecordedTone{0, clockMs_});
}

void HeadlessConsole::Pause(int ms) {
  if (ms > 0) clockMs_ += ms;
}
