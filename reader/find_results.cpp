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

// The guide lines that bring the same verses back: one reference each, a run of
// following verses of one chapter as one range ("JOH 4:10-11").
std::vector<std::string> GuideLines(const std::vector<FoundVerse>& found) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < found.size();) {
    size_t j = i;
    while (j + 1 < found.size() && found[j + 1].place.book == found[i].place.book &&
           found[j + 1].place.chapter == found[i].place.chapter &&
           found[j + 1].place.verse == found[j].place.verse + 1)
      ++j;
    std::string line = FoundReference(found[i]);
    if (j > i) {
      line += '-';
      line += std::to_string(found[j].place.verse);
    }
    lines.push_back(std::move(line));
    i = j + 1;
  }
  return lines;
}

// The results document, held in memory under its own name: it lives with this run
// only, and another Sorvel in the same directory never sees it (nor this one its).
void HoldResults(std::string_view text, const std::vector<FoundVerse>& found) {
  const std::string heading = Heading(text, found.size());
  std::string body;
  auto line = [&body](std::string_view s) {
    body.append(s);
    body.append("\r\n");
  };
  line(heading);
  line("     TOP OF FILE");
  line(" \xFF");
  for (const FoundVerse& verse : found)
    for (const std::string& l : verse.lines) line(l);
  line(" \xFF");
  line("     END OF FILE");
  line(heading);
  HoldText(kResultsFile, std::move(body));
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

void TellOnBottomRow(std::string_view message) {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ShowBlinking(kScreenRows, message, NormalColor);
  ClearToEndOfLine();
  ErrorBeep();
  Pause(kNotFoundTime);
}

}  // namespace

bool ShowSearchResults(std::string_view text) {
  LastSearch = std::string(text);
  SearchQuery query;
  std::vector<FoundVerse> found;
  if (ParseSearch(text, query)) found = FindVerses(query);
  if (found.empty()) {
    TellOnBottomRow("*** NOT FOUND ***");
    return false;
  }
  HoldResults(text, found);
  LastFoundSearch = std::string(text);
  LastFoundRefs = GuideLines(found);
  // Results shown over results still stand for the document read before the first.
  if (DocPath != kResultsFile) LineBeforeSearch = UsersGuideStandsIn() ? 1 : TopLineNumber();
  FreeDocument();
  ReadDocumentFile(kResultsFile);
  DocPath = std::string(kResultsFile);
  DocTitle = "Find: " + std::string(text);
  CurrentBook = 0;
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
