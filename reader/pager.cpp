// The reading screen: the loaded document 23 lines at a time between a top bar naming
// it and a bottom bar listing the keys, moved by page, by line and to either end, with
// the index, the study guides and the export one key away; go-to, the word search and a
// verse's notes as well; and the word study: the pick of a word for its lexicon entry,
// and the colours of the added words and of the words of Christ.
#include "reader/pager.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/helpers.h"
#include "console/key_table.h"
#include "guides/guide_menu.h"
#include "navigation/term_picker.h"
#include "reader/document.h"
#include "reader/export.h"
#include "reader/find_results.h"
#include "reader/goto.h"
#include "reader/help_viewer.h"
#include "reader/history.h"
#include "reader/lexicon_entry.h"
#include "reader/notes_view.h"
#include "reader/page_view.h"
#include "reader/search_marks.h"
#include "reader/translation_view.h"
#include "reader/word_pick.h"
#include "shell/globals.h"

namespace {

// The pager's run: set when Esc leaves it; the key as it was typed, for the keys that
// are told apart by their case.
struct Pager {
  bool leaving = false;
  Key typed;
};

// The conditions and actions of the table, defined below it.
KeyRow<Pager>::Condition NotAtFirstLine, NotAtLastLine, HasPlaceBack, HasPlaceForward, HasSearch,
    MarksShown;
KeyRow<Pager>::Action HomeKey, PageUpKey, PageDownKey, EndKey, UpKey, DownKey, ExitKey, EscKey,
    IndexKey, StudyKey, WriteKey, GoToKey, FindKey, BackKey, ForwardKey, PickKey, AddedKey,
    ChristKey, TranslationKey, ParallelKey, NotesKey, HelpKey, MatchKey, HideMarksKey;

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
    // The other translations: the next one, and two side by side.
    {Plain('T'),                Always<Pager>,   TranslationKey},
    {Plain('P'),                Always<Pager>,   ParallelKey},
    // The notes of the top row's verse, on a key that had no meaning here.
    {Plain('C'),                Always<Pager>,   NotesKey},
    // n and N (told apart by their case) go to the next and the previous line holding a
    // word of the last search; U hides the marks of its words.
    {Plain('N'),            HasSearch,       MatchKey},
    {Plain('U'),            MarksShown,      HideMarksKey},
    // The help page of these keys.
    {Plain('?'),            Always<Pager>,   HelpKey},
    {Plain('H'),            Always<Pager>,   HelpKey},
};

// The pager's help page (? or H): a line for every key of the table above, in the order
// a reader meets them, the keys beyond the key bar under a heading of their own. Each
// line names the keys it tells of (as typed; Key{} for none), so that the test holds the
// page to the table: a new key of the table needs its line here.
struct KeyHelp {
  Key keys[2];
  std::string_view names;
  std::string_view what;
};
constexpr KeyHelp kPagerHelp[] = {
    {{ExtendedKey(scan::kPgDn), ExtendedKey(scan::kPgUp)}, "PgDn, PgUp",  "the next page, the page before"},
    {{ExtendedKey(scan::kDown), ExtendedKey(scan::kUp)},   "Down, Up",    "the text one line up, one line down"},
    {{ExtendedKey(scan::kHome), ExtendedKey(scan::kEnd)},  "Home, End",   "the first page, the last page"},
    {{PlainKey(ascii::kEsc)},                              "Esc",         "leave the text for the book picker"},
    {{PlainKey('I')},                                      "I",           "the topical index"},
    {{PlainKey('S')},                                      "S",           "the study guide menu"},
    {{PlainKey('W')},                                      "W",           "write the document to a file or a printer"},
    {{ExtendedKey(scan::kAltX)},                           "Alt-X",       "end Sorvel"},
    {{},                                                   "",            ""},
    {{},                                                   "",            "Beyond the key bar:"},
    {{PlainKey('G')},                                      "G",           "go to a reference: John 3:16, ps 23, Gen 1:1-2:3"},
    {{PlainKey('F'), PlainKey('/')},                       "F, /",        "find words in the Bible"},
    {{PlainKey('n'), PlainKey('N')},                       "n, N",        "the next, the previous line holding a word found"},
    {{PlainKey('U')},                                      "U",           "hide the marks of the words found (n or N shows them)"},
    {{PlainKey('B'), ExtendedKey(scan::kAltLeft)},         "B, Alt-Left", "back to the place before the last jump"},
    {{ExtendedKey(scan::kAltRight)},                       "Alt-Right",   "forward again, after going back"},
    {{PlainKey('L')},                                      "L",           "pick a word for its lexicon entry (Strong's numbers)"},
    {{PlainKey('A')},                                      "A",           "the translators' added words dim: on or off"},
    {{PlainKey('R')},                                      "R",           "the words of Christ in red: on or off"},
    {{PlainKey('C')},                                      "C",           "the notes of the top row's verse"},
    {{PlainKey('T'), PlainKey('P')},                       "T, P",        "the next translation (KJV, WEB, RV1909), two side by side"},
    {{PlainKey('?'), PlainKey('H')},                       "?, H",        "this page"},
};
// clang-format on

