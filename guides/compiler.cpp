// The study guide compiler: turns guide n's source n.sgl (headings and verse references)
// into n.csg, a document of the verses' text copied out of the book files between a
// header, TOP OF FILE and END OF FILE markers, which the loader then reads like a book.
//
// A reference written with the book list's code is searched for from the start of its
// book, as if the book file were read afresh for it; but a book is read from disk only
// once per compile and its lines kept until the compile ends, so a guide of many
// references into one book (a chapter by chapter guide of the whole Bible has 1,189)
// does not read that book once for each. The document comes out byte for byte as the
// search on the file itself would write it. A reference written any other way is found
// by the book's verse index.
#include "guides/compiler.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "shell/globals.h"
#include "text/book_text.h"
#include "text/reference.h"
#include "text/translation.h"

namespace {

// A line of one blank and character 255: the loader drops the blank and keeps the 255,
// which is no blank to it, so the separator survives as a line that shows empty.
const std::string kSeparator = std::string(" ") + static_cast<char>(255);

std::string CompiledName(int guide) {
  return IntToText(guide) + ".csg";
}

// The document is written under this name and takes its own name only when it is
// complete: an existing n.csg is taken as guide n's compiled form, so a compile cut short
// by a missing book or a failing disk must never leave a part of one under that name.
constexpr const char* kScratchName = "~csg~.tmp";

// How a book line stands to the reference that the current search state looks for.
enum LineKind { kCarriesRef, kOtherVerse, kOtherLine, kLineKinds };
enum SearchState { kSeeking, kCopying, kStopSeen, kDone };

struct Step {
  SearchState next;
  bool write;
};

// A verse line carries a reference text when that text follows its marker at once. It is
// a prefix test: GEN 1:1 is carried by GEN 1:1 and by GEN 1:10 to 1:19 alike.
LineKind Classify(std::string_view line, std::string_view ref) {
  if (line.empty() || line[0] != kVerseMarker) return kOtherLine;
  return line.substr(1).starts_with(ref) ? kCarriesRef : kOtherVerse;
}

// A single reference: its verse line and the lines after it up to the next verse line.
// Rows are states, columns the kinds of line; a state tests lines against the reference.
constexpr Step kSingleSearch[][kLineKinds] = {
    /* kSeeking */ {{kCopying, true}, {kSeeking, false}, {kSeeking, false}},
    /* kCopying */ {{kDone, false}, {kDone, false}, {kCopying, true}},
};

// A range: from the start verse line up to, not including, the first verse line after
// the stop verse that does not carry the stop reference. Seeking tests lines against the
// start reference, the other states against the stop reference, so the start line itself
// is never tested against the stop.
constexpr Step kRangeSearch[][kLineKinds] = {
    /* kSeeking */ {{kCopying, true}, {kSeeking, false}, {kSeeking, false}},
    /* kCopying */ {{kStopSeen, true}, {kCopying, true}, {kCopying, true}},
    /* kStopSeen */ {{kStopSeen, true}, {kDone, false}, {kStopSeen, true}},
};

// Runs the table over the book from its first line until the search is done or the book
// ends, and writes the lines that the table marks. While Seeking nothing is written and
// only a verse line carrying `start` changes the state, so the search goes straight to
// the first such line. From there on every line the table writes follows the one before,
// so the copy is one run of lines.
void Search(const BookText& book, TextFile& out, const Step (*table)[kLineKinds],
            std::string_view start, std::string_view stop) {
  size_t i = book.LineCount();
  for (const BookVerse& v : book.verses) {
    if (Classify(book.Line(v.line), start) == kCarriesRef) {
      i = v.line;
      break;
    }
  }
  const size_t first = i;
  size_t end = i;
  for (SearchState state = kSeeking; state != kDone && i < book.LineCount(); ++i) {
    const Step step = table[state][Classify(book.Line(i), state == kSeeking ? start : stop)];
    if (step.write) end = i + 1;
    state = step.next;
  }
  if (end > first) Write(out, book.Lines(first, end));
}

void SearchSingle(const BookText& book, TextFile& out, std::string_view ref) {
  Search(book, out, kSingleSearch, ref, ref);
}

// GEN 1:1-5 gives start GEN 1:1 and stop GEN 1:5: the stop is the start's text up to its
// first colon followed by what comes after the dash, so a range stays in the chapter it
// starts in (and a start without a colon gives only the text after the dash).
void SearchRange(const BookText& book, TextFile& out, std::string_view ref) {
  const size_t dash = ref.find('-');
  const std::string_view start = ref.substr(0, dash);
  const size_t colon = start.find(':');
  const std::string_view chapter =
      colon == std::string_view::npos ? std::string_view() : start.substr(0, colon + 1);
  const std::string stop = std::string(chapter) + std::string(ref.substr(dash + 1));
  Search(book, out, kRangeSearch, start, stop);
}

// A heading gets a missing "]" and loses whatever follows its first "]"; one of two
// characters or less ("[" or "[]") writes nothing.
void WriteHeading(TextFile& out, std::string heading) {
  const size_t close = heading.find(']');
  if (close == std::string::npos)
    heading += ']';
  else
    heading.resize(close + 1);
  if (heading.size() <= 2) return;
  WriteLine(out, kSeparator);
  WriteLine(out, "     " + heading);
  WriteLine(out, kSeparator);
}

// The code that names book k's file: the book list's, or the data set's own while no
// book list is loaded.
std::string BookCode(int k) {
  return BookAt(k).code.empty() ? std::string(ReferenceBookCode(k)) : BookAt(k).code;
}

// True for a reference written the book list's way: a book code and a blank (or the
// code alone) at the start of the upper-cased line.
bool WrittenWithCode(const std::string& upper) {
  if (upper.size() < 3 || (upper.size() > 3 && upper[3] != ' ')) return false;
  for (int k = 1; k <= kBookCount; ++k)
    if (upper.compare(0, 3, BookCode(k)) == 0) return true;
  return false;
}

// A line written with the book list's code is searched as it stands, whatever follows
// the code, so such guides compile as they always did: the prefix search in the book
// file named by its first three characters.
bool WriteCodeReference(TextFile& out, const std::string& upper, BookShelf& books) {
  const BookText* book = books.File(BookFileName(books.translation, upper.substr(0, 3)), 0);
  if (book == nullptr) return false;
  if (upper.find('-') != std::string::npos)
    SearchRange(*book, out, upper);
  else
    SearchSingle(*book, out, upper);
  return true;
}

// A line written any other way that the reference reader takes ("John 3:16", "JHN
// 3:16", "1 Cor 13:4-7") copies the verses it names, found by the book's verse index: a
// chapter alone means the whole chapter, as people mean "Psalm 23", and so does a book
// of one chapter alone; any other book alone its first verse, as its code alone does.
bool WriteNamedReference(TextFile& out, BibleRef ref, BookShelf& books) {
  const BookText* book = books.File(BookFileName(books.translation, BookCode(ref.book)), ref.book);
  if (book == nullptr) return false;
  if (ref.chapter == 0 && IsOneChapterBook(ref.book)) ref.chapter = 1;
  std::vector<uint32_t> verses;
  if (ref.chapter != 0)
    verses = VersesOf(*book, ref);
  else if (!book->verses.empty())
    verses.push_back(0);
  for (uint32_t v : verses) Write(out, book->VerseLines(v));
  return true;
}

// Copies what a reference names. False when its book file is missing; anything that is
// neither the code form nor a reference is searched as it stands, and meets the
// missing-book path as before.
bool WriteReference(TextFile& out, const std::string& line, BookShelf& books) {
  const std::string upper = UpperText(line);
  BibleRef ref{};
  if (WrittenWithCode(upper) || !ParseReference(line, ref))
    return WriteCodeReference(out, upper, books);
  return WriteNamedReference(out, ref, books);
}

void ShowMissingBook() {
  MoveCursor(1, 16);
  ClearToEndOfLine();
  ShowBlinking(16, "*** FILE NOT FOUND WHILE COMPILING YOUR STUDY GUIDE ***", NormalColor);
  // The keys typed before Enter echo after the message, so the cursor shows where they
  // go, as at the loader's own wait for Enter.
  BlockCursor();
  WaitForEnter();
  HideCursor();
}

}  // namespace

