// Reading book files: the whole file through the file services in one piece, split into
// lines by the text-file rules, and the index of its verses built on the way.
#include "text/book_text.h"

#include <algorithm>
#include <cstring>

#include "console/helpers.h"
#include "shell/globals.h"

namespace {

// No book comes near this (the whole Bible is 4.4 MB); a file beyond what a document
// may hold is no book, and must not be read into memory whole.
constexpr size_t kBookSizeLimit = kDocumentMemoryLimit;

int ReadNumber(std::string_view text, size_t& i) {
  int n = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000)
    n = n * 10 + (text[i++] - '0');
  return n;
}

// A verse line's place and where its text begins: the code (whatever it is) up to a
// blank, then chapter, a colon and verse, each read as far as it goes.
BookVerse ReadVerseHead(std::string_view line, size_t lineStart, int book) {
  BookVerse verse;
  verse.place.book = book;
  size_t i = 1;
  while (i < line.size() && line[i] != ' ') ++i;
  if (i < line.size()) ++i;
  verse.place.chapter = ReadNumber(line, i);
  if (i < line.size() && line[i] == ':') {
    ++i;
    verse.place.verse = ReadNumber(line, i);
  }
  verse.textStart = static_cast<uint32_t>(lineStart + i);
  return verse;
}

// The position of the next `c` at or after `from`, or the end of the text.
size_t Next(std::string_view raw, char c, size_t from) {
  if (from >= raw.size()) return raw.size();
  const void* hit = memchr(raw.data() + from, c, raw.size() - from);
  return hit == nullptr ? raw.size()
                        : static_cast<size_t>(static_cast<const char*>(hit) - raw.data());
}

void AddLine(BookText& book, size_t start, size_t kept) {
  book.starts.push_back(static_cast<uint32_t>(start));
  if (kept > 0 && book.text[start] == kVerseMarker) {
    BookVerse verse =
        ReadVerseHead(std::string_view(book.text).substr(start, kept), start, book.book);
    verse.line = static_cast<uint32_t>(book.starts.size() - 1);
    book.verses.push_back(verse);
  }
}

// The lines of a text already in the form the reader gives (every line of at most 255
// characters and ended by CR LF, as the data set's book files are), found in place.
// False, with the lines found so far to be dropped, for a text of any other form.
bool IndexInPlace(BookText& book) {
  const std::string_view text = book.text;
  for (size_t i = 0; i < text.size();) {
    const size_t cr = Next(text, '\r', i);
    if (cr + 1 >= text.size() || text[cr + 1] != '\n' || cr - i > kBookLineLimit ||
        Next(text.substr(0, cr), '\n', i) != cr)
      return false;
    AddLine(book, i, cr - i);
    i = cr + 2;
  }
  return true;
}

// Splits the file's bytes (cut at a Ctrl-Z already) into the book's lines by the rules,
// copying them into the text. The next CR and the next LF are each looked for once per
// stretch of text, so a file of LF line ends costs no more than one of CR LF.
void SplitLines(std::string_view raw, BookText& book) {
  book.text.reserve(raw.size() + 2);
  size_t nextCr = Next(raw, '\r', 0);
  size_t nextLf = Next(raw, '\n', 0);
  for (size_t i = 0; i < raw.size();) {
    if (nextCr < i) nextCr = Next(raw, '\r', i);
    if (nextLf < i) nextLf = Next(raw, '\n', i);
    const size_t end = std::min(nextCr, nextLf);
    const size_t kept = std::min<size_t>(end - i, kBookLineLimit);
    const size_t start = book.text.size();
    book.text.append(raw.data() + i, kept);
    book.text += "\r\n";
    AddLine(book, start, kept);
    // A CR ends the line and an LF right after it belongs to that line end.
    i = end;
    if (i < raw.size() && raw[i++] == '\r' && i < raw.size() && raw[i] == '\n') ++i;
  }
}

// The book's lines and verses from the file's bytes, read into its text. The text's
// room is kept from book to book, so a search reading one book after another does not
// ask the system for new memory each time.
void IndexBook(int number, BookText& book) {
  book.book = number;
  book.starts.clear();
  book.verses.clear();
  if (!IndexInPlace(book)) {
    book.starts.clear();
    book.verses.clear();
    const std::string raw = std::move(book.text);
    book.text.clear();
    SplitLines(raw, book);
  }
  book.starts.push_back(static_cast<uint32_t>(book.text.size()));
}

// Reads the rest of an open book file into the book's text; false when it is beyond any
// book's size.
bool ReadWhole(TextFile& file, BookText& book) {
  book.text.clear();
  return ReadRest(file, book.text, kBookSizeLimit);
}

}  // namespace