constexpr std::string_view kHelpTitle = "THE KEYS OF THE PAGER";
constexpr size_t kHelpNamesWidth = 14;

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

// T and P open the document again at the verse on the top row; a document no other
// translation has, or one without verses, is refused.
void TranslationKey(Pager&) {
  if (!ShowNextTranslation()) return ErrorBeep();
  Redraw();
}

void ParallelKey(Pager&) {
  if (!ToggleParallelView()) return ErrorBeep();
  Redraw();
}

bool HasSearch(const Pager&) {
  return HaveSearchMarks();
}

bool MarksShown(const Pager&) {
  return SearchMarksShown();
}

// n puts the next line below the top row that holds a word of the search on the top
// row, N the nearest one above it, as in less and vi; either beeps when there is none,
// and shows the marks again after U.
void MatchKey(Pager& pager) {
  LineNode* line = pager.typed.code == 'n' ? NextMarkedLine(PageTop) : PreviousMarkedLine(PageTop);
  if (line == nullptr) {
    ErrorBeep();
    return;
  }
  ShowSearchMarks(true);
  PageStart = line;
  DrawPage();
}

void HideMarksKey(Pager&) {
  ShowSearchMarks(false);
  PageStart = PageTop;
  DrawPage();
}

// The help page over the whole screen, then the same page again.
void HelpKey(Pager&) {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ShowHelpLines(PagerHelpLines());
  PageStart = PageTop;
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
  while (!pager.leaving) {
    pager.typed = GetWholeKey();
    ActOnKey(kPagerKeys, pager, CommandKey(pager.typed), Refusal::kErrorBeep);
  }
}

std::vector<std::string> PagerHelpLines() {
  std::vector<std::string> lines = {CenterText(kHelpTitle, kScreenCols - 1), ""};
  for (const KeyHelp& help : kPagerHelp) {
    std::string line = "  " + std::string(help.names);
    if (!help.names.empty()) line.resize(2 + kHelpNamesWidth, ' ');
    line += help.what;
    lines.push_back(line.find_first_not_of(' ') == std::string::npos ? std::string() : line);
  }
  return lines;
}

std::vector<Key> PagerTableKeys() {
  std::vector<Key> keys;
  for (const KeyRow<Pager>& row : kPagerKeys)
    for (int code = row.key.first; code <= row.key.last; ++code)
      keys.push_back(Key{row.key.extended, code});
  return keys;
}

std::vector<Key> PagerHelpKeys() {
  std::vector<Key> keys;
  for (const KeyHelp& help : kPagerHelp)
    for (const Key& key : help.keys)
      if (key != Key{}) keys.push_back(key);
  return keys;
}
