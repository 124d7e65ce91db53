// The headless console: the backend behind every test. Keys come from a script written
// the way a user would type them ("<Esc><Down><Enter>"), time is a virtual clock, tones
// are kept in order with the time they began, and the model is read back as rows.
#include "console/headless.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// Ctrl-Break reaches the key queue as the extended key of scan code 0, as the BIOS of the
// old machines put it into the keyboard buffer; ReadKey turns it into the end of the run.
constexpr Key kBreakKey = ExtendedKey(0);

struct NamedKey {
  std::string_view name;
  Key key;
};

// ParseKeyName tries this table before the F, # and 0; forms, so an entry whose name also fits one
// of those would win over it. Lookup ignores case, so two names differing only in case would both
// give the first one's key.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", PlainKey(ascii::kEnter)},
    {"Esc", PlainKey(ascii::kEsc)},
    {"Bksp", PlainKey(ascii::kBackspace)},
    {"Tab", PlainKey(ascii::kTab)},
    {"Home", ExtendedKey(scan::kHome)},
    {"End", ExtendedKey(scan::kEnd)},
    {"Up", ExtendedKey(scan::kUp)},
    {"Down", ExtendedKey(scan::kDown)},
    {"Left", ExtendedKey(scan::kLeft)},
    {"Right", ExtendedKey(scan::kRight)},
    {"PgUp", ExtendedKey(scan::kPgUp)},
    {"PgDn", ExtendedKey(scan::kPgDn)},
    {"Ins", ExtendedKey(scan::kIns)},
    {"Del", ExtendedKey(scan::kDel)},
    {"Alt-X", ExtendedKey(scan::kAltX)},
    {"Break", kBreakKey},
    {"Alt-Left", ExtendedKey(scan::kAltLeft)},
    {"Alt-Right", ExtendedKey(scan::kAltRight)},
};

// The lengths are compared first because std::equal, given only the start of b, reads as many
// characters from it as a has. The casts keep bytes above 127 from reaching tolower as negative
// values, which it does not allow.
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
  // Requiring the parse to stop at the very end rejects "12x"; empty text and numbers too large
  // for an int come back in ec. A minus sign does parse, hence the test for values below 0.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 255) return -1;
  return value;
}

Key ParseKeyName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys)
    if (SameName(name, named.name)) return named.key;
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    const int n = ByteNumber(name.substr(1));
    // Relies on the scan codes of F1 to F10 being consecutive: "F10" gives kF1 + 9. F0 and F11
    // fall through to the throw at the end.
    if (n >= 1 && n <= 10) return ExtendedKey(scan::kF1 + n - 1);
  }
  if (name.size() >= 2 && name[0] == '#') {
    const int code = ByteNumber(name.substr(1));
    if (code >= 0) return PlainKey(code);
  }
  if (name.size() >= 3 && name.substr(0, 2) == "0;") {
    const int scanCode = ByteNumber(name.substr(2));
    if (scanCode >= 0) return ExtendedKey(scanCode);
  }
  throw std::invalid_argument("unknown key name in script: <" + std::string(name) + ">");
}

}  // namespace

HeadlessConsole::HeadlessConsole(bool monochrome, uint8_t initialAttr)
    : monochrome_(monochrome), initialAttr_(initialAttr) {}

// Keys queued before a faulty name stay queued when the exception leaves here.
void HeadlessConsole::Keys(std::string_view script) {
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] != '<') {
      Press(PlainKey(static_cast<uint8_t>(script[i])));
      ++i;
      continue;
    }
    // Must come before the general search for '>', which would take "<" as the key name and throw.
    if (script.substr(i, 3) == "<<>") {
      Press(PlainKey('<'));
      i += 3;
      continue;
    }
    const size_t close = script.find('>', i + 1);
    if (close == std::string_view::npos)
      throw std::invalid_argument("unclosed key name in script: " + std::string(script.substr(i)));
    const std::string_view name = script.substr(i + 1, close - i - 1);
    i = close + 1;
    // A bare "<Wait >" is too short to pass and ends as an unknown key name.
    if (name.size() > 5 && SameName(name.substr(0, 5), "Wait ")) {
      int ms = -1;
      const auto [end, ec] = std::from_chars(name.data() + 5, name.data() + name.size(), ms);
      if (ec != std::errc() || end != name.data() + name.size() || ms < 0)
        throw std::invalid_argument("bad wait in script: <" + std::string(name) + ">");
      // Waits add up until a key takes them: "<Wait 100><Wait 50><Enter>" delays Enter by 150 ms.
      // One at the end of a script carries over to the next key queued, even by a later call.
      pendingWait_ += std::chrono::milliseconds(ms);
      continue;
    }
    Press(ParseKeyName(name));
  }
}

// keys_ and waits_ run in parallel, one wait for each key; ReadKey pops both together, so anything
// that queues a key has to push to both.
void HeadlessConsole::Press(Key key) {
  keys_.push_back(key);
  waits_.push_back(pendingWait_);
  pendingWait_ = std::chrono::milliseconds{0};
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
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Both coordinates count from 1 and are not checked; the caller keeps them within the screen.
uint8_t HeadlessConsole::AttrAt(int column, int row) const {
  return Screen.cells[row - 1][column - 1].attr;
}

uint8_t HeadlessConsole::CharAt(int column, int row) const {
  return Screen.cells[row - 1][column - 1].ch;
}

namespace {

// Only directly adjacent records pair up, so a StopTone between two tones, recorded as 0 Hz,
// breaks the pair. Pairs may overlap: 1200, 1000, 700 counts as one edit beep and one error beep.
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

Key HeadlessConsole::ReadKey() {
  if (keys_.empty()) {
    std::string screen;
    for (int y = 1; y <= kScreenRows; ++y) screen += "\n|" + Row(y);
    throw ScriptExhausted("the screen waited for a key the script did not provide; screen:" +
                          screen);
  }
  const Key key = keys_.front();
  keys_.pop_front();
  // The key's wait passes before the break test, so a Ctrl-Break is also used up and its time
  // counted when the run ends.
  clock_ += waits_.front();
  waits_.pop_front();
  if (key == kBreakKey) throw ProgramEnd{255};
  return key;
}

void HeadlessConsole::StartTone(int hz) {
  // Reads clock_ directly and not through Clock(), so recording a tone does not move a slow clock
  // on.
  tones_.push_back(RecordedTone{hz, clock_});
}

void HeadlessConsole::StopTone() {
  tones_.push_back(RecordedTone{0, clock_});
}

void HeadlessConsole::Pause(std::chrono::milliseconds time) {
  // Ignoring negative times keeps the virtual clock from running backwards.
  if (time.count() > 0) clock_ += time;
}