size_t BookText::VerseAt(size_t offset) const {
  const auto after =
      std::upper_bound(verses.begin(), verses.end(), offset,
                       [this](size_t at, const BookVerse& v) { return at < starts[v.line]; });
  if (after == verses.begin()) return kNoVerse;
  return static_cast<size_t>(after - verses.begin()) - 1;
}

bool ReadBookText(std::string_view name, int number, BookText& book) {
  if (name.empty() || !FileExists(name)) return false;
  TextFile file;
  OpenRead(file, name);
  if (!ReadWhole(file, book))
    IoErrorStop(ioerr::kOutOfMemory, name, "the book file is too large for a book");
  Close(file);
  IndexBook(number, book);
  return true;
}

bool TryReadBookText(std::string_view name, int number, BookText& book, int* error) {
  int ignored = 0;
  int& code = error != nullptr ? *error : ignored;
  code = ioerr::kFileNotFound;
  if (name.empty()) return false;
  TextFile file;
  if ((code = TryOpenRead(file, name)) != 0) return false;
  const bool whole = ReadWhole(file, book);
  TryClose(file);
  code = whole ? 0 : ioerr::kOutOfMemory;
  if (!whole) return false;
  IndexBook(number, book);
  return true;
}

std::vector<uint32_t> VersesOf(const BookText& book, const ReferenceSpan& span) {
  std::vector<uint32_t> found;
  for (size_t v = 0; v < book.verses.size(); ++v) {
    if (SpanHolds(span, book.verses[v].place)) found.push_back(static_cast<uint32_t>(v));
  }
  return found;
}

size_t CutEnd(const BookText& book, const ReferenceSpan& span) {
  const VersePlace& end = span.last;
  if (end.book != book.book || end.chapter == 0) return BookText::kNoVerse;
  size_t last = BookText::kNoVerse;
  for (size_t v = 0; v < book.verses.size(); ++v) {
    const VersePlace& p = book.verses[v].place;
    if (p.chapter == end.chapter && (end.verse == 0 || p.verse == end.verse))
      return BookText::kNoVerse;
    if (SpanHolds(span, p)) last = v;
  }
  return last;
}

void AppendVerseText(const BookText& book, size_t verse, std::string& out) {
  const size_t first = book.VerseLine(verse);
  const size_t end = book.VerseEndLine(verse);
  bool any = false;
  for (size_t l = first; l < end; ++l) {
    const std::string_view line = book.VerseLineText(verse, l);
    const size_t from = line.find_first_not_of(' ');
    if (from == std::string_view::npos) continue;
    const size_t to = line.find_last_not_of(' ');
    if (any) out += ' ';
    out.append(line.substr(from, to - from + 1));
    any = true;
  }
}

bool ReadBookLine(TextFile& file, std::string& line) {
  if (AtEnd(file)) return false;
  line = ReadLine(file, kBookLineLimit);
  return true;
}

namespace {

// Reads up to four digits at `pos` as a number (0 when there are none).
int Digits(std::string_view text, size_t& pos) {
  int value = 0;
  const size_t start = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 4)
    value = value * 10 + (text[pos++] - '0');
  return value;
}

}  // namespace

bool VerseLineReference(std::string_view text, BibleRef& ref) {
  if (text.size() < 7 || text[3] != ' ') return false;
  int book = 0;
  for (int k = 1; k <= kBookCount && book == 0; ++k)
    if (!BookAt(k).code.empty() && text.substr(0, 3) == BookAt(k).code) book = k;
  if (book == 0) return false;
  size_t pos = 4;
  const int chapter = Digits(text, pos);
  if (chapter == 0 || pos >= text.size() || text[pos] != ':') return false;
  ++pos;
  const int verse = Digits(text, pos);
  if (verse == 0 || (pos < text.size() && text[pos] != ' ')) return false;
  ref = BibleRef{book, chapter, verse, 0};
  return true;
}

const BookText* BookShelf::Book(int number) {
  return File(BookFileName(translation, number), number);
}

const BookText* BookShelf::File(const std::string& name, int number) {
  if (name.empty()) return nullptr;
  auto found = books.find(name);
  if (found != books.end()) {
    // Read first for a line that named it by its file alone, and now asked for as the
    // book it is: its verses are that book's.
    BookText& book = found->second;
    if (book.book == 0 && number != 0) {
      book.book = number;
      for (BookVerse& v : book.verses) v.place.book = number;
    }
    return &book;
  }
  BookText book;
  if (!ReadBookText(name, number, book)) return nullptr;
  return &books.emplace(name, std::move(book)).first->second;
}
