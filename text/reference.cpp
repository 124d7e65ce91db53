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
#include <utility>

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
// number first, no blanks or dots. Each names one book. A beginning of a book's name
// that fits that book only needs no entry here, except where a search's "in" must know
// it as an abbreviation (1 Cor, 1 Chron), which takes whole names only.
struct Alias {
  std::string_view key;
  int book;
};

constexpr Alias kAliases[] = {
    {"gn", 1},      {"ge", 1},         {"ex", 2},        {"exod", 2},    {"lv", 3},
    {"nb", 4},      {"nm", 4},         {"dt", 5},        {"deut", 5},    {"josh", 6},
    {"judg", 7},    {"jdgs", 7},       {"rth", 8},       {"1sam", 9},    {"1sm", 9},
    {"2sam", 10},   {"2sm", 10},       {"1kgs", 11},     {"2kgs", 12},   {"1chr", 13},
    {"2chr", 14},   {"esth", 17},      {"jb", 18},       {"ps", 19},     {"psalm", 19},
    {"pss", 19},    {"psm", 19},       {"pslm", 19},     {"prov", 20},   {"prv", 20},
    {"eccl", 21},   {"qoh", 21},       {"qoheleth", 21}, {"song", 22},   {"songofsongs", 22},
    {"sos", 22},    {"canticles", 22}, {"cant", 22},     {"isa", 23},    {"jer", 24},
    {"jr", 24},     {"ezek", 26},      {"dn", 27},       {"hos", 28},    {"jl", 29},
    {"obad", 31},   {"jnh", 32},       {"mc", 33},       {"na", 34},     {"hb", 35},
    {"zeph", 36},   {"zp", 36},        {"hg", 37},       {"zech", 38},   {"zc", 38},
    {"ml", 39},     {"mt", 40},        {"matt", 40},     {"mk", 41},     {"mr", 41},
    {"lk", 42},     {"jn", 43},        {"rm", 45},       {"phil", 50},   {"1thess", 52},
    {"1thes", 52},  {"2thess", 53},    {"2thes", 53},    {"1tim", 54},   {"2tim", 55},
    {"philem", 57}, {"phlm", 57},      {"jas", 59},      {"jm", 59},     {"1pet", 60},
    {"2pet", 61},   {"1jn", 62},       {"2jn", 63},      {"3jn", 64},    {"revelations", 66},
    {"rv", 66},     {"1cor", 46},      {"2cor", 47},     {"1chron", 13}, {"2chron", 14},
    {"eccles", 21},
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

int LookUpKey(const std::string& key, BookNaming naming) {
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
  if (naming == BookNaming::kWholeNames || key.size() < 2) return 0;
  int found = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!StartsWith(keys[i].name, key)) continue;
    if (found != 0) return 0;
    found = static_cast<int>(i) + 1;
  }
  return found;
}

}  // namespace

bool IsOneChapterBook(int book) {
  return book == 31 || book == 57 || book == 63 || book == 64 || book == 65;
}

std::string_view ReferenceBookCode(int book) {
  if (book < 1 || book > static_cast<int>(kRefBooks.size())) return {};
  return kRefBooks[static_cast<std::size_t>(book) - 1].code;
}

int ParseBookName(std::string_view name, BookNaming naming) {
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
  return LookUpKey(key, naming);
}

// ---- The grammar of references and lists of them ----
//
// A list is parts joined by "," or ";". A part is a point, or two points joined by a
// range mark ("-", an en or em dash, or the word "to"), or a point and a range mark with
// nothing after it (an open end). A point is a book part, a chapter and a verse, each
// optional but not all absent: "John", "John 3", "John 3:16", "3:16", "16". What a point
// leaves out comes from what stands before it, as concordances and footnotes write
// lists: the book from the part before, and the chapter too when only a verse follows
// a part that named a verse ("John 3:16, 18" is John 3:18; "Ps 23, 24" is Psalm 24).
// The end of a range reads the same way from its start ("John 3:16-18", "Gen 1:1-2:3",
// "Col 4:18-1Th 1:1", "Gen 1 - Exo 2").

