// Reading and writing the lines of the KJV's word tags.
#include "text/word_tags.h"

#include <algorithm>

#include "text/data_lines.h"

namespace {

// A decimal number making up all of text (up to 9 digits).
bool ReadNumber(std::string_view text, uint32_t& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return true;
}

// "START+LENGTH" with a length of at least 1.
bool ReadPiece(std::string_view text, TextPiece& piece) {
  const size_t plus = text.find('+');
  return plus != std::string_view::npos && ReadNumber(text.substr(0, plus), piece.start) &&
         ReadNumber(text.substr(plus + 1), piece.length) && piece.length > 0;
}

std::string PieceText(const TextPiece& p) {
  std::string s = std::to_string(p.start);
  s += '+';
  s += std::to_string(p.length);
  return s;
}

// The items joined into lines of at most kMaxTagLine, each line starting with head.
void AddLines(const std::string& head, const std::vector<std::string>& items,
              std::vector<std::string>& lines) {
  std::string line;
  for (const std::string& item : items) {
    if (!line.empty() && line.size() + 1 + item.size() > kMaxTagLine) {
      lines.push_back(line);
      line.clear();
    }
    if (line.empty()) line = head;
    line += ' ';
    line += item;
  }
  if (!line.empty()) lines.push_back(line);
}

uint32_t End(const TextPiece& p) {
  return p.start + p.length;
}

// The verse that a line's head names; nothing for a comment, an empty line or a line
// without a verse at its head.
std::optional<VersePlace> LineVerse(std::string_view line) {
  const std::vector<std::string_view> f = LineFields(line.substr(0, line.find('\n')));
  VersePlace place;
  if (f.size() < 2 || !ReadVersePlace(f[0], f[1], place)) return std::nullopt;
  return place;
}

// The longest head a line can have: a code, a chapter and a verse as ReadVersePlace takes
// them, and the blanks before and between them (a hand-written file may have more).
constexpr size_t kHeadRead = 256;

// The first line that starts at or after `at` and names a verse: its start and verse.
std::optional<std::pair<uint64_t, VersePlace>> VerseLineFrom(TextPieces& file, uint64_t at) {
  std::string head;
  for (uint64_t start = NextLineStart(file, at); start < file.Size();
       start = NextLineStart(file, start + 1)) {
    if (!file.Read(start, kHeadRead, head)) return std::nullopt;
    if (std::optional<VersePlace> place = LineVerse(head)) return std::pair{start, *place};
  }
  return std::nullopt;
}

// A pass over a file reads it in pieces of this size.
constexpr size_t kPassPiece = size_t{1} << 20;

}  // namespace

bool ParseWordTags(std::string_view text, std::vector<VerseTags>& verses, std::string& error) {
  verses.clear();
  DataLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    const std::vector<std::string_view> f = LineFields(line);
    if (f.empty() || f[0][0] == ';') continue;
    auto fail = [&](const std::string& what) {
      error = lines.Error(what);
      return false;
    };
    if (f.size() < 4) return fail("a verse, a kind and items are wanted");
    VersePlace place;
    if (!ReadVersePlace(f[0], f[1], place)) return fail("not a book code and chapter:verse");
    if (f[2] != "S" && f[2] != "A" && f[2] != "J") return fail("the kind is not S, A or J");
    if (verses.empty() || verses.back().place != place) {
      if (!verses.empty() && !(verses.back().place < place))
        return fail("the verse stands out of order or apart from its other lines");
      verses.push_back({place, {}, {}, {}});
    }
    VerseTags& v = verses.back();
    for (size_t i = 3; i < f.size(); ++i) {
      std::string_view item = f[i];
      NumberedWords words;
      if (f[2] == "S") {
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) return fail("an item without its numbers");
        std::string_view numbers = item.substr(eq + 1);
        item = item.substr(0, eq);
        while (true) {
          const size_t comma = numbers.find(',');
          auto n = ParseStrongsNumber(numbers.substr(0, comma));
          if (!n) return fail("not a Strong's number in " + std::string(f[i]));
          words.numbers.push_back(*n);
          if (comma == std::string_view::npos) break;
          numbers.remove_prefix(comma + 1);
        }
      }
      if (!ReadPiece(item, words.piece)) return fail("not START+LENGTH: " + std::string(f[i]));
      const TextPiece* before = nullptr;
      if (f[2] == "S" && !v.numbered.empty()) before = &v.numbered.back().piece;
      if (f[2] == "A" && !v.added.empty()) before = &v.added.back();
      if (f[2] == "J" && !v.christ.empty()) before = &v.christ.back();
      if (before != nullptr && words.piece.start < End(*before))
        return fail("the items overlap or stand out of order");
      if (f[2] == "S") {
        v.numbered.push_back(std::move(words));
      } else {
        (f[2] == "A" ? v.added : v.christ).push_back(words.piece);
      }
    }
  }
  return true;
}

