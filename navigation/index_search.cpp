// The topical index search: finds the selected term's block in "sorvel.idx" and moves
// the reading position to the first listed verse ahead of the page being read, loading
// a later book when the entry points there. The search only goes forward, so Enter on
// the same term again steps on to the next listed verse.
//
// "sorvel.idx" is a sequence of blocks: a header line "index=" + term, entry lines of
// the form "book: chapter: verse", and an empty or all-blank line that ends the block.
// Lines outside the wanted block are passed over.
#include "navigation/index_search.h"

#include <cctype>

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
  return TextToInt(number);
}

// What follows a colon: exactly one character is dropped whatever it is (normally the
// blank after the colon), then any further leading blanks.
std::string_view AfterColon(std::string_view rest) {
  if (!rest.empty()) rest.remove_prefix(1);
  const size_t start = rest.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : rest.substr(start);
}

// The first line after `from` whose text contains `wanted`, or none.
LineNode* FindAfter(LineNode* from, const std::string& wanted) {
  if (from == nullptr) return nullptr;
  for (LineNode* node = from->next; node != nullptr; node = node->next) {
    if (node->text.find(wanted) != std::string::npos) return node;
  }
  return nullptr;
}

const std::string& SelectedTermText() {
  static const std::string kNoTerm;
  return (SelectedTerm >= 1 && SelectedTerm <= kMaxTerms) ? IndexTermTable[SelectedTerm] : kNoTerm;
}

}  // namespace

// A line without any colon is all book part: its chapter and verse parts are empty, so
// its VerseRef is ":" alone. A line with one colon has an empty verse part.
IndexEntry ParseIndexEntry(std::string_view line) {
  const size_t firstColon = line.find(':');
  IndexEntry entry{BookNumber(line.substr(0, firstColon)), ""};
  std::string_view chapter;
  std::string_view verse;
  if (firstColon != std::string_view::npos) {
    std::string_view rest = AfterColon(line.substr(firstColon + 1));
    const size_t secondColon = rest.find(':');
    chapter = rest.substr(0, secondColon);
    if (secondColon != std::string_view::npos) verse = AfterColon(rest.substr(secondColon + 1));
  }
  entry.verseRef = std::string(chapter) + ":" + TrimRight(verse);
  return entry;
}

void IndexSearch() {
  ClearWindow();
  DrawBox(28, 11, 46, 13);
  MoveCursor(30, 12);
  WriteText("Searching Index");

  TextFile f;
  OpenRead(f, "sorvel.idx");
  const std::string key = "index=" + TrimRight(SelectedTermText());
  bool inBlock = false;
  while (!inBlock && !AtEnd(f)) inBlock = ReadLine(f, 255).starts_with(key);

  // Same-book entries are looked for after this line: the page's top line at first, and
  // the head of a book loaded on the way afterwards, so that such an entry is looked for
  // from the new book's first line and never from a node of the freed document.
  LineNode* searchStart = PageTop;
  while (inBlock && !AtEnd(f)) {
    const std::string line = ReadLine(f, 255);
    if (TrimRight(line).empty()) break;
    const IndexEntry entry = ParseIndexEntry(line);
    LineNode* hit = nullptr;
    if (entry.book == CurrentBook) {
      hit = FindAfter(searchStart, " " + entry.verseRef);
    } else if (entry.book > CurrentBook) {
      FreeDocument();
      // A number with no book file (past 66, or an empty entry of the book list) takes
      // the loader's missing-file path, which shows the users' guide instead.
      CurrentBook = entry.book;
      LoadDocument();
      searchStart = ListHead;
      // Should no later entry hit, the reader still lands on a line of the new book.
      PageTop = PageStart = ListHead->next;
      hit = FindAfter(ListHead, entry.verseRef);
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
