// The program's spine: start-up (global state, the catalogues and the configuration,
// each behind its loading message), the choice of the first document, the main loop
// between the pager and the book picker, and the shutdown that leaves the title screen
// standing. Every ending unwinds to RunProgram as ProgramEnd with the exit code.
#include "shell/startup.h"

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
#include "reader/history.h"
#include "reader/page_view.h"
#include "reader/pager.h"
#include "reader/title_screen.h"
#include "shell/config.h"
#include "shell/directory_lock.h"
#include "shell/globals.h"

namespace {

// The text of a document id after its "KJV " or "CSG " (from the fifth character).
std::string IdArgument() {
  return LastFileRead.size() > 4 ? LastFileRead.substr(4) : std::string();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The line to record: the top row's, unless the users' guide stands in for a document
// that was missing, whose lines are no lines of the document the next start opens, or
// the results of a word search or a lexicon entry stand in for the document read before.
int LineToRecord() {
  if (HeldDocumentShown()) return LineBeforeSearch;
  return UsersGuideStandsIn() ? 1 : TopLineNumber();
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

void StartUp() {
  SetDocumentId("");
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
  LoadBookList();
  WriteText("Loading list of Study Guides...");
  NewLine();
  // An add or remove that an earlier run did not live to end is finished or undone
  // first, so the list and the sources read agree. A journal that does not fit them is
  // set aside, which the user is told below the loading messages.
  if (RecoverGuideFiles() == GuideRecovery::kSetAside) {
    SetForeground(NormalColor + 128);
    WriteText(std::string(kJournalSetAside));
    SetForeground(NormalColor);
    NewLine();
    GiveWarning();
  }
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
  // Nothing is loaded yet; freeing only guards against a second start-up.
  StartDocumentStore();
}

void ChooseFirstDocument() {
  // The configuration reader upper-cases its lines, so "kjv 7" arrives as "KJV 7".
  if (LastFileRead.empty()) {
    ChooseBook(1);
  } else if (StartsWith(LastFileRead, "KJV")) {
    // No upper bound here: a book beyond the table loads as a missing book.
    const int book = TextToInt(IdArgument());
    ChooseBook(book < 1 ? 1 : book);
  } else if (StartsWith(LastFileRead, "CSG")) {
    ChooseGuide(IdArgument());
  }
}

void RunMainLoop() {
  ReadingPlace left;
  for (;;) {
    ClearWindow();
    RunPager(left);
    left = ShownPlace();
    ClearWindow();
    const int chosen = BookPicker(CurrentBook);
    // A book other than the one loaded is loaded; so is the book CurrentBook names while
    // the users' guide stands in for it (the first start, a missing file), which else
    // could never be opened from here.
    if (chosen != 0 && (chosen != CurrentBook || UsersGuideStandsIn())) {
      ClearWindow();
      OpenBook(chosen);
    }
  }
}

void ShutDown() {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ClearWindow();
  ShowTitleScreen();
  SetTextAttribute(StartAttr);
  NormalCursor();
  if (DirectoryReadOnly) {
    // The other Sorvel's compiled guides and configuration are its own: nothing is
    // removed or recorded, and the user is told why the place read is not kept.
    WriteText(std::string(kDirectoryInUse));
    NewLine();
    ErrorBeep();
    return;
  }
  if (!KeepCompiled) RemoveCompiledGuides();
  LastLineRead = LineToRecord();
  SaveConfig();
  // The results of a search live in memory and go with the run that made them.
  if (!LastSearch.empty()) TryEraseFile(kResultsFile);
}

int RunProgram() {
  // The directory is this run's (or found another Sorvel's) from the first file read to
  // the last one written; the lock goes however the run ends.
  TakeDirectory();
  struct Release {
    ~Release() { ReleaseDirectory(); }
  } release;
  int code = 0;
  try {
    try {
      StartUp();
      ChooseFirstDocument();
      LoadDocument();
      RunMainLoop();
    } catch (const ShutDownRequest&) {
      // Alt-X, however deeply the screen that took it was nested: nothing of the screens
      // ran on the way up, so the state saved is the state the user left.
      ShutDown();
    }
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