std::vector<std::string> WordTagLines(const VerseTags& verse) {
  const std::string head = VersePlaceText(verse.place);
  std::vector<std::string> lines;
  std::vector<std::string> items;
  for (const NumberedWords& w : verse.numbered) {
    std::string item = PieceText(w.piece);
    for (size_t i = 0; i < w.numbers.size(); ++i) {
      item += i == 0 ? '=' : ',';
      item += StrongsText(w.numbers[i]);
    }
    items.push_back(item);
  }
  AddLines(head + " S", items, lines);
  items.clear();
  for (const TextPiece& p : verse.added) items.push_back(PieceText(p));
  AddLines(head + " A", items, lines);
  items.clear();
  for (const TextPiece& p : verse.christ) items.push_back(PieceText(p));
  AddLines(head + " J", items, lines);
  return lines;
}

const VerseTags* FindVerseTags(const std::vector<VerseTags>& verses, const VersePlace& place) {
  auto it = std::lower_bound(verses.begin(), verses.end(), place,
                             [](const VerseTags& v, const VersePlace& p) { return v.place < p; });
  return it != verses.end() && it->place == place ? &*it : nullptr;
}

std::optional<VerseTags> LookUpVerseTags(TextPieces& file, const VersePlace& place) {
  uint64_t from = 0;
  return LookUpVerseTags(file, place, from);
}

std::optional<VerseTags> LookUpVerseTags(TextPieces& file, const VersePlace& place,
                                         uint64_t& from) {
  std::optional<uint64_t> start;
  if (from > 0) {
    // The verses after the one looked up last start here: the one wanted is the first of
    // them, or has no lines.
    const std::optional<std::pair<uint64_t, VersePlace>> line = VerseLineFrom(file, from);
    if (!line || place < line->second) return std::nullopt;
    if (line->second == place) start = line->first;
  }
  if (!start)
    start = FirstRecordNotBelow(file.Size(), place,
                                [&file](uint64_t at) { return VerseLineFrom(file, at); });
  if (!start) return std::nullopt;
  // The verse's lines, and the comments among them, up to the first line of another verse.
  std::string lines, piece;
  uint64_t at = *start;
  while (at < file.Size()) {
    const uint64_t next = NextLineStart(file, at + 1);
    if (!file.Read(at, static_cast<size_t>(next - at), piece)) return std::nullopt;
    const std::optional<VersePlace> verse = LineVerse(piece);
    if (verse && *verse != place) break;
    lines += piece;
    at = next;
  }
  from = at;
  std::vector<VerseTags> verses;
  std::string error;
  if (!ParseWordTags(lines, verses, error) || verses.size() != 1 || verses[0].place != place)
    return std::nullopt;
  return std::move(verses[0]);
}

std::vector<VersePlace> VersesWithNumber(TextPieces& file, StrongsNumber number) {
  // The number's digits are looked for as bytes; a hit is the number when zeros, its
  // letter (either case) and the "=" or "," that starts a number stand before it, and a
  // number's end after it. Only a line of numbers has a letter after "=" or ",".
  const std::string digits = std::to_string(number.value);
  const char upper = number.language, lower = static_cast<char>(number.language + 32);
  std::vector<VersePlace> verses;
  std::string piece;
  for (uint64_t at = 0; at < file.Size();) {
    if (!file.Read(at, kPassPiece, piece) || piece.empty()) break;
    // The piece ends with its last whole line; a line longer than a piece is passed over.
    size_t end = piece.size();
    if (at + end < file.Size()) {
      const size_t lf = piece.rfind('\n');
      end = lf == std::string::npos ? piece.size() : lf + 1;
    }
    const std::string_view text(piece.data(), end);
    for (size_t from = 0;;) {
      const size_t hit = text.find(digits, from);
      if (hit == std::string_view::npos) break;
      from = hit + 1;
      const size_t after = hit + digits.size();
      if (after < text.size() && text[after] != ',' && text[after] != ' ' && text[after] != '\r' &&
          text[after] != '\n')
        continue;
      size_t b = hit;
      while (b > 0 && text[b - 1] == '0') --b;
      if (b < 2 || (text[b - 1] != upper && text[b - 1] != lower) ||
          (text[b - 2] != '=' && text[b - 2] != ','))
        continue;
      const size_t lineStart = text.rfind('\n', hit);
      const std::optional<VersePlace> place =
          LineVerse(text.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1));
      if (place && (verses.empty() || verses.back() != *place)) verses.push_back(*place);
      // The rest of the line may hold the number again; the verse is counted once.
    }
    at += end;
  }
  return verses;
}
