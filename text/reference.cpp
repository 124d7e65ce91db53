// The reference reader. A reference is a book part, then optionally a chapter, a verse and
// a last verse. The book part may be the book list's code (JOH), the three-character code
// most Bible software uses (JHN), the full name (John, Song of Solomon), one of the usual
// abbreviations (Jn, 1 Cor, Ps), or any beginning of a name that fits one book only
// (Genes, Philem); the numbered books take 1, 2, 3, I, II, III, 1st, first and the like.
// Case, blanks between the book and the chapter, and a dot after an abbreviation do not
// matter. The table below is the fixed book order of the data set, so the reader needs
// nothing loaded.
#include "text/reference.h"

#include <array>
#include <cstddef>

namespace {

struct RefBook {
  std::string_view code;  // the book list's code
  std::string_view usfm;  // the code of most Bible software
  std::string_view name;  // the book list's name
};

constexpr std::array<RefBook, 66> kRefBooks = {{
    {"GEN", "GEN", "Genesis"},
    {"EXO", "EXO", "Exodus"},
    {"LEV", "LEV", "Leviticus"},
    {"NUM", "NUM", "Numbers"},
    {"DEU", "DEU", "Deuteronomy"},
    {"JOS", "JOS", "Joshua"},
    {"JDG", "JDG", "Judges"},
    {"RUT", "RUT", "Ruth"},
    {"1SA", "1SA", "1 Samuel"},
    {"2SA", "2SA", "2 Samuel"},
    {"1KI", "1KI", "1 Kings"},
    {"2KI", "2KI", "2 Kings"},
    {"1CH", "1CH", "1 Chronicles"},
    {"2CH", "2CH", "2 Chronicles"},
    {"EZR", "EZR", "Ezra"},
    {"NEH", "NEH", "Nehemiah"},
    {"EST", "EST", "Esther"},
    {"JOB", "JOB", "Job"},
    {"PSA", "PSA", "Psalms"},
    {"PRO", "PRO", "Proverbs"},
    {"ECC", "ECC", "Ecclesiastes"},
    {"SON", "SNG", "Song of Solomon"},
    {"ISA", "ISA", "Isaiah"},
    {"JER", "JER", "Jeremiah"},
    {"LAM", "LAM", "Lamentations"},
    {"EZE", "EZK", "Ezekiel"},
    {"DAN", "DAN", "Daniel"},
    {"HOS", "HOS", "Hosea"},
    {"JOE", "JOL", "Joel"},
    {"AMO", "AMO", "Amos"},
    {"OBA", "OBA", "Obadiah"},
    {"JON", "JON", "Jonah"},
    {"MIC", "MIC", "Micah"},
    {"NAH", "NAM", "Nahum"},
    {"HAB", "HAB", "Habakkuk"},
    {"ZEP", "ZEP", "Zephaniah"},
    {"HAG", "HAG", "Haggai"},
    {"ZEC", "ZEC", "Zechariah"},
    {"MAL", "MAL", "Malachi"},
    {"MAT", "MAT", "Matthew"},
    {"MAR", "MRK", "Mark"},
    {"LUK", "LUK", "Luke"},
    {"JOH", "JHN", "John"},
    {"ACT", "ACT", "Acts"},
    {"ROM", "ROM", "Romans"},
    {"1CO", "1CO", "1 Corinthians"},
    {"2CO", "2CO", "2 Corinthians"},
    {"GAL", "GAL", "Galatians"},
    {"EPH", "EPH", "Ephesians"},
    {"PHI", "PHP", "Philippians"},
    {"COL", "COL", "Colossians"},
    {"1TH", "1TH", "1 Thessalonians"},
    {"2TH", "2TH", "2 Thessalonians"},
    {"1TI", "1TI", "1 Timothy"},
    {"2TI", "2TI", "2 Timothy"},
    {"TIT", "TIT", "Titus"},
    {"PHM", "PHM", "Philemon"},
    {"HEB", "HEB", "Hebrews"},
    {"JAM", "JAS", "James"},
    {"1PE", "1PE", "1 Peter"},
    {"2PE", "2PE", "2 Peter"},
    {"1JO", "1JN", "1 John"},
    {"2JO", "2JN", "2 John"},
    {"3JO", "3JN", "3 John"},
    {"JUD", "JUD", "Jude"},
    {"REV", "REV", "Revelation"},
}};

// Abbreviations and other names in common use, written as keys: lower case, the book's
// number first, no blanks or dots. Each names one book; a beginning of a book's name
// that fits that book only needs no entry here.
struct Alias {
  std::string_view key;
  int book;
};

constexpr Alias kAliases[] = {
    {"gn", 1},      {"ge", 1},         {"ex", 2},        {"exod", 2},  {"lv", 3},
    {"nb", 4},      {"nm", 4},         {"dt", 5},        {"deut", 5},  {"josh", 6},
    {"judg", 7},    {"jdgs", 7},       {"rth", 8},       {"1sam", 9},  {"1sm", 9},
    {"2sam", 10},   {"2sm", 10},       {"1kgs", 11},     {"2kgs", 12}, {"1chr", 13},
    {"2chr", 14},   {"esth", 17},      {"jb", 18},       {"ps", 19},   {"psalm", 19},
    {"pss", 19},    {"psm", 19},       {"pslm", 19},     {"prov", 20}, {"prv", 20},
    {"eccl", 21},   {"qoh", 21},       {"qoheleth", 21}, {"song", 22}, {"songofsongs", 22},
    {"sos", 22},    {"canticles", 22}, {"cant", 22},     {"isa", 23},  {"jer", 24},
    {"jr", 24},     {"ezek", 26},      {"dn", 27},       {"hos", 28},  {"jl", 29},
    {"obad", 31},   {"jnh", 32},       {"mc", 33},       {"na", 34},   {"hb", 35},
    {"zeph", 36},   {"zp", 36},        {"hg", 37},       {"zech", 38}, {"zc", 38},
    {"ml", 39},     {"mt", 40},        {"matt", 40},     {"mk", 41},   {"mr", 41},
    {"lk", 42},     {"jn", 43},        {"rm", 45},       {"phil", 50}, {"1thess", 52},
    {"1thes", 52},  {"2thess", 53},    {"2thes", 53},    {"1tim", 54}, {"2tim", 55},
    {"philem", 57}, {"phlm", 57},      {"jas", 59},      {"jm", 59},   {"1pet", 60},
    {"2pet", 61},   {"1jn", 62},       {"2jn", 63},      {"3jn", 64},  {"revelations", 66},
    {"rv", 66},
};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsLetter(char c) {
  c = Lower(c);
  return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A name as a key: lower case, without blanks and dots.
std::string Key(std::string_view name) {
  std::string key;
  for (char c : name)
    if (!IsBlank(c) && c != '.') key += Lower(c);
  return key;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The book's number at the start of a book part ("1", "II", "first", "3rd") as a digit,
// with `rest` set to what follows it; 0 when the part does not start with one. A Roman
// numeral or a word must be followed by a blank or a dot, so that "Isaiah" keeps its I.
char LeadingNumber(std::string_view lower, std::string_view& rest) {
  struct Numeral {
    std::string_view text;
    char digit;
    bool needsBreak;
  };
  static constexpr std::array<Numeral, 12> kNumerals = {{
      {"1st", '1', false},
      {"2nd", '2', false},
      {"3rd", '3', false},
      {"1", '1', false},
      {"2", '2', false},
      {"3", '3', false},
      {"iii", '3', true},
      {"ii", '2', true},
      {"i", '1', true},
      {"first", '1', true},
      {"second", '2', true},
      {"third", '3', true},
  }};
  for (const Numeral& n : kNumerals) {
    if (!StartsWith(lower, n.text)) continue;
    std::string_view after = lower.substr(n.text.size());
    if (after.empty()) continue;
    if (n.needsBreak ? !(IsBlank(after[0]) || after[0] == '.') : IsDigit(after[0])) continue;
    rest = after;
    return n.digit;
  }
  return 0;
}

// The books' codes and names as keys, made once: the command line reads a reference for
// every argument it is given, and more than once where it groups them.
struct BookKeys {
  std::string code, usfm, name;
};
const std::array<BookKeys, 66>& Keys() {
  static const std::array<BookKeys, 66> keys = [] {
    std::array<BookKeys, 66> k;
    for (std::size_t i = 0; i < kRefBooks.size(); ++i)
      k[i] = {Key(kRefBooks[i].code), Key(kRefBooks[i].usfm), Key(kRefBooks[i].name)};
    return k;
  }();
  return keys;
}

int LookUpKey(const std::string& key) {
  // An exact code, name or abbreviation first: "jud" is Jude although Judges begins so.
  const std::array<BookKeys, 66>& keys = Keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const BookKeys& b = keys[i];
    if (key == b.code || key == b.usfm || key == b.name) return static_cast<int>(i) + 1;
  }
  for (const Alias& a : kAliases)
    if (key == a.key) return a.book;
  // Then a beginning of a book's name that fits one book only. One letter is never
  // enough ("j" could be any of nine books), and the abbreviations are not stretched:
  // "phl" is no beginning of Philippians, and must not become Philemon by way of "phlm".
  if (key.size() < 2) return 0;
  int found = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!StartsWith(keys[i].name, key)) continue;
    if (found != 0) return 0;
    found = static_cast<int>(i) + 1;
  }
  return found;
}

