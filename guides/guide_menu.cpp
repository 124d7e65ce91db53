// The study guide menu: the list of guides drawn in the box below the first row, and
// the menu's key loop that moves the highlight and hands Enter, A, R, W, O and F1 to
// the dialogues of the other guide units.
#include "guides/guide_menu.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/helpers.h"
#include "console/key_table.h"
#include "guides/add_remove.h"
#include "guides/compiler.h"
#include "guides/guide_list.h"
#include "guides/journal.h"
#include "guides/kept_search.h"
#include "guides/write_guide.h"
#include "reader/document.h"
#include "reader/help_viewer.h"
#include "shell/globals.h"

namespace {

constexpr const char* kHelpFile = "sorv_s_h.txt";
constexpr int kVisibleRows = 9;  // list rows 5 to 13
constexpr int kLastTop = kMaxGuides - kVisibleRows + 1;

// The menu's run: the pager's top line when the menu opened, for Esc to come back to,
// and whether Enter or Esc has ended the menu.
struct Menu {
  KeptLine pageOnEntry;
  bool done;
};

// The conditions and actions of the table, defined below it.
KeyRow<Menu>::Condition GuideIsListed, SearchToKeep, ReadOnly, ReadOnlyWithSearch, CanGoHome,
    BelowTopRow, AfterFirstGuide, ScrolledDown, BeforeLastGuide, AboveBottomRow;
KeyRow<Menu>::Action GoHome, StepUp, ScrollUp, ToTopRow, PageUp, ToLastGuide, StepDown, ToBottomRow,
    PageDown, HelpKey, ExitKey, OpenGuide, LeaveMenu, AddKey, RemoveKey, WriteKey, OptionsKey,
    KeepSearchKey, RefuseChange;

// The menu's keys (letters upper-cased), the rows of a key tried in order. C is
// CurrentGuide, T GuideListTop (the guide on the top row) and N GuideCount. Every key
// that acts, Enter and Esc aside, is followed by a full redraw; a key that cannot act,
// and any key not listed, sounds ErrorBeep and changes nothing.
// clang-format off
constexpr KeyRow<Menu> kMenuKeys[] = {
    {Extended(scan::kHome), CanGoHome,       GoHome},       // C > 1 or T > 1: C = T = 1
    {Extended(scan::kUp),   BelowTopRow,     StepUp},       // C > T: C - 1
    {Extended(scan::kUp),   AfterFirstGuide, ScrollUp},     // C > 1: C - 1, T - 1
    {Extended(scan::kPgUp), BelowTopRow,     ToTopRow},     // C > T: C = T
    {Extended(scan::kPgUp), ScrolledDown,    PageUp},       // T > 1: T - 9 (at least 1), C = T
    {Extended(scan::kEnd),  BeforeLastGuide, ToLastGuide},  // C < N: C = N, T = N - 8 (at least 1)
    {Extended(scan::kDown), BeforeLastGuide, StepDown},     // C < N: C + 1, T follows
    {Extended(scan::kPgDn), AboveBottomRow,  ToBottomRow},  // C < N, C < T + 8: C = T + 8 (at most N)
    {Extended(scan::kPgDn), BeforeLastGuide, PageDown},     // C < N: T + 9 (at most N - 8), C = T + 8
    {Extended(scan::kF1),   Always<Menu>,    HelpKey},
    {Extended(scan::kAltX), Always<Menu>,    ExitKey},
    {Plain(ascii::kEnter),  GuideIsListed,   OpenGuide},
    {Plain(ascii::kEsc),    Always<Menu>,    LeaveMenu},
    // While another Sorvel holds the directory, the keys that would change its files
    // say so and change nothing.
    {Plain('A'),            ReadOnly,        RefuseChange},
    {Plain('A'),            Always<Menu>,    AddKey},
    {Plain('R'),            ReadOnly,        RefuseChange},
    {Plain('R'),            GuideIsListed,   RemoveKey},
    {Plain('W'),            GuideIsListed,   WriteKey},
    {Plain('O'),            ReadOnly,        RefuseChange},
    {Plain('O'),            Always<Menu>,    OptionsKey},
    // The last search's verses as a new guide, once a search of the run found any.
    {Plain('F'),            ReadOnlyWithSearch, RefuseChange},
    {Plain('F'),            SearchToKeep,    KeepSearchKey},
};
// clang-format on

// Only a guide of the list can be compiled, removed or written; a configured number
// beyond the list (or any number in an empty one) highlights nothing.
bool GuideIsListed(const Menu&) {
  return CurrentGuide >= 1 && CurrentGuide <= GuideCount;
}

bool SearchToKeep(const Menu&) {
  return HaveSearchToKeep();
}

bool ReadOnly(const Menu&) {
  return DirectoryReadOnly;
}

bool ReadOnlyWithSearch(const Menu&) {
  return DirectoryReadOnly && HaveSearchToKeep();
}

bool CanGoHome(const Menu&) {
  return CurrentGuide > 1 || GuideListTop > 1;
}

bool BelowTopRow(const Menu&) {
  return CurrentGuide > GuideListTop;
}

bool AfterFirstGuide(const Menu&) {
  return CurrentGuide > 1;
}

bool ScrolledDown(const Menu&) {
  return GuideListTop > 1;
}

bool BeforeLastGuide(const Menu&) {
  return CurrentGuide < GuideCount;
}

bool AboveBottomRow(const Menu&) {
  return CurrentGuide < GuideCount && CurrentGuide < GuideListTop + 8;
}

void GoHome(Menu&) {
  CurrentGuide = 1;
  GuideListTop = 1;
}

void StepUp(Menu&) {
  --CurrentGuide;
}

void ScrollUp(Menu&) {
  --CurrentGuide;
  --GuideListTop;
}

// PgUp puts the selection on the top row first, and only then scrolls a page.
void ToTopRow(Menu&) {
  CurrentGuide = GuideListTop;
}

void PageUp(Menu&) {
  GuideListTop = std::max(GuideListTop - 9, 1);
  CurrentGuide = GuideListTop;
}

void ToLastGuide(Menu&) {
  CurrentGuide = GuideCount;
  GuideListTop = std::max(GuideCount - 8, 1);
}

void StepDown(Menu&) {
  ++CurrentGuide;
  if (GuideListTop + 8 < CurrentGuide) GuideListTop = CurrentGuide - 8;
}

// PgDn puts the selection on the bottom row first, and only then scrolls a page.
void ToBottomRow(Menu&) {
  CurrentGuide = std::min(GuideListTop + 8, GuideCount);
}

void PageDown(Menu&) {
  GuideListTop = std::min(GuideListTop + 9, GuideCount - 8);
  CurrentGuide = GuideListTop + 8;
}

void HelpKey(Menu&) {
  ShowHelpFile(kHelpFile);
  SetWindow(1, 1, kScreenCols, kScreenRows);
  SetNormalColours(NormalColor);
  ClearWindow();
}

void ExitKey(Menu&) {
  throw ShutDownRequest{};
}

// Enter: compile the guide unless its compiled document is there already, and open that
// document in the pager from its first line. With no book current, the pager's bars
// show the guide's title.
void OpenGuide(Menu& menu) {
  CompileGuide();
  OpenCompiledGuide(CurrentGuide);
  PageTop = ListHead->next;
  PageStart = ListHead->next;
  menu.done = true;
}

// Esc: the pager shows again the page it showed when the menu opened.
void LeaveMenu(Menu& menu) {
  PageStart = KeptLineNow(menu.pageOnEntry);
  menu.done = true;
}

void AddKey(Menu&) {
  AddGuide();
}

void RemoveKey(Menu&) {
  RemoveGuide();
}

void WriteKey(Menu&) {
  WriteGuide();
}

void OptionsKey(Menu&) {
  GuideOptions();
}

void KeepSearchKey(Menu&) {
  KeepSearchAsGuide();
}

// Told where the add and remove dialogues tell a full list, with the same warning.
void RefuseChange(Menu&) {
  ShowBlinking(22, kDirectoryInUse, NormalColor);
  GiveWarning();
}

}  // namespace

