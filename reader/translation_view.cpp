// Switching translations and the parallel view at the same verse. The document shown is
// opened again the way it was first opened, under the new reading settings: a book as
// the book picker loads it, a compiled guide compiled in the new translation (unless it
// is there already), the search results by searching again (the results of one
// translation are no answer for another), and the parallel view's rows are made by the
// loader from the left-hand translation's document.
#include "reader/translation_view.h"

#include <string>

#include "console/file_services.h"
#include "console/helpers.h"
#include "guides/compiler.h"
#include "reader/document.h"
#include "reader/find_results.h"
#include "reader/goto.h"
#include "reader/page_view.h"
#include "reader/parallel_rows.h"
#include "shell/globals.h"
#include "text/book_text.h"
#include "text/translation.h"

namespace {

enum class Kind { kNone, kBook, kGuide, kResults };

// What the loaded document is, to open it again: the users' guide standing in for a
// missing book or guide (a first run, too) stands for that document.
Kind DocumentKind() {
  if (DocPath == kResultsFile) return Kind::kResults;
  if (LastFileRead.starts_with("CSG") && (CurrentBook == 0 || UsersGuideStandsIn()))
    return Kind::kGuide;
  if (CurrentBook >= 1 && CurrentBook <= kBookCount) return Kind::kBook;
  return Kind::kNone;
}

int GuideNumber() {
  return TextToInt(LastFileRead.size() > 4 ? LastFileRead.substr(4) : std::string());
}

// Whether a translation can show the document: a book when its file is there; a guide
// or a search when the translation's books are there at all (its Genesis).
bool Has(const Translation& t, Kind kind) {
  const int book = kind == Kind::kBook ? CurrentBook : 1;
  return FileExists(BookFileName(t, book));
}

// A line between verses in either view: not a verse's row.
bool BetweenVerses(const std::string& text) {
  return !IsParallelRow(text) && (text.empty() || text[0] == ' ' || text[0] == '\xFF');
}

// Where the top row stands: the verse whose rows it begins or continues; or, on a
// heading or separator, the first verse below it on the page and the lines between, so
// that a guide's heading on top stays on top.
struct TopPlace {
  BibleRef ref{};
  int linesAbove = 0;
};

// False when the page shows no verse.
bool FindTopPlace(TopPlace& top) {
  if (PageTop == nullptr) return false;
  for (const LineNode* node = PageTop; node != nullptr && node != ListHead; node = node->prev) {
    if (VerseLineReference(node->text, top.ref)) return true;
    if (BetweenVerses(node->text)) break;
  }
  const LineNode* node = PageTop;
  for (int row = 1; row <= kPageLines && node != nullptr; ++row, node = node->next) {
    if (VerseLineReference(node->text, top.ref)) return true;
    ++top.linesAbove;
  }
  return false;
}

// The line of the new document to put on top for that place; its first line when the
// document lacks the verse.
LineNode* LineForTopPlace(const TopPlace& top) {
  LineNode* line = FindVerseLine(top.ref);
  if (line == nullptr) return ListHead->next;
  for (int k = 0; k < top.linesAbove && line->prev != ListHead && BetweenVerses(line->prev->text);
       ++k)
    line = line->prev;
  return line;
}

// Opens the document of that kind again under the reading settings; false when the
// search made again finds nothing (the results shown stay, and so does the screen's
// message that said so).
bool Reopen(Kind kind, const Translation& resultsIn) {
  switch (kind) {
    case Kind::kBook:
      OpenBook(CurrentBook);
      return true;
    case Kind::kGuide: {
      const int guide = GuideNumber();
      CompileGuideNumber(guide);
      OpenCompiledGuide(guide);
      return true;
    }
    case Kind::kResults:
      // Results in the translation they are read in need no search again.
      if (&resultsIn == &ShownTranslation()) {
        OpenOtherDocument(kResultsFile, DocTitle);
        return true;
      }
      return ShowSearchResults(LastFoundSearch);
    case Kind::kNone:
      break;
  }
  return false;
}

// The reading settings before a switch, put back when it fails.
struct Settings {
  std::string chosen = ChosenTranslation;
  std::string parallel = ParallelTranslation;
  void Restore() const {
    ChosenTranslation = chosen;
    ParallelTranslation = parallel;
  }
};

// Opens the document again under the settings made, with the verse that was on the top
// row on the top row again (or the first line, when the new document lacks it).
bool SwitchAtTopVerse(Kind kind, const Settings& before) {
  TopPlace top;
  const bool atVerse = FindTopPlace(top);
  const Translation& resultsIn = DocumentTranslation();
  LineNode* const shown = PageTop;
  if (!Reopen(kind, resultsIn)) {
    before.Restore();
    PageStart = shown;
    return true;  // the message said why; nothing to beep for
  }
  PageStart = atVerse ? LineForTopPlace(top) : ListHead->next;
  return true;
}

// The next translation after `from` that can show the document, passing over the first
// when `besideOnly` (the right-hand column is never the left-hand one's); nullptr when
// none other can.
const Translation* NextThatHas(const Translation& from, Kind kind, bool besideOnly) {
  for (const Translation* t = &NextTranslation(from); t != &from; t = &NextTranslation(*t)) {
    if (besideOnly && t == &DefaultTranslation()) continue;
    if (Has(*t, kind)) return t;
  }
  return nullptr;
}

}  // namespace

bool ShowNextTranslation() {
  const Kind kind = DocumentKind();
  if (kind == Kind::kNone) return false;
  const Settings before;
  const Translation* beside = DocumentBeside();
  if (beside != nullptr) {
    const Translation* next = NextThatHas(*beside, kind, true);
    if (next == nullptr) return false;
    ParallelTranslation = ChosenTranslation = std::string(next->id);
  } else {
    const Translation* next = NextThatHas(DocumentTranslation(), kind, false);
    if (next == nullptr) return false;
    ChosenTranslation = std::string(next->id);
  }
  return SwitchAtTopVerse(kind, before);
}

bool ToggleParallelView() {
  const Kind kind = DocumentKind();
  if (kind == Kind::kNone) return false;
  const Settings before;
  if (DocumentBeside() != nullptr) {
    ParallelTranslation.clear();
    return SwitchAtTopVerse(kind, before);
  }
  const Translation& chosen = ShownTranslation();
  const Translation* right = &chosen != &DefaultTranslation() && Has(chosen, kind)
                                 ? &chosen
                                 : NextThatHas(DefaultTranslation(), kind, true);
  if (right == nullptr || !Has(DefaultTranslation(), kind)) return false;
  ParallelTranslation = std::string(right->id);
  // A document of the first translation, loaded, becomes the view without being read
  // again: only the right-hand translation's books are read.
  if (&DocumentTranslation() == &DefaultTranslation() && !UsersGuideStandsIn()) {
    TopPlace top;
    const bool atVerse = FindTopPlace(top);
    ShowLoadedBeside();
    PageStart = atVerse ? LineForTopPlace(top) : ListHead->next;
    return true;
  }
  return SwitchAtTopVerse(kind, before);
}
