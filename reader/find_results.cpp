// The word search as the reader sees it: a prompt on the pager's bottom row, and the
// verses found made into a document in the form of a compiled study guide (a
// heading, TOP OF FILE, the verses' lines as the book files hold them, END OF FILE) so
// that the pager, the export and the go-to read it as they read any document.
//
// The results are not a document the next start reopens: the configuration goes on
// naming the document read before the search (LastFileRead is left alone), and no book
// is current, so the book picker loads whichever book is chosen.
#include "reader/find_results.h"

#include <chrono>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "console/line_editor.h"
#include "navigation/word_search.h"
#include "reader/document.h"
#include "reader/page_view.h"
#include "reader/search_marks.h"
#include "shell/globals.h"

namespace {

constexpr int kFieldColumn = 8;
constexpr int kFieldWidth = 40;
constexpr int kBarWidth = 79;
// How long "*** NOT FOUND ***" stays before the page comes back.
constexpr std::chrono::milliseconds kNotFoundTime{1500};

// The first and last line: the search and the number of verses found. A row shows 79
// characters (the marker column aside), so a long search loses the program's name and
// then the leading blanks rather than the end of the line.
std::string Heading(std::string_view text, size_t count) {
  const std::string tail =
      " -- " + std::to_string(count) + (count == 1 ? " verse found]" : " verses found]");
  std::string heading = "     [Sorvel Find: " + std::string(text) + tail;
  if (heading.size() > 80) heading = "     [Find: " + std::string(text) + tail;
  if (heading.size() > 80) heading = " [Find: " + std::string(text) + tail;
  return heading;
}

// The guide lines that bring the verses found back, made as they come: one reference
// each, a run of following verses of one chapter as one range ("JOH 4:10-11").
struct GuideLines {
  std::vector<std::string> lines;
  VersePlace first, last;  // the run that the last line stands for so far
  size_t bytes = 0;        // what the lines hold, about

  void Add(const VersePlace& place) {
    if (!lines.empty() && place.book == last.book && place.chapter == last.chapter &&
        place.verse == last.verse + 1) {
      last = place;
      lines.back() = PlaceReference(first) + "-" + std::to_string(last.verse);
      return;
    }
    first = last = place;
    lines.push_back(PlaceReference(place));
    bytes += sizeof(std::string) + 16;
  }
};

// The results document, held in memory under its own name: it lives with this run
// only, and another Sorvel in the same directory never sees it (nor this one its). The
// heading (with, under it, what of the search was taken as words though it looked like a
// place), the verses' lines as found (they become the document's text in place), the
// heading again.
void HoldResults(std::string_view text, const SearchQuery& query, size_t count,
                 std::string verses) {
  const std::string heading = Heading(text, count);
  std::string top = heading;
  if (!query.notABook.empty())
    top += "\r\n     \"" + query.notABook + "\" is not a book: searched as words";
  top.append("\r\n     TOP OF FILE\r\n \xFF\r\n");
  verses.insert(0, top);
  verses.append(" \xFF\r\n     END OF FILE\r\n");
  verses.append(heading);
  verses.append("\r\n");
  HoldText(kResultsFile, std::move(verses));
}

void DrawPrompt() {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  SetReverseColours(NormalColor);
  MoveCursor(1, kScreenRows);
  WriteText(RepeatChar(kBarWidth, ' '));
  MoveCursor(2, kScreenRows);
  WriteText("Find:");
  MoveCursor(kFieldColumn + kFieldWidth + 1, kScreenRows);
  WriteText("Enter=Find, Esc=Back");
  SetNormalColours(NormalColor);
}

}  // namespace

void TellOnBottomRow(std::string_view message) {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ShowBlinking(kScreenRows, message, NormalColor);
  ClearToEndOfLine();
  ErrorBeep();
  Pause(kNotFoundTime);
}

void RememberLineBefore() {
  if (HeldDocumentShown()) return;
  LineBeforeSearch = UsersGuideStandsIn() ? 1 : TopLineNumber();
  ViewBeforeSearch = ReadingViewName();
}

bool ShowSearchResults(std::string_view text) {
  LastSearch = std::string(text);
  SearchQuery query;
  // The verses' lines are the document's text as they come; the count for its heading
  // is known once the last one is in.
  std::string verses;
  size_t count = 0;
  GuideLines guide;
  const bool parsed = ParseSearch(text, query);
  // The translation shown is searched (in the parallel view, the left-hand column's).
  query.translation = &ShownTranslation();
  if (parsed) {
    // A range that reads as references but names no verse ("faith in gen 51") is a
    // mistake to tell, not a search that finds nothing.
    if (!RangeNamesVerses(query)) {
      TellOnBottomRow("*** NO SUCH REFERENCE ***");
      return false;
    }
    ForEachFoundVerse(query, [&](const VerseHit& hit) {
      verses.append(hit.book->VerseLines(hit.verse));
      ++count;
      guide.Add(hit.place);
      KeepWithinMemoryBound(verses.size() + guide.bytes, hit);
    });
  }
  if (count == 0) {
    TellOnBottomRow("*** NOT FOUND ***");
    return false;
  }
  HoldResults(text, query, count, std::move(verses));
  LastFoundSearch = std::string(text);
  LastFoundRefs = std::move(guide.lines);
  // Results shown over results (or over a lexicon entry) still stand for the document
  // read before the first.
  RememberLineBefore();
  std::string title = "Find: ";
  title += text;
  OpenOtherDocument(kResultsFile, title, std::string(kResultsKind) + " " + std::string(text));
  ShowSearchMarks(true);
  PageTop = PageStart = ListHead->next;
  return true;
}

void FindWords() {
  LineNode* const shown = PageTop;
  DrawPrompt();
  std::string text = LastSearch;
  const EditEnd end =
      EditLine(kFieldColumn, kScreenRows, kFieldWidth, text, InsertMode, LastEditKey);
  PageStart = shown;
  if (end == EditEnd::kEsc || text.empty()) return;
  ShowSearchResults(text);
}