// Reads a number of one to three digits, at least 1, at `pos`; 0 when there is none.
int ReadNumber(std::string_view text, std::size_t& pos) {
  int value = 0;
  std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) {
    if (pos - start == 3) return 0;
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return value;
}

void SkipBlanks(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
}

// Reads "chapter", "chapter:verse" or "chapter:verse-last" (a dot may stand for the
// colon, and blanks may stand around the signs); in a book of one chapter a single
// number, or two with "-", are verses. False for anything else, a range across chapters
// and a range that runs backwards among them.
bool ParseNumbers(std::string_view text, int book, BibleRef& ref) {
  std::size_t pos = 0;
  int first = ReadNumber(text, pos);
  if (first == 0) return false;
  SkipBlanks(text, pos);
  int chapter = first;
  int verse = 0;
  if (pos < text.size() && (text[pos] == ':' || text[pos] == '.')) {
    ++pos;
    SkipBlanks(text, pos);
    verse = ReadNumber(text, pos);
    if (verse == 0) return false;
    SkipBlanks(text, pos);
  } else if (IsOneChapterBook(book)) {
    chapter = 1;
    verse = first;
  }
  int last = 0;
  if (pos < text.size() && text[pos] == '-') {
    if (verse == 0) return false;  // "Ps 23-24": a run of chapters is not one reference
    ++pos;
    SkipBlanks(text, pos);
    last = ReadNumber(text, pos);
    if (last == 0 || last < verse) return false;
    SkipBlanks(text, pos);
  }
  if (pos != text.size()) return false;
  ref.chapter = chapter;
  ref.verse = verse;
  // A range that ends where it starts is that one verse.
  ref.lastVerse = last == verse ? 0 : last;
  return true;
}

}  // namespace