namespace {

// How much of a book a point names.
enum class Level { kBook, kChapter, kVerse };

// A point as written: the book, the number before the colon and the one after it (0
// where absent).
struct Written {
  int book = 0;
  int first = 0;
  int second = 0;
  bool Empty() const { return book == 0 && first == 0; }
};

struct Point {
  VersePlace place;
  Level level = Level::kBook;
};

// Dashes of a word processor, in UTF-8, as a hyphen: a guide file written in a UTF-8
// editor holds them so.
std::string WithHyphens(std::string_view given) {
  // (Copied across rather than replaced in place: GCC 12 warns falsely about overlap in
  // std::string::replace.)
  std::string text;
  text.reserve(given.size());
  for (std::size_t at = 0; at < given.size(); ++at) {
    const std::string_view rest = given.substr(at, 3);
    if (rest == "\xE2\x80\x93" || rest == "\xE2\x80\x94") {
      text += '-';
      at += 2;
    } else {
      text += given[at];
    }
  }
  return text;
}

// The last place that a span's end stands for: a 0 there is after every number (and in
// the span's first place before every number, as places compare).
VersePlace LastOf(const VersePlace& p) {
  constexpr int kAfterAll = 1 << 30;
  return {p.book, p.chapter == 0 ? kAfterAll : p.chapter, p.verse == 0 ? kAfterAll : p.verse};
}

class ListReader {
 public:
  ListReader(std::string_view text, BookNaming naming) : text_(text), naming_(naming) {}

  bool Read(std::vector<ReferenceSpan>& spans) {
    std::vector<ReferenceSpan> read;
    Point context;  // the end of the part before: its book, chapter and level
    do {
      ReferenceSpan span{};
      if (!ReadPart(context, span, context)) return false;
      read.push_back(span);
      SkipBlanks();
    } while (TakeSeparator());
    if (pos_ != text_.size()) return false;
    spans = std::move(read);
    return true;
  }

 private:
  // One part: its span, and the point the next part reads on from.
  bool ReadPart(const Point& context, ReferenceSpan& span, Point& next) {
    Written w;
    if (!ReadPoint(w) || w.Empty()) return false;
    Point start;
    if (!Resolve(w, context, start)) return false;
    span.first = start.place;
    span.last = start.place;
    next = start;
    SkipBlanks();
    if (!TakeRangeMark()) return true;
    Written e;
    if (!ReadPoint(e)) return false;
    Point end;
    if (e.Empty()) {
      // An open end: to the end of the chapter of a verse, of the book of a chapter, of
      // the Bible after a book.
      end = start;
      if (start.level == Level::kVerse)
        end.place.verse = 0;
      else if (start.level == Level::kChapter)
        end.place.chapter = 0;
      else
        end.place = {66, 0, 0};
    } else if (!Resolve(e, start, end)) {
      return false;
    } else {
      next = end;
    }
    span.last = end.place;
    return !RunsBack(span);
  }

  // The place a written point names, reading what it leaves out from `context`.
  static bool Resolve(const Written& w, const Point& context, Point& p) {
    const int book = w.book != 0 ? w.book : context.place.book;
    if (book == 0) return false;
    p.place = {book, 0, 0};
    p.level = Level::kBook;
    if (w.second != 0) {
      p.place.chapter = w.first;
      p.place.verse = w.second;
      p.level = Level::kVerse;
    } else if (w.first != 0) {
      if (w.book == 0 && context.level == Level::kVerse) {
        p.place.chapter = context.place.chapter;
        p.place.verse = w.first;
        p.level = Level::kVerse;
      } else if (IsOneChapterBook(book)) {
        p.place.chapter = 1;
        p.place.verse = w.first;
        p.level = Level::kVerse;
      } else {
        p.place.chapter = w.first;
        p.level = Level::kChapter;
      }
    }
    return true;
  }

  // True when the end comes before the start ("John 3:16-15", "Mt-Gen"); an end that
  // leaves out a number stands for the last of its kind.
  static bool RunsBack(const ReferenceSpan& span) { return LastOf(span.last) < span.first; }

  // A point: a book part, then the chapter and the verse, any of them absent.
  bool ReadPoint(Written& w) {
    SkipBlanks();
    const std::size_t bookEnd = BookPartEnd();
    if (bookEnd != pos_) {
      w.book = ParseBookName(text_.substr(pos_, bookEnd - pos_), naming_);
      if (w.book == 0) return false;
      pos_ = bookEnd;
      SkipBlanks();
    }
    if (pos_ == text_.size() || !IsDigit(text_[pos_])) return true;
    w.first = ReadNumber();
    if (w.first == 0) return false;
    const std::size_t afterFirst = pos_;
    SkipBlanks();
    if (pos_ < text_.size() && (text_[pos_] == ':' || text_[pos_] == '.')) {
      ++pos_;
      SkipBlanks();
      w.second = ReadNumber();
      if (w.second == 0) return false;
    } else {
      pos_ = afterFirst;
    }
    return true;
  }

