// The program's spine: start-up (global state, the catalogues and the configuration,
// each behind its loading message), the choice of the first document, the main loop
// between the pager and the book picker, and the shutdown that leaves the title screen
// standing. Every ending unwinds to RunProgram as ProgramEnd with the exit code.
#include "shell/startup.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "guides/guide_list.h"
#include "guides/journal.h"
#include "navigation/book_picker.h"
#include "navigation/term_picker.h"
#include "reader/document.h"
#include "reader/find_results.h"
#include "reader/pager.h"
#include "shell/config.h"
#include "shell/globals.h"

namespace {

constexpr const char* kBookListFile = "sorvel.bkl";
constexpr int kTitleWidth = 58;
constexpr int kFirstTitleRow = 2;
constexpr int kLastTitleRow = 20;

// The title screen, rows 2 to 20: a Latin cross in single-line box characters, a text
// block ending in column 58 beside it, and a quotation under it. Rows 5 to 8 carry the
// cross beam up to column 35, so the text there is kept short enough to leave a blank
// column between beam and text; the key list below the beam fills the whole block, 34
// to 58.
struct TitlePiece {
  int row;
  int column;  // 0: right-aligned to end in column 58
  std::string_view text;
};

constexpr TitlePiece kTitlePieces[] = {
    {2, 20, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
    {3, 20, "\xB3      \xB3"},
    {4, 20, "\xB3      \xB3"},
    {5, 12, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9      \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
    {6, 12, "\xB3                      \xB3"},
    {7, 12, "\xB3                      \xB3"},
    {8, 12, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF      \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"},
    {9, 20, "\xB3      \xB3"},
    {10, 20, "\xB3      \xB3"},
    {11, 20, "\xB3      \xB3"},
    {12, 20, "\xB3      \xB3"},
    {13, 20, "\xB3      \xB3"},
    {14, 20, "\xB3      \xB3"},
    {15, 20, "\xB3      \xB3"},
    {16, 20, "\xB3      \xB3"},
    {17, 20, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9"},
    {3, 0, "S O R V E L"},
    {5, 0, "King James Version"},
    {7, 0, "Full-Screen Reader"},
    {8, 0, "with Study Guides"},
    {9, 0, "Version 1.0"},
    {11, 0, "Copyright (C) 2026"},
    {12, 0, "The Sorvel developers"},
    {13, 0, "Esc ........... Book list"},
    {14, 0, "I ......... Topical index"},
    {15, 0, "S .......... Study guides"},
    {16, 0, "W ........ Write out text"},
    {17, 0, "Alt-X .............. Exit"},
    {19, 16, "\"Take up your cross, daily, and follow me.\""},
    {20, 34, "-- Jesus, from Luke 9:23\""},
};

// The text of a document id after its "KJV " or "CSG " (from the fifth character).
std::string IdArgument() {
  return LastFileRead.size() > 4 ? LastFileRead.substr(4) : std::string();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Started where there is no book list at all (the reader run from a source tree, or from
// the home directory), the stop that follows says where it looked and what finds the
// user's own data directory, in place of the bare "cannot open". A book list that is
// there but cannot be read, or a link to one that is gone, gets the usual stop.
void StopOutsideDataDirectory() {
  struct stat st;
  const std::string path = HostPath(kBookListFile);
  if (path.empty() || lstat(path.c_str(), &st) == 0 || errno != ENOENT) return;
  std::error_code ec;
  const std::string here = std::filesystem::current_path(ec).string();
  IoErrorStop(ioerr::kFileNotFound, "",
              "no data files (" + std::string(kBookListFile) + ") in " +
                  (ec ? std::string("this directory") : here) +
                  "; the sorvel command finds your own data directory");
}

// Compiled guides are rebuilt on demand, so unless the user keeps them they go at exit;
// the one last shown is spared, since the configuration will open it again.
void RemoveCompiledGuides() {
  FindState search;
  std::string name;
  for (bool found = FindFirst("*.CSG", search, name); found; found = FindNext(search, name)) {
    if (UpperText(name) == UpperText(LastGuideFile)) continue;
    WriteText("Removing Compiled Study Guide: " + name);
    NewLine();
    EraseFile(name);
  }
}

}  // namespace

void ShowTitleScreen() {
  std::string lines[kLastTitleRow + 1];  // indexed by screen row
  for (int row = kFirstTitleRow; row <= kLastTitleRow; ++row)
    lines[row] = RepeatChar(kTitleWidth, ' ');
  for (const TitlePiece& piece : kTitlePieces) {
    const int column =
        piece.column > 0 ? piece.column : kTitleWidth - static_cast<int>(piece.text.size()) + 1;
    lines[piece.row].replace(column - 1, piece.text.size(), piece.text);
  }
  ClearWindow();
  NewLine();
  for (int row = kFirstTitleRow; row <= kLastTitleRow; ++row) {
    WriteText(lines[row]);
    NewLine();
  }
  NewLine();
}

void StartUp() {
  LastFileRead.clear();
  LoadFromName.clear();
  SaveToName.clear();
  KeepCompiled = true;
  StartAttr = TextAttribute();
  CompiledGuide = 0;
  GuideListTop = 1;
  HideCursor();
  InsertMode = true;
  NormalColor = IsMonochrome() ? 15 : 11;
  SetForeground(NormalColor);
  ClearWindow();

  WriteText("Loading list of Books...");
  NewLine();
  StopOutsideDataDirectory();
  LoadBookList();
  WriteText("Loading list of Study Guides...");
  NewLine();
  // An add or remove that an earlier run did not live to end is finished or undone
  // first, so the list and the sources read agree.
  RecoverGuideFiles();
  LoadGuideList();
  PendingGuide.clear();
  WriteText("Loading index...");
  NewLine();
  LoadIndexTerms();
  WriteText("Loading Configuration...");
  NewLine();
  ReadConfig();

  SelectedTerm = 1;
  SavedTerm = 1;
  TermScroll = 0;
  FreeDocument();  // nothing is loaded yet; this only guards against a second start-up
  ListHead = new LineNode;
}

void ChooseFirstDocument() {
  // The configuration reader upper-cases its lines, so "kjv 7" arrives as "KJV 7".
  if (LastFileRead.empty()) {
    CurrentBook = 1;
  } else if (StartsWith(LastFileRead, "KJV")) {
    // No upper bound here: a book beyond the table loads as a missing book.
    CurrentBook = TextToInt(IdArgument());
    if (CurrentBook < 1) CurrentBook = 1;
  } else if (StartsWith(LastFileRead, "CSG")) {
    PendingGuide = IdArgument();
  }
}

void RunMainLoop() {
  for (;;) {
    ClearWindow();
    RunPager();
    ClearWindow();
    const int chosen = BookPicker(CurrentBook);
    if (chosen != 0 && chosen != CurrentBook) {
      CurrentBook = chosen;
      ClearWindow();
      FreeDocument();
      LoadDocument();
    }
  }
}

void ShutDown() {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ClearWindow();
  ShowTitleScreen();
  SetTextAttribute(StartAttr);
  NormalCursor();
  if (!KeepCompiled) RemoveCompiledGuides();
  SaveConfig();
  // The results of a search live in memory and go with the run that made them.
  if (!LastSearch.empty()) TryEraseFile(kResultsFile);
  throw ProgramEnd{0};
}

int RunProgram() {
  int code = 0;
  try {
    StartUp();
    ChooseFirstDocument();
    LoadDocument();
    RunMainLoop();
  } catch (const ProgramEnd& end) {
    code = end.code;
  } catch (const std::bad_alloc&) {
    // Out of memory ends the run like the old runtime's heap overflow: error 203.
    try {
      IoErrorStop(ioerr::kOutOfMemory, "", "out of memory");
    } catch (const ProgramEnd& end) {
      code = end.code;
    }
  }
  PresentScreen();
  return code;
}
