// Reading and writing the lexicon's entries.
#include "text/lexicon.h"

#include "text/data_lines.h"
#include "text/line_wrap.h"

namespace {

struct Field {
  const char* name;
  std::string LexiconEntry::*text;
};

// The fields after the number, in the order they are written.
const Field kFields[] = {
    {"word", &LexiconEntry::word},          {"translit", &LexiconEntry::transliteration},
    {"pron", &LexiconEntry::pronunciation}, {"def", &LexiconEntry::definition},
    {"kjv", &LexiconEntry::renderings},
};

// Reads one entry from lines, its "entry" line first; stops after its empty line or at
// the end. False with a message when a line does not fit.
bool ReadEntry(DataLines& lines, std::string_view first, LexiconEntry& entry, std::string& error) {
  if (first.substr(0, 6) != "entry ") {
    error = "an entry must begin with its number";
    return false;
  }
  std::optional<StrongsNumber> n = ParseStrongsNumber(first.substr(6));
  if (!n) {
    error = "not a Strong's number: " + std::string(first.substr(6));
    return false;
  }
  entry = LexiconEntry{};
  entry.number = *n;
  std::string* field = nullptr;
  std::string_view line;
  while (lines.Next(line)) {
    if (line.empty()) return true;
    if (line[0] == ' ') {
      if (field == nullptr) {
        error = "a continuation line without a field";
        return false;
      }
      *field += line;  // its blank stands for the one the wrap took
      continue;
    }
    const size_t blank = line.find(' ');
    const std::string_view name = line.substr(0, blank);
    field = nullptr;
    for (const Field& f : kFields)
      if (name == f.name) field = &(entry.*f.text);
    if (field == nullptr) {
      error = "unknown field " + std::string(name);
      return false;
    }
    *field = blank == std::string_view::npos ? "" : std::string(line.substr(blank + 1));
  }
  return true;
}

// The number of an entry line ("entry G25", its line end or more after it).
std::optional<StrongsNumber> EntryNumber(std::string_view line) {
  if (!line.starts_with("entry ")) return std::nullopt;
  line.remove_prefix(6);
  line = line.substr(0, line.find_first_of("\r\n"));
  return ParseStrongsNumber(line);
}

// An entry line is short; this much of a line shows whether it is one.
constexpr size_t kHeadRead = 32;

// The first entry line that starts at or after `at`: its start and number.
std::optional<std::pair<uint64_t, StrongsNumber>> EntryFrom(TextPieces& file, uint64_t at) {
  std::string head;
  for (uint64_t start = NextLineStart(file, at); start < file.Size();
       start = NextLineStart(file, start + 1)) {
    if (!file.Read(start, kHeadRead, head)) return std::nullopt;
    if (std::optional<StrongsNumber> n = EntryNumber(head)) return std::pair{start, *n};
  }
  return std::nullopt;
}

}  // namespace

bool ParseLexicon(std::string_view text, std::vector<LexiconEntry>& entries, std::string& error) {
  entries.clear();
  DataLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (line.empty() || line[0] == ';') continue;
    const DataLines entryStart = lines;
    LexiconEntry e;
    if (!ReadEntry(lines, line, e, error)) {
      error = lines.Error(error);
      return false;
    }
    if (!entries.empty() && !(entries.back().number < e.number)) {
      error = entryStart.Error("the numbers are out of order");
      return false;
    }
    entries.push_back(std::move(e));
  }
  return true;
}

std::optional<LexiconEntry> FindLexiconEntry(std::string_view text, StrongsNumber number) {
  const std::string_view head = "entry ";
  for (size_t at = text.find(head); at != std::string_view::npos; at = text.find(head, at + 1)) {
    if (at > 0 && text[at - 1] != '\n') continue;
    size_t end = text.find('\n', at);
    std::string_view first = text.substr(at, end == std::string_view::npos ? end : end - at);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (ParseStrongsNumber(first.substr(head.size())) != number) continue;
    DataLines lines(text, at);
    lines.Next(first);
    LexiconEntry e;
    std::string error;
    if (!ReadEntry(lines, first, e, error)) return std::nullopt;
    return e;
  }
  return std::nullopt;
}

std::vector<std::string> LexiconLines(const LexiconEntry& entry) {
  std::vector<std::string> lines = {"entry " + StrongsText(entry.number)};
  for (const Field& f : kFields) {
    const std::string& text = entry.*f.text;
    if (text.empty()) continue;
    // Continuation lines take one more character, their blank.
    std::vector<std::string> wrapped = WrapText(std::string(f.name) + " ", text, kLexiconWidth - 1);
    for (size_t i = 0; i < wrapped.size(); ++i)
      lines.push_back(i == 0 ? wrapped[i] : " " + wrapped[i]);
  }
  return lines;
}

std::optional<LexiconEntry> LookUpLexiconEntry(TextPieces& file, StrongsNumber number) {
  const std::optional<uint64_t> start = FirstRecordNotBelow(
      file.Size(), number, [&file](uint64_t at) { return EntryFrom(file, at); });
  if (!start) return std::nullopt;
  // The entry's lines, up to the empty line that ends it.
  std::string lines, piece;
  for (uint64_t at = *start; at < file.Size();) {
    const uint64_t next = NextLineStart(file, at + 1);
    if (!file.Read(at, static_cast<size_t>(next - at), piece)) return std::nullopt;
    lines += piece;
    if (piece == "\n" || piece == "\r\n") break;
    at = next;
  }
  return FindLexiconEntry(lines, number);
}