  // Where the book part that starts at pos_ ends; pos_ when none starts there. A book
  // part begins with a letter, or with a number of the book ("1 Cor", "2Ki") that
  // letters follow; it runs to the first digit after its first letter, or to a sign of
  // the grammar, or to the word "to".
  std::size_t BookPartEnd() const {
    std::size_t at = pos_;
    if (at < text_.size() && IsDigit(text_[at])) {
      while (at < text_.size() && IsDigit(text_[at])) ++at;
      while (at < text_.size() && (IsBlank(text_[at]) || text_[at] == '.')) ++at;
      if (at == text_.size() || !IsLetter(text_[at]) || IsWordTo(at)) return pos_;
    } else if (at == text_.size() || !IsLetter(text_[at]) || IsWordTo(at)) {
      return pos_;
    }
    std::size_t end = at;
    while (at < text_.size()) {
      const char c = text_[at];
      if (IsDigit(c) || c == ',' || c == ';' || c == ':' || c == '-') break;
      if (IsLetter(c)) {
        if (IsWordTo(at)) break;
        while (at < text_.size() && IsLetter(text_[at])) ++at;
        end = at;
      } else {
        ++at;
        if (c == '.') end = at;
      }
    }
    return end;
  }

  // True when the letters at `at` are the word "to" standing alone.
  bool IsWordTo(std::size_t at) const {
    if (at + 2 > text_.size() || Lower(text_[at]) != 't' || Lower(text_[at + 1]) != 'o')
      return false;
    return at + 2 == text_.size() || !IsLetter(text_[at + 2]);
  }

  bool TakeRangeMark() {
    if (pos_ < text_.size() && text_[pos_] == '-') {
      ++pos_;
      return true;
    }
    if (pos_ < text_.size() && IsLetter(text_[pos_]) && IsWordTo(pos_)) {
      pos_ += 2;
      return true;
    }
    return false;
  }

  bool TakeSeparator() {
    if (pos_ < text_.size() && (text_[pos_] == ',' || text_[pos_] == ';')) {
      ++pos_;
      return true;
    }
    return false;
  }

  // A number of one to three digits, at least 1; 0 when there is none.
  int ReadNumber() {
    int value = 0;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      if (pos_ - start == 3) return 0;
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    return value;
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  std::string_view text_;
  BookNaming naming_;
  std::size_t pos_ = 0;
};

}  // namespace

bool ParseReferenceList(std::string_view given, std::vector<ReferenceSpan>& spans,
                        BookNaming naming) {
  const std::string text = WithHyphens(given);
  return ListReader(text, naming).Read(spans);
}

bool ParseReference(std::string_view given, BibleRef& ref) {
  std::vector<ReferenceSpan> spans;
  if (!ParseReferenceList(given, spans) || spans.size() != 1) return false;
  const VersePlace& a = spans[0].first;
  const VersePlace& b = spans[0].last;
  // One verse, a chapter or a book alone, or verses of one chapter.
  if (a.book != b.book || a.chapter != b.chapter) return false;
  if (a.verse != b.verse && (a.verse == 0 || b.verse == 0)) return false;
  ref = {a.book, a.chapter, a.verse, b.verse > a.verse ? b.verse : 0};
  return true;
}

bool SpanHolds(const ReferenceSpan& span, const VersePlace& place) {
  return place >= span.first && place <= LastOf(span.last);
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

std::string DisplaySpan(const ReferenceSpan& span) {
  const VersePlace& a = span.first;
  const VersePlace& b = span.last;
  std::string text = DisplayReference({a.book, a.chapter, a.verse, 0});
  if (b == a) return text;
  text += '-';
  // The end says what the start does not give it: another book by its name, another
  // chapter by its number (with the verse), a verse of the same chapter alone; an end
  // at the end of the start's chapter, or of its book after a chapter, is the open end.
  const bool openEnd = b.chapter == 0 ? a.chapter != 0 && a.verse == 0
                                      : b.chapter == a.chapter && b.verse == 0 && a.verse != 0;
  if (openEnd) return text;
  if (b.book != a.book || b.chapter == 0)
    return text + DisplayReference({b.book, b.chapter, b.verse, 0});
  if (b.chapter == a.chapter && a.verse != 0) return text + std::to_string(b.verse);
  text += std::to_string(b.chapter);
  if (b.verse != 0) text += ':' + std::to_string(b.verse);
  return text;
}
