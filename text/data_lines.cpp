// Lines, fields and verse places of the data set's line files.
#include "text/data_lines.h"

namespace {

// Digits at text[pos...], moving pos past them: a value of 1 to 9999, else -1.
int TakeNumber(std::string_view text, size_t& pos) {
  const size_t start = pos;
  int value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    // A fifth digit fails the whole number, so "12345" is -1 and not 1234, and value stays within
    // 9999.
    if (pos - start == 4) return -1;
    value = value * 10 + (text[pos++] - '0');
  }
  // Leading zeros count as digits: "0016" is 16, "00016" is -1.
  return pos == start || value == 0 ? -1 : value;
}

}  // namespace

bool DataLines::Next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  size_t end = text_.find('\n', pos_);
  if (end == std::string_view::npos) end = text_.size();
  line = text_.substr(pos_, end - pos_);
  // May land one past the size when the last line has no line end; the test at the top takes that
  // as the end too. "a\n" is one line, with no empty one after it.
  pos_ = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  ++number_;
  return true;
}

std::string DataLines::Error(std::string_view what) const {
  std::string s = "line ";
  s += std::to_string(number_);
  s += ": ";
  s += what;
  return s;
}

// The fields are views into the line's own text and hold only as long as it does.
std::vector<std::string_view> LineFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    size_t end = pos;
    while (end < line.size() && line[end] != ' ') ++end;
    // Blanks at the line's end leave an empty run here, which is no field.
    if (end > pos) fields.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return fields;
}

bool ReadChapterVerse(std::string_view text, int& chapter, int& verse, size_t& end) {
  size_t pos = 0;
  chapter = TakeNumber(text, pos);
  if (chapter < 0 || pos >= text.size() || text[pos] != ':') return false;
  ++pos;
  verse = TakeNumber(text, pos);
  // Text may follow the verse: "3:16-18" succeeds with end at 4, the "-".
  end = pos;
  return verse > 0;
}

bool ReadVersePlace(std::string_view code, std::string_view place, VersePlace& out) {
  // On failure out may be left partly filled, so only a true result makes it usable.
  out = VersePlace{};
  for (int b = 1; b <= 66 && out.book == 0; ++b)
    if (code == ReferenceBookCode(b)) out.book = b;
  size_t end = 0;
  return out.book != 0 && ReadChapterVerse(place, out.chapter, out.verse, end) &&
         end == place.size();
}

std::string VersePlaceText(const VersePlace& place) {
  std::string s(ReferenceBookCode(place.book));
  s += ' ';
  s += std::to_string(place.chapter);
  s += ':';
  s += std::to_string(place.verse);
  return s;
}