bool IsOneChapterBook(int book) {
  return book == 31 || book == 57 || book == 63 || book == 64 || book == 65;
}

std::string_view ReferenceBookCode(int book) {
  if (book < 1 || book > static_cast<int>(kRefBooks.size())) return {};
  return kRefBooks[static_cast<std::size_t>(book) - 1].code;
}

int ParseBookName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += Lower(c);
  std::size_t a = 0;
  std::size_t b = lower.size();
  while (a < b && IsBlank(lower[a])) ++a;
  while (b > a && IsBlank(lower[b - 1])) --b;
  std::string_view part = std::string_view(lower).substr(a, b - a);
  std::string key;
  std::string_view rest = part;
  if (char digit = LeadingNumber(part, rest)) key += digit;
  bool letter = false;
  for (char c : rest) {
    if (IsLetter(c))
      letter = true;
    else if (!IsBlank(c) && c != '.')
      return 0;
  }
  if (!letter) return 0;
  key += Key(rest);
  return LookUpKey(key);
}

bool ParseReference(std::string_view given, BibleRef& ref) {
  // A range copied from a web page or a word processor comes with an en dash (U+2013,
  // in UTF-8) where people type a hyphen.
  // (Copied across rather than replaced in place: GCC 12 warns falsely about overlap in
  // std::string::replace.)
  std::string dashed;
  dashed.reserve(given.size());
  for (std::size_t at = 0; at < given.size(); ++at) {
    if (given.substr(at, 3) == "\xE2\x80\x93") {
      dashed += '-';
      at += 2;
    } else {
      dashed += given[at];
    }
  }
  std::string_view text = dashed;
  std::size_t a = 0;
  std::size_t b = text.size();
  while (a < b && IsBlank(text[a])) ++a;
  while (b > a && IsBlank(text[b - 1])) --b;
  text = text.substr(a, b - a);
  // The book part runs to the first digit after its first letter; a leading digit is the
  // book's number ("1 Cor", "2Ki").
  std::size_t pos = 0;
  bool letter = false;
  while (pos < text.size() && !(letter && IsDigit(text[pos]))) {
    if (IsLetter(text[pos])) letter = true;
    ++pos;
  }
  int book = ParseBookName(text.substr(0, pos));
  if (book == 0) return false;
  BibleRef result{book, 0, 0, 0};
  if (pos < text.size() && !ParseNumbers(text.substr(pos), book, result)) return false;
  ref = result;
  return true;
}

std::string_view ReferenceBookName(int book) {
  if (book < 1 || book > static_cast<int>(kRefBooks.size())) return {};
  return kRefBooks[static_cast<std::size_t>(book) - 1].name;
}

namespace {

std::string WithNumbers(std::string text, const BibleRef& ref) {
  if (ref.chapter == 0) return text;
  text += ' ' + std::to_string(ref.chapter);
  if (ref.verse == 0) return text;
  text += ':' + std::to_string(ref.verse);
  if (ref.lastVerse > ref.verse) text += '-' + std::to_string(ref.lastVerse);
  return text;
}

}  // namespace

std::string CanonicalReference(const BibleRef& ref) {
  return WithNumbers(std::string(ReferenceBookCode(ref.book)), ref);
}

std::string DisplayReference(const BibleRef& ref) {
  return WithNumbers(std::string(ReferenceBookName(ref.book)), ref);
}
