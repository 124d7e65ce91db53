// Reading and writing the lines of a translation's verse map.
#include "text/verse_map.h"

#include "text/data_lines.h"

namespace {

// A source, "C:V" with an optional part letter a-z after it.
bool ReadSource(std::string_view word, MapSource& source) {
  size_t end = 0;
  if (!ReadChapterVerse(word, source.chapter, source.verse, end)) return false;
  source.part = 0;
  if (end == word.size()) return true;
  // Just one character may follow the number: in "13:33b" end is 5, the size 6 and word[5] the
  // part, while "13:33bc" fails.
  if (end + 1 != word.size() || word[end] < 'a' || word[end] > 'z') return false;
  source.part = word[end];
  return true;
}

}  // namespace

// After a failure the entries of the lines before the bad one are still in the vector. A verse
// listed twice gives two entries.
bool ParseVerseMap(std::string_view text, std::vector<MapEntry>& entries, std::string& error) {
  entries.clear();
  DataLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    const std::vector<std::string_view> words = LineFields(line);
    // The empty test must come first, as a blank line has no words[0].
    if (words.empty() || words[0][0] == ';') continue;
    auto fail = [&](const char* what) {
      error = lines.Error(what);
      return false;
    };
    if (words.size() < 3) return fail("a verse and its source are wanted");
    MapEntry e;
    if (!ReadVersePlace(words[0], words[1], e.place))
      return fail("not a book code and chapter:verse");
    if (words[2] == "-" || words[2] == "^") {
      if (words.size() != 3) return fail("nothing may follow - or ^");
      e.kind = words[2] == "-" ? MapKind::kMissing : MapKind::kWithPrevious;
    } else {
      // The size test above leaves at least one word here, so a kOther entry read from a file has
      // a source.
      for (size_t i = 2; i < words.size(); ++i) {
        MapSource s;
        if (!ReadSource(words[i], s))
          return fail("a source is not chapter:verse with an optional part letter");
        e.sources.push_back(s);
      }
    }
    entries.push_back(std::move(e));
  }
  return true;
}

// A kOther entry without sources would give a line that ParseVerseMap refuses.
std::string VerseMapLine(const MapEntry& entry) {
  std::string line = VersePlaceText(entry.place);
  if (entry.kind == MapKind::kMissing) return line + " -";
  if (entry.kind == MapKind::kWithPrevious) return line + " ^";
  for (const MapSource& s : entry.sources) {
    line += ' ';
    line += std::to_string(s.chapter);
    line += ':';
    line += std::to_string(s.verse);
    if (s.part != 0) line += s.part;
  }
  return line;
}

// Searches in file order, so the first of two entries for a verse is found. The pointer is into
// the vector and holds only until that is changed.
const MapEntry* FindMapEntry(const std::vector<MapEntry>& entries, const VersePlace& place) {
  for (const MapEntry& e : entries)
    if (e.place == place) return &e;
  return nullptr;
}
