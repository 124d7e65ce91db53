// The study guide title list "sorvel.sgl" held in GuideTable, the list screen drawn in
// the box below the first row, and the menu's key loop that moves the highlight and
// hands Enter, A, R, W, O and F1 to the dialogues of the other guide units.
#include "guides/guide_list.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "guides/add_remove.h"
#include "guides/compiler.h"
#include "guides/write_guide.h"
#include "reader/document.h"
#include "reader/help_viewer.h"
#include "shell/globals.h"
#include "shell/startup.h"

namespace {

constexpr const char* kListFile = "sorvel.sgl";
constexpr const char* kHelpFile = "sorv_s_h.txt";
constexpr int kTitleWidth = 40;
constexpr int kVisibleRows = 9;  // list rows 5 to 13
constexpr int kLastTop = kMaxGuides - kVisibleRows + 1;

// Only a guide of the list can be compiled, removed or written; a configured number
// beyond the list (or any number in an empty one) highlights nothing.
bool GuideIsListed() {
  return CurrentGuide >= 1 && CurrentGuide <= GuideCount;
}

// The movement keys as a table: for each key, conditions tried in order, the first that
// holds acts; a key none of whose conditions holds is refused. C is CurrentGuide, T is
// GuideListTop, N is GuideCount.
using Test = bool (*)();
using Move = void (*)();

struct MoveRule {
  int scan;
  Test holds;
  Move act;
};

int& C = CurrentGuide;
int& T = GuideListTop;
const int& N = GuideCount;

// clang-format off
const MoveRule kMoveRules[] = {
    {scan::kHome, [] { return C > 1 || T > 1; }, [] { C = 1; T = 1; }},
    {scan::kUp,   [] { return C > T; },        [] { C = C - 1; }},
    {scan::kUp,   [] { return C > 1; },        [] { C = C - 1; T = T - 1; }},
    // PgUp puts the selection on the top row first, and only then scrolls a page.
    {scan::kPgUp, [] { return C > T; },        [] { C = T; }},
    {scan::kPgUp, [] { return T > 1; },        [] { T = std::max(T - 9, 1); C = T; }},
    {scan::kEnd,  [] { return C < N; },        [] { C = N; T = std::max(N - 8, 1); }},
    {scan::kDown, [] { return C < N; },        [] { C = C + 1; if (T + 8 < C) T = C - 8; }},
    // PgDn puts the selection on the bottom row first, and only then scrolls a page.
    {scan::kPgDn, [] { return C < N && C < T + 8; }, [] { C = std::min(T + 8, N); }},
    {scan::kPgDn, [] { return C < N; },        [] { T = std::min(T + 9, N - 8); C = T + 8; }},
};
// clang-format on

bool IsMovementKey(int scanCode) {
  return std::any_of(std::begin(kMoveRules), std::end(kMoveRules),
                     [&](const MoveRule& r) { return r.scan == scanCode; });
}

// Acts on the first rule of the key that holds; false when none does (the key is
// refused).
bool ApplyMovement(int scanCode) {
  for (const MoveRule& rule : kMoveRules) {
    if (rule.scan == scanCode && rule.holds()) {
      rule.act();
      return true;
    }
  }
  return false;
}

// Enter: compile the guide unless its compiled document is there already, and open that
// document in the pager from its first line. With no book current, the pager's bars
// show the guide's title.
void OpenHighlightedGuide() {
  CompileGuide();
  PendingGuide = IntToText(CurrentGuide);
  FreeDocument();
  LoadDocument();
  PageTop = ListHead->next;
  PageStart = ListHead->next;
  CurrentBook = 0;
}

// An extended key. Returns false when the key was refused.
bool HandleExtendedKey(int scanCode) {
  if (IsMovementKey(scanCode)) return ApplyMovement(scanCode);
  switch (scanCode) {
    case scan::kF1:
      ShowHelpFile(kHelpFile);
      SetWindow(1, 1, kScreenCols, kScreenRows);
      SetNormalColours();
      ClearWindow();
      return true;
    case scan::kAltX:
      ShutDown();
    default:
      return false;
  }
}

// A letter command of the dialogues. Returns false when the key was refused.
bool HandleCommand(int key) {
  switch (key) {
    case 'A':
      AddGuide();
      return true;
    case 'R':
      if (!GuideIsListed()) return false;
      RemoveGuide();
      return true;
    case 'W':
      if (!GuideIsListed()) return false;
      WriteGuide();
      return true;
    case 'O':
      GuideOptions();
      return true;
    default:
      return false;
  }
}

}  // namespace

void LoadGuideList() {
  CurrentGuide = 0;
  GuideCount = 0;
  if (FileExists(kListFile)) {
    CurrentGuide = 1;
    TextFile list;
    OpenRead(list, kListFile);
    // The table holds 99 titles; the lines of a hand-made list after the 99th are left
    // unread, as adding never writes them.
    while (!AtEnd(list) && GuideCount < kMaxGuides) {
      ++GuideCount;
      GuideTable[GuideCount] = ReadLine(list, kTitleWidth);
    }
    Close(list);
  }
  for (int i = GuideCount + 1; i <= kMaxGuides; ++i) GuideTable[i].clear();
}

void DrawGuideList() {
  SetNormalColours();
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
      SetReverseColours();
    }
    const std::string number = IntToText(i);
    const std::string& title = GuideTable[i];
    WriteText(" " + RepeatChar(2 - static_cast<int>(number.size()), ' ') + number + "  " + title +
              RepeatChar(kTitleWidth - static_cast<int>(title.size()), ' ') + " ");
    SetNormalColours();
  }

  const std::string arrows = {static_cast<char>(24), static_cast<char>(25)};
  WriteCentredRow(15, arrows + " PgUp/Down, Home/End, Esc, Enter=Select");
  WriteCentredRow(16, "A=Add, R=Remove, W=Write, O=Options, F1=Help, Alt-X=Exit");
  for (int row = 17; row <= kScreenRows; ++row) ClearRow(row);
}

void StudyGuideMenu() {
  LineNode* const pageOnEntry = PageTop;
  SetWindow(1, 1, kScreenCols, kScreenRows);
  SetNormalColours();
  HideCursor();
  ClearWindow();
  DrawGuideList();
  for (;;) {
    int key = GetKey();
    bool accepted;
    if (key == 0) {
      accepted = HandleExtendedKey(GetKey());
    } else {
      if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
      if (key == 13) {
        if (GuideIsListed()) {
          OpenHighlightedGuide();
          return;
        }
        accepted = false;
      } else if (key == 27) {
        PageStart = pageOnEntry;
        return;
      } else {
        accepted = HandleCommand(key);
      }
    }
    if (accepted)
      DrawGuideList();
    else
      ErrorBeep();
  }
}