void DrawGuideList() {
  SetNormalColours(NormalColor);
  ClearRow(2);
  ClearRow(3);
  DrawBox(17, 2, 64, 14);
  MoveCursor(23, 3);
  WriteText("SORVEL STUDY GUIDES");
  WriteText(GuideCount < 1 ? "  ***EMPTY***" : RepeatChar(13, ' '));
  MoveCursor(23, 4);
  WriteText(RepeatChar(41, static_cast<char>(196)));

  if (GuideListTop + 8 < CurrentGuide)
    GuideListTop = CurrentGuide - 8;
  else if (CurrentGuide < GuideListTop)
    GuideListTop = CurrentGuide;
  if (GuideListTop > kLastTop) GuideListTop = kLastTop;

  for (int i = GuideListTop; i < GuideListTop + kVisibleRows; ++i) {
    MoveCursor(18, i - GuideListTop + 5);
    if (i < 1 || i > GuideCount) {
      WriteText(RepeatChar(46, ' '));
      continue;
    }
    if (i == CurrentGuide) {
      SetReverseColours(NormalColor);
    }
    const std::string number = IntToText(i);
    const std::string& title = GuideTable[i];
    // Built by appending rather than as one chain of operator+: GCC 12 at -O3 sees a
    // false overlap in the chain's memcpy (-Wrestrict).
    std::string row(1, ' ');
    row += RepeatChar(2 - static_cast<int>(number.size()), ' ');
    row.append(number).append(2, ' ').append(title);
    row += RepeatChar(kGuideTitleWidth - static_cast<int>(title.size()), ' ');
    row.push_back(' ');
    WriteText(row);
    SetNormalColours(NormalColor);
  }

  const std::string arrows = {static_cast<char>(24), static_cast<char>(25)};
  WriteCentredRow(15, arrows + " PgUp/Down, Home/End, Esc, Enter=Select");
  WriteCentredRow(16, "A=Add, R=Remove, W=Write, O=Options, F1=Help, Alt-X=Exit");
  for (int row = 17; row <= kScreenRows; ++row) ClearRow(row);
  DrawKeepSearchHint();
}

void StudyGuideMenu() {
  Menu menu{KeepLine(PageTop), false};
  SetWindow(1, 1, kScreenCols, kScreenRows);
  SetNormalColours(NormalColor);
  HideCursor();
  ClearWindow();
  // Another run may have left an add or remove unfinished since this one read the list.
  if (RecoverAndTell(22, NormalColor)) LoadGuideList();
  DrawGuideList();
  while (!menu.done) {
    if (ActOnKey(kMenuKeys, menu, GetCommandKey(), Refusal::kErrorBeep) && !menu.done)
      DrawGuideList();
  }
}
