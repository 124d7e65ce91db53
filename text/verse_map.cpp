// Reading and writing the lines of a translation's verse map.
#include "text/verse_map.h"

namespace {

// Digits at text[pos...], moving pos past them; -1 when there are none or too many.
int TakeNumber(std::string_view text, size_t& pos) {
  const size_t start = pos;
  int value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 4)
    value = value * 10 + (text[pos++] - '0');
  if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') return -1;
  return pos == start || value == 0 ? -1 : value;
}

// "C:V" at the start of word, and after it either the end or (when part is given) one
// letter a-z.
bool ReadPlace(std::string_view word, int& chapter, int& verse, char* part) {
  size_t pos = 0;
  chapter = TakeNumber(word, pos);
  if (chapter < 0 || pos >= word.size() || word[pos] != ':') return false;
  ++pos;
  verse = TakeNumber(word, pos);
  if (verse < 0) return false;
  if (pos == word.size()) {
    if (part) *part = 0;
    return true;
  }
  if (!part || pos + 1 != word.size() || word[pos] < 'a' || word[pos] > 'z') return false;
  *part = word[pos];
  return true;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    size_t end = pos;
    while (end < line.size() && line[end] != ' ') ++end;
    if (end > pos) words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

std::string Place(int chapter, int verse) {
  std::string s = std::to_string(chapter);
  s += ':';
  s += std::to_string(verse);
  return s;
}

}  // namespace

bool ParseVerseMap(std::string_view text, std::vector<MapEntry>& entries, std::string& error) {
  entries.clear();
  size_t start = 0;
  for (int lineNo = 1; start < text.size(); ++lineNo) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0][0] == ';') continue;
    MapEntry e;
    auto fail = [&](const char* what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    if (words.size() < 3) return fail("a verse and its source are wanted");
    for (int b = 1; b <= 66 && e.place.book == 0; ++b)
      if (words[0] == ReferenceBookCode(b)) e.place.book = b;
    if (e.place.book == 0) return fail("no book has that code");
    if (!ReadPlace(words[1], e.place.chapter, e.place.verse, nullptr))
      return fail("no chapter:verse");
    if (words[2] == "-" || words[2] == "^") {
      if (words.size() != 3) return fail("nothing may follow - or ^");
      e.kind = words[2] == "-" ? MapKind::kMissing : MapKind::kWithPrevious;
    } else {
      for (size_t i = 2; i < words.size(); ++i) {
        MapSource s;
        if (!ReadPlace(words[i], s.chapter, s.verse, &s.part))
          return fail("a source is not chapter:verse with an optional part letter");
        e.sources.push_back(s);
      }
    }
    entries.push_back(std::move(e));
  }
  return true;
}

std::string VerseMapLine(const MapEntry& entry) {
  std::string line(ReferenceBookCode(entry.place.book));
  line += ' ';
  line += Place(entry.place.chapter, entry.place.verse);
  if (entry.kind == MapKind::kMissing) return line + " -";
  if (entry.kind == MapKind::kWithPrevious) return line + " ^";
  for (const MapSource& s : entry.sources) {
    line += ' ';
    line += Place(s.chapter, s.verse);
    if (s.part != 0) line += s.part;
  }
  return line;
}

const MapEntry* FindMapEntry(const std::vector<MapEntry>& entries, const VersePlace& place) {
  for (const MapEntry& e : entries)
    if (e.place == place) return &e;
  return nullptr;
}
