// The topical index search: finds the selected term's block in "sorvel.idx" and moves
// the reading position to the first listed verse ahead of the page being read, loading
// a later book when the entry points there. The search only goes forward, so Enter on
// the same term again steps on to the next listed verse.
//
// "sorvel.idx" is a sequence of blocks: a header line "index=" + term, entry lines of
// the form "book: chapter: verse", and an empty or all-blank line that ends the block.
// Lines outside the wanted block are passed over. A hit is the whole reference an entry
// names: the character after it is not a digit, so an entry for 19:2 never stops at
// 19:20.
#include "navigation/index_search.h"

#include <bit>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "reader/document.h"
#include "shell/globals.h"

namespace {

// The book part of an entry: decimal digits after optional leading blanks and an
// optional sign, and nothing else. Anything else (an empty text, a blank before the
// colon, a letter) is not a book number and counts as 0. The value then follows the
// program's usual integer rules (beyond 32 bits 0, else the low 16 bits).
int BookNumber(std::string_view text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  std::string_view number = text.substr(i);
  size_t digits = (number[0] == '+' || number[0] == '-') ? 1 : 0;
  if (digits == number.size()) return 0;
  for (size_t k = digits; k < number.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(number[k]))) return 0;
  }
  // Up to four plain digits, every real book number, need none of the general rules.
  if (digits == 0 && number.size() <= 4) {
    int value = 0;
    for (char d : number) value = value * 10 + (d - '0');
    return value;
  }
  return TextToInt(number);
}

// What follows a colon: exactly one character is dropped whatever it is (normally the
// blank after the colon), then any further leading blanks.
std::string_view AfterColon(std::string_view rest) {
  if (!rest.empty()) rest.remove_prefix(1);
  const size_t start = rest.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : rest.substr(start);
}

// Lines of the document examined by the running search, for LinesExaminedByIndexSearch.
long long linesExamined = 0;

// Whether `wanted` stands at `at` in `text` as a whole reference: the character after it,
// if any, is not a digit, so "19:2" is found in "GEN 19:2 And" but not in "GEN 19:20".
bool WholeReferenceAt(std::string_view text, size_t at, size_t length) {
  const size_t end = at + length;
  return end >= text.size() || !std::isdigit(static_cast<unsigned char>(text[end]));
}

// The references of the document after one line, by their text, for the same-book
// entries of one search. A hit there is a blank followed by the reference, which ends
// before a non-digit; so the candidates of length m in a line are the m characters after
// each of its blanks. Tables are filled line by line only as far as a lookup needs, so a
// block of many entries reads each document line at most once per table instead of
// once per entry; the first hit of an entry is the table's line for its text, since
// lines are added in document order and the first one stays.
//
// A plain "chapter:verse" (digits, a colon, digits), which nearly every entry is, has
// its own small table: after a blank it can only be the digit run there, the colon and
// the whole digit run behind it, so each blank gives at most one such candidate, kept
// as a number (PlainKey). Any other text gets a table for its length, holding the text
// after each blank.
//
// The plain table is looked up once per entry, a million times for a big block, so it
// is an open-addressing table (linear probing, at most a quarter full, key 0 free)
// rather than a node-based map, whose bucket walks cost more than reading the entry.
struct PlainSlot {
  uint64_t key = 0;
  LineNode* line = nullptr;
};

struct PlainTable {
  std::vector<PlainSlot> slots;  // a power of two of them, or none yet
  int shift = 64;                // 64 - log2(slots.size())
  size_t used = 0;
  LineNode* scanned = nullptr;  // the last line added
};

size_t SlotOf(const PlainTable& table, uint64_t key) {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> table.shift);
}

LineNode* FindPlain(const PlainTable& table, uint64_t key) {
  if (table.slots.empty()) return nullptr;
  const size_t mask = table.slots.size() - 1;
  for (size_t i = SlotOf(table, key);; i = (i + 1) & mask) {
    if (table.slots[i].key == key) return table.slots[i].line;
    if (table.slots[i].key == 0) return nullptr;
  }
}

// Puts the key's first line in, keeping the line already there for it.
void AddPlain(PlainTable& table, uint64_t key, LineNode* line) {
  if ((table.used + 1) * 4 > table.slots.size()) {
    std::vector<PlainSlot> old = std::move(table.slots);
    const size_t size = old.empty() ? 1024 : old.size() * 2;
    table.slots.assign(size, PlainSlot{});
    table.shift = 64 - std::countr_zero(size);
    table.used = 0;
    for (const PlainSlot& slot : old)
      if (slot.key != 0) AddPlain(table, slot.key, slot.line);
  }
  const size_t mask = table.slots.size() - 1;
  for (size_t i = SlotOf(table, key);; i = (i + 1) & mask) {
    if (table.slots[i].key == key) return;
    if (table.slots[i].key == 0) {
      table.slots[i] = PlainSlot{key, line};
      ++table.used;
      return;
    }
  }
}

