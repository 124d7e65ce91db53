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

// How a guide line is read. The compiler was made for one form of line: a book list
// code, a blank, then chapter and verses ("GEN 1:1-5"), upper-cased and searched for by
// the prefix rules above, with their odd answers ("GEN 1:30-2:3" runs to the end of the
// book, "GEN 51:1" compiles nothing, "XYZ 1:1" stops the compile as a missing book), and
// guides written for it must compile as they always did. A line is in that form when
// its first three characters, followed by a blank or the line's end, are written in
// capitals or all in small letters ("GEN", "gen", "1co", "XYZ"), and are a code of the
// book list or begin a line that the reference reader cannot read ("XYZ 1:1", which the
// form sends down the missing-book path). Every other line is read by the reference
// reader and compiles exactly the verses it names: names written as people write them
// ("Gen 1:1-2:3" and "Joh 3:16", whose capital and small letters say a name, not a
// code; "JHN 3:16", "III John 4", "John 3:16,18", "Jn 3:16-", "Psalm 23", "genesis"),
// lists, and ranges across chapters and books.
bool CodeFormLine(const std::string& line) {
  if (line.size() < 3 || (line.size() > 3 && line[3] != ' ')) return false;
  const std::string head = line.substr(0, 3);
  const std::string upper = UpperText(head);
  std::string lower = head;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (head != upper && head != lower) return false;
  for (int k = 1; k <= kBookCount; ++k)
    if (upper == BookCode(k)) return true;
  std::vector<ReferenceSpan> spans;
  return !ParseReferenceList(line, spans);
}

// A line in the code form is searched as it stands, whatever follows the code, so such
// guides compile as they always did: the prefix search in the book file named by its
// first three characters.
bool WriteCodeReference(TextFile& out, const std::string& upper, BookShelf& books) {
  const BookText* book = books.File(BookFileName(books.translation, upper.substr(0, 3)), 0);
  if (book == nullptr) return false;
  if (upper.find('-') != std::string::npos)
    SearchRange(*book, out, upper);
  else
    SearchSingle(*book, out, upper);
  return true;
}

// What stands in the compiled document in place of the verses of a line that names
// none, so the reader sees which line of the guide to mend; the compile goes on.
void WriteNoSuchReference(TextFile& out, const std::string& line) {
  WriteLine(out, "     *** NO SUCH REFERENCE: " + line + " ***");
}

// Any other line copies the verses it names, part by part in the order written, each
// part book by book, found by the books' verse index. False when a book it needs has no
// file. A line that is no reference, or a part of it that names no verse, leaves one
// line saying so in place of that part's verses.
bool WriteNamedReference(TextFile& out, const std::string& line, BookShelf& books) {
  std::vector<ReferenceSpan> spans;
  if (!ParseReferenceList(line, spans)) {
    WriteNoSuchReference(out, line);
    return true;
  }
  bool told = false;
  for (const ReferenceSpan& span : spans) {
    bool named = false;
    for (int b = span.first.book; b <= span.last.book; ++b) {
      const BookText* book = books.File(BookFileName(books.translation, BookCode(b)), b);
      if (book == nullptr) return false;
      for (uint32_t v : VersesOf(*book, span)) {
        Write(out, book->VerseLines(v));
        named = true;
      }
    }
    if (!named && !told) {
      WriteNoSuchReference(out, line);
      told = true;
    }
  }
  return true;
}

// Copies what a reference names. False when its book file is missing.
bool WriteReference(TextFile& out, const std::string& line, BookShelf& books) {
  if (CodeFormLine(line)) return WriteCodeReference(out, UpperText(line), books);
  return WriteNamedReference(out, line, books);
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
