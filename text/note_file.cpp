// Reading the commentaries' chapter files and the references on their lines.
#include "text/note_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAlnum(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

uint32_t CodeKey(std::string_view code) {
  return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[2]));
}

// The book whose code in the book list stands at s[pos], 0 when none does. The reference
// finder asks at the start of every word of a note, so the 66 codes are looked up in a
// table sorted once, not compared one by one.
int CodeAt(std::string_view s, size_t pos) {
  if (pos + 3 > s.size()) return 0;
  static const std::vector<std::pair<uint32_t, int>> codes = [] {
    std::vector<std::pair<uint32_t, int>> table;
    for (int book = 1; book <= 66; ++book)
      table.emplace_back(CodeKey(ReferenceBookCode(book)), book);
    std::sort(table.begin(), table.end());
    return table;
  }();
  const uint32_t key = CodeKey(s.substr(pos, 3));
  const auto found = std::lower_bound(codes.begin(), codes.end(), std::make_pair(key, 0));
  return found != codes.end() && found->first == key ? found->second : 0;
}

// A number of one to three digits at s[pos], moving pos past it; 0 when none.
int NumberAt(std::string_view s, size_t& pos) {
  size_t start = pos;
  int value = 0;
  while (pos < s.size() && IsDigit(s[pos]) && pos - start < 3)
    value = value * 10 + (s[pos++] - '0');
  if (pos < s.size() && IsDigit(s[pos])) return 0;  // four digits: no verse has them
  return value;
}

// The longest beginning of s that is a run of verses in the book files' form, read into
// run; 0 when there is none. codeAlone allows the code alone.
size_t ReadRunAt(std::string_view s, VerseRun& run, bool codeAlone) {
  const int book = CodeAt(s, 0);
  if (book == 0) return 0;
  if (s.size() == 3 || s[3] != ' ' || (s.size() > 4 && !IsDigit(s[4]))) {
    if (!codeAlone) return 0;
    run = {{book, 1, 1}, {book, kToTheEnd, kToTheEnd}};
    return 3;
  }
  size_t pos = 4;
  const int chapter = NumberAt(s, pos);
  if (chapter == 0) return 0;
  run = {{book, chapter, 1}, {book, chapter, kToTheEnd}};
  size_t good = pos;
  if (pos + 1 >= s.size() || s[pos] != ':' || !IsDigit(s[pos + 1])) return good;
  ++pos;
  const int verse = NumberAt(s, pos);
  if (verse == 0) return good;
  run = {{book, chapter, verse}, {book, chapter, verse}};
  good = pos;
  if (pos + 1 >= s.size() || s[pos] != '-') return good;
  ++pos;
  VersePlace last{book, chapter, 0};
  if (const int other = CodeAt(s, pos); other != 0 && pos + 4 < s.size() && s[pos + 3] == ' ') {
    pos += 4;
    last.book = other;
    last.chapter = NumberAt(s, pos);
    if (last.chapter == 0 || pos >= s.size() || s[pos] != ':') return good;
    ++pos;
    last.verse = NumberAt(s, pos);
  } else {
    const int n = NumberAt(s, pos);
    if (n == 0) return good;
    if (pos + 1 < s.size() && s[pos] == ':' && IsDigit(s[pos + 1])) {
      ++pos;
      last.chapter = n;
      last.verse = NumberAt(s, pos);
    } else {
      last.verse = n;
    }
  }
  if (last.verse == 0 || last < run.first) return good;
  run.last = last;
  return pos;
}

}  // namespace

std::string NoteFileName(std::string_view directory, std::string_view code, int chapter) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", chapter);
  return "notes\\" + std::string(directory) + "\\" + std::string(code) + number + ".txt";
}

bool ReadVerseRun(std::string_view text, VerseRun& run) {
  VerseRun r;
  if (ReadRunAt(text, r, true) != text.size() || text.empty()) return false;
  run = r;
  return true;
}

bool ParseNoteFile(std::string_view text, std::vector<NoteEntry>& notes, std::string& error) {
  std::vector<NoteEntry> out;
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line[0] == kNoteKeyMarker) {
      std::string_view key = line.substr(1);
      std::string_view title;
      if (size_t tab = key.find('\t'); tab != std::string_view::npos) {
        title = key.substr(tab + 1);
        key = key.substr(0, tab);
      }
      NoteEntry note;
      if (!ReadVerseRun(key, note.covers)) {
        error = "line " + std::to_string(number) + ": \"" + std::string(key) + "\" names no verses";
        return false;
      }
      note.key = std::string(key);
      note.title = std::string(title);
      out.push_back(std::move(note));
    } else if (out.empty()) {
      error = "line " + std::to_string(number) + ": text before the first note";
      return false;
    } else {
      out.back().lines.emplace_back(line);
    }
  }
  notes = std::move(out);
  return true;
}

bool NoteCovers(const NoteEntry& note, const VersePlace& verse) {
  return !(verse < note.covers.first) && !(note.covers.last < verse);
}

std::vector<NoteReference> FindNoteReferences(std::string_view line) {
  std::vector<NoteReference> found;
  size_t pos = 0;
  while (pos + 4 < line.size()) {
    if ((pos > 0 && IsAlnum(line[pos - 1])) || CodeAt(line, pos) == 0) {
      ++pos;
      continue;
    }
    VerseRun run;
    const size_t length = ReadRunAt(line.substr(pos), run, false);
    const size_t after = pos + length;
    // A reference stands alone: no letter or digit follows it, nor more numbers
    // that it could not take ("GEN 1:3000", "GEN 1:5-3").
    const bool alone = after == line.size() ||
                       (!IsAlnum(line[after]) &&
                        !((line[after] == ':' || line[after] == '-' || line[after] == '.') &&
                          after + 1 < line.size() && IsDigit(line[after + 1])));
    if (length > 0 && alone) {
      found.push_back({pos, length});
      pos = after;
    } else {
      ++pos;
    }
  }
  return found;
}
