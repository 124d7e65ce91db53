// Adding a study guide from a text file the user wrote (title line, ";" comments, then
// headings and references) and removing the highlighted guide, optionally saving it in
// the same format first, with the later guides renumbered so the list has no gaps.
#include "guides/add_remove.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "console/line_editor.h"
#include "guides/guide_list.h"
#include "guides/journal.h"
#include "guides/write_guide.h"
#include "shell/globals.h"

namespace {

// A new guide's source is written under this name and takes its own only when
// complete, so a failing disk never leaves a part of a source under a guide's name.
constexpr const char* kSourceScratch = "~src~.tmp";

std::string SourceName(int guide) {
  return IntToText(guide) + ".sgl";
}

std::string CompiledName(int guide) {
  return IntToText(guide) + ".csg";
}

void EraseIfThere(const std::string& name) {
  if (FileExists(name)) EraseFile(name);
}

// A line of a guide file as adding sees it: leading blanks gone and cut before its
// first " ;" (a trailing comment). Any blanks that stood before the cut stay.
std::string Uncomment(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  line = first == std::string_view::npos ? std::string_view() : line.substr(first);
  return std::string(line.substr(0, line.find(" ;")));
}

// Comment lines and lines left empty or all blanks are dropped.
bool Survives(const std::string& line) {
  return !line.empty() && line[0] != ';' && line.find_first_not_of(' ') != std::string::npos;
}

// The first surviving line of the file is the title; trailing blanks are cut before
// the line is looked at. Empty when the file has none.
std::string ReadTitle(TextFile& in) {
  while (!AtEnd(in)) {
    const std::string title = Uncomment(TrimRight(ReadLine(in, 255)));
    if (Survives(title)) return title;
  }
  return {};
}

// The save before a remove. False when the file was refused or could not be made or
// written; the reason is shown and the guide stays, since the user asked for a copy
// first.
bool SaveGuide(int n, const std::string& name) {
  return WriteGuideTo(n, name, 22, "*** SAVING YOUR STUDY GUIDE ***", false);
}

}  // namespace

void AddGuideFrom(std::string& name) {
  if (RecoverAndTell(22, NormalColor)) LoadGuideList();
  if (GuideCount >= kMaxGuides) {
    ShowBlinking(22, "*** STUDY GUIDES LIST IS FULL *** REMOVE SOMETHING FIRST ***", NormalColor);
    GiveWarning();
    return;
  }
  ClearRow(15);
  WriteCentredRow(16, "ADD Study Guide from Disk [drive:] [path] filename");
  ClearRow(17);
  MoveCursor(1, 18);
  WriteText(CenterText("Load from : ", 50));
  EditLine(32, 18, 30, name, InsertMode, LastEditKey);
  if (name.empty()) return;
  if (!FileExists(name)) {
    ErrorBeep();
    ShowBlinking(20, "*** FILE NOT FOUND ***", NormalColor);
    GiveWarning();
    return;
  }

  TextFile in;
  OpenRead(in, name);
  const int n = GuideCount + 1;
  // The list line comes first, whole: the list may hold more than the 40 characters
  // shown. Until the source below stands complete, the journal has the add undone by
  // the next start should the run end on the way.
  const int listLines = CountListLines();
  BeginAddJournal(n, listLines);
  AppendListTitle(listLines, ReadTitle(in));

  ShowBlinking(22, "*** ADDING YOUR STUDY GUIDE ***", NormalColor);
  PresentScreen();
  // A compiled document left under the new number (by a list edited by hand) belongs
  // to some other guide; it must not be shown as this one.
  EraseIfThere(CompiledName(n));
  ScratchFile source(kSourceScratch);
  source.Create();
  while (!AtEnd(in)) {
    const std::string line = Uncomment(ReadLine(in, 255));
    if (Survives(line)) WriteLine(source.file, line);
  }
  Close(in);
  // Any old file of the new number's name is replaced.
  source.Commit(SourceName(n));
  EndGuideJournal();
  LoadGuideList();
  CurrentGuide = n;
}

void AddGuide() {
  AddGuideFrom(LoadFromName);
}

void RemoveGuide() {
  // The menu's list was read before an operation of another run was finished or undone:
  // the user sees the list as it now stands before choosing again.
  if (RecoverAndTell(22, NormalColor)) {
    LoadGuideList();
    return;
  }
  const int n = CurrentGuide;
  const int oldCount = GuideCount;
  ClearRow(15);
  WriteCentredRow(16, "Study Guide #" + IntToText(n) + " will be removed");
  WriteCentredRow(18, "Type a VALID DOS filename to save it to first,");
  WriteCentredRow(19, "(blank) Enter = Remove only, Esc = Cancel Remove");
  MoveCursor(1, 20);
  WriteText(CenterText("Save to disk file: ", 60));
  std::string name = SaveToName;
  if (EditLine(40, 20, 30, name, InsertMode, LastEditKey) == EditEnd::kEsc) return;

  bool saved = false;
  if (!name.empty()) {
    SaveToName = name;
    if (!SaveGuide(n, name)) return;
    saved = true;
  }
  // After a save the removing message blinks like the saving one it replaces.
  MoveCursor(1, 22);
  SetForeground(saved ? NormalColor + 128 : NormalColor);
  WriteText(CenterText("*** REMOVING YOUR STUDY GUIDE ***", kScreenCols));
  ClearToEndOfLine();
  SetForeground(NormalColor);
  PresentScreen();

  // The guides from n on change their numbers while their compiled documents would keep
  // theirs, and an existing n.csg is taken as guide n's: all of them go, and are made
  // again from the renumbered sources when next opened. Each source after n moves down
  // one number in one step, its copy replacing the source below it; then the last
  // number goes, and line n leaves the list. The journal has all of it finished by the
  // next start should the run end on the way.
  if (CompiledGuide >= n) CompiledGuide = 0;
  RemoveGuideFiles(n, oldCount);

  LoadGuideList();
  CurrentGuide = std::max(n - 1, 1);
  GuideListTop = std::max(CurrentGuide - 8, 1);
}