void CompileGuide() {
  const int n = CurrentGuide;
  const std::string target = CompiledName(n);
  // A read-only run (another Sorvel holds the directory) compiles into memory. What it
  // compiled at an earlier Enter may stand for a guide that the other Sorvel has since
  // removed or renumbered, so it is made again from the source as it now stands.
  if (DirectoryReadOnly && HeldText(target) != nullptr) TryEraseFile(target);
  // An existing compiled document is taken as current, whatever its age: removing a
  // guide deletes the compiled documents whose numbers it shifts, so n.csg belongs to n.
  if (FileExists(target)) return;
  if (!DirectoryReadOnly && !KeepCompiled && CompiledGuide != 0 &&
      FileExists(CompiledName(CompiledGuide)))
    EraseFile(CompiledName(CompiledGuide));

  ClearRow(15);
  ClearRow(16);
  ShowBlinking(16, "*** COMPILING YOUR STUDY GUIDE ***", NormalColor);
  PresentScreen();

  // Leaving without Commit, by the missing-book path or an error stop, erases the
  // scratch document.
  ScratchFile scratch(kScratchName);
  TextFile source;
  OpenRead(source, IntToText(n) + ".sgl");
  if (DirectoryReadOnly)
    scratch.CreateHeld();
  else
    scratch.Create();
  TextFile& out = scratch.file;
  const std::string header =
      "     [Sorvel Study Guide #" + IntToText(n) + ": " + GuideTitleAt(n) + "]";
  WriteLine(out, header);
  WriteLine(out, "     TOP OF FILE");
  WriteLine(out, kSeparator);

  BookShelf books(DefaultTranslation());
  while (!AtEnd(source)) {
    const std::string line = TrimRight(ReadLine(source, 255));
    // A blank line says nothing; sources written by adding have none, and a hand-edited
    // one should not fail the whole compile for it.
    if (line.empty()) continue;
    if (line[0] == '[') {
      WriteHeading(out, line);
    } else if (!WriteReference(out, line, books)) {
      // A reference into a missing book abandons the compile. The partial document
      // never takes the guide's name (a later Enter would take it as compiled); it goes
      // with the scratch file, and the following load reports the document as missing.
      ShowMissingBook();
      Close(source);
      Close(out);
      return;
    }
  }
  Close(source);
  WriteLine(out, kSeparator);
  WriteLine(out, "     END OF FILE");
  WriteLine(out, header);
  scratch.Commit(target);
  CompiledGuide = n;
}