struct TextTable {
  std::unordered_map<std::string_view, LineNode*> first;  // text -> first line with it
  LineNode* scanned = nullptr;
};

struct ReferenceTables {
  LineNode* after = nullptr;  // the search covers the lines behind this one
  PlainTable plain;
  std::vector<TextTable> byLength;
};

// Starts the tables over for a search behind `after`. Called whenever the document is
// replaced, so that no table keeps a line of a freed document.
void ResetTables(ReferenceTables& tables, LineNode* after) {
  tables.after = after;
  tables.plain = PlainTable();
  tables.byLength.clear();
}

size_t DigitsAt(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  return end - at;
}

// The number for chapter and verse digit runs of at most 8 digits each: both lengths
// (leading zeros count, "03:16" is not "3:16") and both values. 0 for anything else.
constexpr size_t kPlainDigits = 8;
uint64_t PlainKey(std::string_view chapter, std::string_view verse) {
  if (chapter.empty() || verse.empty() || chapter.size() > kPlainDigits ||
      verse.size() > kPlainDigits)
    return 0;
  uint64_t c = 0, v = 0;
  for (char d : chapter) c = c * 10 + static_cast<uint64_t>(d - '0');
  for (char d : verse) v = v * 10 + static_cast<uint64_t>(d - '0');
  return (uint64_t{chapter.size()} << 58) | (uint64_t{verse.size()} << 54) | (c << 27) | v;
}

// The key of an entry's reference, or 0 when it is no plain one.
uint64_t PlainKeyOf(std::string_view ref) {
  const size_t chapter = DigitsAt(ref, 0);
  if (chapter >= ref.size() || ref[chapter] != ':') return 0;
  if (DigitsAt(ref, chapter + 1) != ref.size() - chapter - 1) return 0;
  return PlainKey(ref.substr(0, chapter), ref.substr(chapter + 1));
}

// The plain reference that begins at `at` in `text`, or 0.
uint64_t PlainKeyAt(std::string_view text, size_t at) {
  const size_t chapter = DigitsAt(text, at);
  if (chapter == 0 || at + chapter >= text.size() || text[at + chapter] != ':') return 0;
  const size_t verse = DigitsAt(text, at + chapter + 1);
  return PlainKey(text.substr(at, chapter), text.substr(at + chapter + 1, verse));
}

// Adds a line's candidates to a table; true when the wanted one is among them.
bool AddPlainLine(PlainTable& table, LineNode* node, uint64_t wanted) {
  ++linesExamined;
  const std::string_view text = node->text;
  bool found = false;
  for (size_t blank = text.find(' '); blank != std::string_view::npos;
       blank = text.find(' ', blank + 1)) {
    const uint64_t key = PlainKeyAt(text, blank + 1);
    if (key == 0) continue;
    AddPlain(table, key, node);
    found = found || key == wanted;
  }
  return found;
}

bool AddTextLine(TextTable& table, LineNode* node, std::string_view wanted) {
  ++linesExamined;
  const std::string_view text = node->text;
  const size_t m = wanted.size();
  bool found = false;
  for (size_t blank = text.find(' '); blank != std::string_view::npos && blank + m < text.size();
       blank = text.find(' ', blank + 1)) {
    if (!WholeReferenceAt(text, blank + 1, m)) continue;
    const std::string_view candidate = text.substr(blank + 1, m);
    table.first.emplace(candidate, node);
    found = found || candidate == wanted;
  }
  return found;
}

// The first line behind tables.after that holds a blank followed by `wanted` as a whole
// reference, or none.
LineNode* FindPlainReference(ReferenceTables& tables, uint64_t key) {
  if (tables.after == nullptr) return nullptr;
  PlainTable& table = tables.plain;
  if (table.scanned == nullptr) table.scanned = tables.after;
  if (LineNode* known = FindPlain(table, key)) return known;
  while (table.scanned->next != nullptr) {
    table.scanned = table.scanned->next;
    if (AddPlainLine(table, table.scanned, key)) return table.scanned;
  }
  return nullptr;
}

LineNode* FindReference(ReferenceTables& tables, std::string_view wanted) {
  if (tables.after == nullptr || wanted.empty()) return nullptr;
  if (const uint64_t key = PlainKeyOf(wanted)) return FindPlainReference(tables, key);
  if (tables.byLength.size() <= wanted.size()) tables.byLength.resize(wanted.size() + 1);
  TextTable& table = tables.byLength[wanted.size()];
  if (table.scanned == nullptr) table.scanned = tables.after;
  const auto known = table.first.find(wanted);
  if (known != table.first.end()) return known->second;
  while (table.scanned->next != nullptr) {
    table.scanned = table.scanned->next;
    if (AddTextLine(table, table.scanned, wanted)) return table.scanned;
  }
  return nullptr;
}

