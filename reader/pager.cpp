// The reading screen: the loaded document 23 lines at a time between a top bar naming
// it and a bottom bar listing the keys, moved by page, by line and to either end, with
// the index, the study guides and the export one key away; go-to, the word search and a
// verse's notes as well; and the word study: the pick of a word for its lexicon entry,
// and the colours of the added words and of the words of Christ.
#include "reader/pager.h"

#include <chrono>
#include <string>

#include "console/console.h"
#include "console/helpers.h"
#include "console/key_table.h"
#include "guides/guide_menu.h"
#include "navigation/term_picker.h"
#include "reader/document.h"
#include "reader/export.h"
#include "reader/find_results.h"
#include "reader/goto.h"
#include "reader/history.h"
#include "reader/lexicon_entry.h"
#include "reader/notes_view.h"
#include "reader/page_view.h"
#include "reader/word_pick.h"
#include "shell/globals.h"

namespace {

// The pager's run: set when Esc leaves it.
struct Pager {
  bool leaving = false;
};

// The conditions and actions of the table, defined below it.
KeyRow<Pager>::Condition NotAtFirstLine, NotAtLastLine, HasPlaceBack, HasPlaceForward;
KeyRow<Pager>::Action HomeKey, PageUpKey, PageDownKey, EndKey, UpKey, DownKey, ExitKey, EscKey,
    IndexKey, StudyKey, WriteKey, GoToKey, FindKey, BackKey, ForwardKey, PickKey, AddedKey,
    ChristKey, NotesKey;

// The pager's keys (letters upper-cased). A key that cannot move the page, and any key
// not listed, is refused with ErrorBeep.
// clang-format off
constexpr KeyRow<Pager> kPagerKeys[] = {
    {Extended(scan::kHome), NotAtFirstLine,  HomeKey},
    {Extended(scan::kPgUp), NotAtFirstLine,  PageUpKey},
    {Extended(scan::kPgDn), NotAtLastLine,   PageDownKey},
    {Extended(scan::kEnd),  NotAtLastLine,   EndKey},
    {Extended(scan::kUp),   NotAtFirstLine,  UpKey},
    {Extended(scan::kDown), NotAtLastLine,   DownKey},
    {Extended(scan::kAltX), Always<Pager>,   ExitKey},
    {Plain(ascii::kEsc),    Always<Pager>,   EscKey},
    {Plain('I'),            Always<Pager>,   IndexKey},
    {Plain('S'),            Always<Pager>,   StudyKey},
    {Plain('W'),            Always<Pager>,   WriteKey},
    {Plain('G'),            Always<Pager>,   GoToKey},
    // The word search, on two keys that had no meaning here.
    {Plain('F'),            Always<Pager>,   FindKey},
    {Plain('/'),            Always<Pager>,   FindKey},
    // Back and forward over the places that jumps left, as in a web browser.
    {Plain('B'),                HasPlaceBack,    BackKey},
    {Extended(scan::kAltLeft),  HasPlaceBack,    BackKey},
    {Extended(scan::kAltRight), HasPlaceForward, ForwardKey},
    // The word study.
    {Plain('L'),                Always<Pager>,   PickKey},
    {Plain('A'),                Always<Pager>,   AddedKey},
    {Plain('R'),                Always<Pager>,   ChristKey},
    // The notes of the top row's verse, on a key that had no meaning here.
    {Plain('C'),            Always<Pager>,   NotesKey},
};
// clang-format on

constexpr int kPageMove = kPageLines - 1;  // one line of the old page stays in view

LineNode* FirstLine() {
  return ListHead->next;
}

bool NotAtFirstLine(const Pager&) {
  return PageTop != FirstLine();
}

bool NotAtLastLine(const Pager&) {
  return PageBottom != LastNode;
}

// Rows in use from PageTop to PageBottom: 23 except on a page that starts less than 22
// lines before the end of the document (the index search can leave one).
int ShownLines() {
  int rows = 1;
  for (LineNode* node = PageTop; node != PageBottom && rows < kPageLines; node = node->next) ++rows;
  return rows;
}

void HomeKey(Pager&) {
  PageStart = FirstLine();
  DrawPage();
}

void PageUpKey(Pager&) {
  for (int i = 0; i < kPageMove && PageTop != FirstLine(); ++i) PageTop = PageTop->prev;
  PageStart = PageTop;
  DrawPage();
}

void PageDownKey(Pager&) {
  for (int i = 0; i < kPageMove && PageBottom != LastNode; ++i) {
    PageTop = PageTop->next;
    PageBottom = PageBottom->next;
  }
  PageStart = PageTop;
  DrawPage();
}

void EndKey(Pager&) {
  LineNode* start = LastNode;
  for (int i = 0; i < kPageMove && start->prev != ListHead; ++i) start = start->prev;
  PageStart = start;
  DrawPage();
}

void UpKey(Pager&) {
  // On a short page the lowest rows are blank: the line that comes in at the top then
  // pushes a blank row out, and the bottom line stays where it was drawn.
  const bool full = ShownLines() == kPageLines;
  MoveCursor(1, 1);
  InsertRow();
  PageTop = PageTop->prev;
  if (full) PageBottom = PageBottom->prev;
  DrawPageRow(1, PageTop);
}

void DownKey(Pager&) {
  MoveCursor(1, 1);
  DeleteRow();
  PageTop = PageTop->next;
  PageBottom = PageBottom->next;
  DrawPageRow(kPageLines, PageBottom);
}

void ExitKey(Pager&) {
  throw ShutDownRequest{};
}

void EscKey(Pager& pager) {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  pager.leaving = true;
}

// The nested screens. Each returns with the page to show in PageStart; the export
// screen leaves the position alone, so the page it covered is shown again. Then the
// whole pager is drawn afresh.
void Redraw() {
  DrawPagerFrame();
  DrawPage();
}

// The screens that may take the reader far away (the index, a study guide, a reference,
// a search) leave the place they were opened on in the history once they have.
void IndexKey(Pager&) {
  const ReadingPlace from = ShownPlace();
  IndexTermPicker();
  Redraw();
  RecordJump(from);
}

void StudyKey(Pager&) {
  const ReadingPlace from = ShownPlace();
  StudyGuideMenu();
  Redraw();
  RecordJump(from);
}

void WriteKey(Pager&) {
  ExportDocument();
  PageStart = PageTop;
  Redraw();
}

// G goes to a reference; it leaves in PageStart the verse found, or the same page.
void GoToKey(Pager&) {
  const ReadingPlace from = ShownPlace();
  GoToReference();
  Redraw();
  RecordJump(from);
}

// F and / find words; the results, or the same page when nothing is found. In a
// lexicon entry F finds the entry's number at once, with no prompt.
void FindKey(Pager&) {
  const ReadingPlace from = ShownPlace();
  if (const std::optional<StrongsNumber> number = ShownLexiconEntry()) {
    LineNode* const shown = PageTop;
    if (!ShowSearchResults(StrongsText(*number))) PageStart = shown;
  } else {
    FindWords();
  }
  Redraw();
  RecordJump(from);
}

// L picks a word of the page for its lexicon entry, which is a jump that back returns from.
void PickKey(Pager&) {
  const ReadingPlace from = ShownPlace();
  PickWord();
  Redraw();
  RecordJump(from);
}

// How long the bottom row says what A or R switched.
constexpr std::chrono::milliseconds kNoticeTime{900};

void Notice(const std::string& text) {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  SetReverseColours(NormalColor);
  MoveCursor(1, kScreenRows);
  std::string bar = " " + text;
  bar.resize(79, ' ');
  WriteText(bar);
  SetNormalColours(NormalColor);
  Pause(kNoticeTime);
}

// A and R switch the display settings; the page is drawn again in the new colours, and
// the bottom row says for a moment what the setting now is (on a page without tags,
// such as the users' guide, nothing else would show it).
void AddedKey(Pager&) {
  AddedWordsDim = !AddedWordsDim;
  PageStart = PageTop;
  Notice(AddedWordsDim ? "The translators' added words: dim"
                       : "The translators' added words: plain");
  Redraw();
}

void ChristKey(Pager&) {
  WordsOfChristRed = !WordsOfChristRed;
  PageStart = PageTop;
  Notice(WordsOfChristRed ? "The words of Christ: red" : "The words of Christ: plain");
  Redraw();
}

bool HasPlaceBack(const Pager&) {
  return CanGoBack();
}

bool HasPlaceForward(const Pager&) {
  return CanGoForward();
}

// A place whose document cannot be made again (a search that finds nothing now) has
// said so on the bottom row; the page shown stays.
void BackKey(Pager&) {
  GoBack();
  Redraw();
}

void ForwardKey(Pager&) {
  GoForward();
  Redraw();
}

// C shows the notes of the top row's verse, and B comes back; the same page when there
// are none.
void NotesKey(Pager&) {
  const ReadingPlace from = ShownPlace();
  ShowNotesOfTopRow();
  Redraw();
  RecordJump(from);
}

// The first page of a run opens where the last run left the reader (LastLineRead), when
// the document has that line; every later entry starts at the first line. The users'
// guide standing in for a missing document opens at its own first line.
LineNode* StartingLine() {
  const int wanted = UsersGuideStandsIn() ? 0 : LastLineRead;
  LastLineRead = 0;
  LineNode* node = FirstLine();
  for (int n = 1; n < wanted && node != nullptr; ++n) node = node->next;
  return wanted > 0 && node != nullptr ? node : FirstLine();
}

}  // namespace

void RunPager(const ReadingPlace& left) {
  PageStart = StartingLine();
  DrawPagerFrame();
  DrawPage();
  RecordJump(left);
  Pager pager;
  while (!pager.leaving) ActOnKey(kPagerKeys, pager, GetCommandKey(), Refusal::kErrorBeep);
}