// The first line of a newly loaded document that contains `wanted` anywhere (no blank
// needed in front of it) as a whole reference. Runs once per loaded book.
LineNode* FindAnywhere(LineNode* head, std::string_view wanted) {
  for (LineNode* node = head->next; node != nullptr; node = node->next) {
    ++linesExamined;
    const std::string_view text = node->text;
    for (size_t at = text.find(wanted); at != std::string_view::npos;
         at = text.find(wanted, at + 1)) {
      if (WholeReferenceAt(text, at, wanted.size())) return node;
    }
  }
  return nullptr;
}

const std::string& SelectedTermText() {
  static const std::string kNoTerm;
  return (SelectedTerm >= 1 && SelectedTerm <= kMaxTerms) ? IndexTermTable[SelectedTerm] : kNoTerm;
}

// The parts of an entry line, as views into it.
struct EntryParts {
  int book;
  std::string_view chapter, verse;
};

// A line without any colon is all book part: its chapter and verse parts are empty, so
// its VerseRef is ":" alone. A line with one colon has an empty verse part.
EntryParts SplitIndexEntry(std::string_view line) {
  const size_t firstColon = line.find(':');
  EntryParts parts{BookNumber(line.substr(0, firstColon)), {}, {}};
  if (firstColon != std::string_view::npos) {
    std::string_view rest = AfterColon(line.substr(firstColon + 1));
    const size_t secondColon = rest.find(':');
    parts.chapter = rest.substr(0, secondColon);
    if (secondColon != std::string_view::npos)
      parts.verse = AfterColon(rest.substr(secondColon + 1));
  }
  const size_t verseEnd = parts.verse.find_last_not_of(' ');
  parts.verse = parts.verse.substr(0, verseEnd == std::string_view::npos ? 0 : verseEnd + 1);
  return parts;
}

bool AllDigits(std::string_view text) {
  return DigitsAt(text, 0) == text.size();
}

}  // namespace

IndexEntry ParseIndexEntry(std::string_view line) {
  const EntryParts parts = SplitIndexEntry(line);
  IndexEntry entry{parts.book, ""};
  entry.verseRef.reserve(parts.chapter.size() + 1 + parts.verse.size());
  entry.verseRef.append(parts.chapter).append(1, ':').append(parts.verse);
  return entry;
}

long long LinesExaminedByIndexSearch() {
  return linesExamined;
}

void IndexSearch() {
  linesExamined = 0;
  ClearWindow();
  DrawBox(28, 11, 46, 13);
  MoveCursor(30, 12);
  WriteText("Searching Index");

  TextFile f;
  OpenRead(f, "sorvel.idx");
  const std::string key = "index=" + TrimRight(SelectedTermText());
  bool inBlock = false;
  while (!inBlock && !AtEnd(f)) inBlock = ReadLine(f, 255).starts_with(key);

  // Same-book entries are looked for after the page's top line at first, and after the
  // head of a book loaded on the way afterwards, so that such an entry is looked for from
  // the new book's first line and never in a node of the freed document.
  ReferenceTables tables;
  ResetTables(tables, PageTop);
  while (inBlock && !AtEnd(f)) {
    const std::string line = ReadLine(f, 255);
    if (line.find_first_not_of(' ') == std::string::npos) break;
    const EntryParts entry = SplitIndexEntry(line);
    LineNode* hit = nullptr;
    if (entry.book == CurrentBook) {
      // Digits, a colon and digits, nearly every entry, are looked up without building
      // the reference's text.
      const uint64_t plain = AllDigits(entry.chapter) && AllDigits(entry.verse)
                                 ? PlainKey(entry.chapter, entry.verse)
                                 : 0;
      hit = plain != 0 ? FindPlainReference(tables, plain)
                       : FindReference(tables, ParseIndexEntry(line).verseRef);
    } else if (entry.book > CurrentBook) {
      ResetTables(tables, nullptr);
      // A number with no book file (past 66, or an empty entry of the book list) takes
      // the loader's missing-file path, which shows the users' guide instead.
      OpenBook(entry.book);
      ResetTables(tables, ListHead);
      // Should no later entry hit, the reader still lands on a line of the new book.
      PageTop = PageStart = ListHead->next;
      hit = FindAnywhere(ListHead, ParseIndexEntry(line).verseRef);
    }
    if (hit != nullptr) {
      PageTop = PageStart = hit;
      break;
    }
  }

  WriteText("Closing index file...");
  NewLine();
  Close(f);
}
