// Two small dialogues of the study guide menu, written below the list box: W writes the
// highlighted guide to a disk file or a printer or serial device (a device's output
// ends with a form feed line), and O switches whether compiled guides stay on disk.
#include "guides/write_guide.h"

#include <string>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "console/line_editor.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/own_files.h"

namespace {

constexpr char kFormFeed = 12;

// The question that offers the other setting, and where its answer field starts: right
// after the question as CenterText places it.
std::string OptionQuestion() {
  return KeepCompiled ? "Save disk space: Make Compiled Study Guides Temporary Files? "
                      : "Save time: Make Compiled Study Guides Stay Active Files? ";
}

}  // namespace

int WriteGuideText(TextFile& out, TextFile& source, int guide) {
  int code = TryWrite(out, GuideTitleAt(guide) + "\r\n");
  while (code == 0 && !AtEnd(source)) code = TryWrite(out, ReadLine(source, 255) + "\r\n");
  Close(source);
  return code;
}

int FinishGuideFile(TextFile& out, int code) {
  const int closeCode = TryClose(out);
  return code != 0 ? code : closeCode;
}

void ShowSaveError(int row, int code) {
  ClearRow(row);
  ShowBlinking(row, SaveErrorMessage(code), NormalColor);
  GiveWarning();
}

bool WriteGuideTo(int guide, const std::string& name, int row, std::string_view busy,
                  bool formFeed) {
  const bool own = IsOwnFile(name);
  if (own || (DirectoryReadOnly && WritesIntoWorkingDirectory(name))) {
    ClearRow(row);
    ShowBlinking(row, own ? "*** CANNOT WRITE A FILE ONTO ITSELF ***" : kDirectoryInUse,
                 NormalColor);
    GiveWarning();
    return false;
  }
  TextFile target;
  int code = TryCreateWhole(target, name);
  if (code == 0) {
    // For a file, only the scratch copy exists so far: a source that is gone ends the
    // run here with the target as it was, the scratch copy erased on the way out.
    TextFile source;
    OpenRead(source, IntToText(guide) + ".sgl");
    ShowBlinking(row, busy, NormalColor);
    PresentScreen();
    code = WriteGuideText(target, source, guide);
    if (code == 0 && formFeed) code = TryWrite(target, std::string(1, kFormFeed) + "\r\n");
    // Closing flushes the last of the text, so a full disk or a failing printer may
    // only show here; for a file it also puts the new text in the target's place.
    code = FinishGuideFile(target, code);
  }
  if (code != 0) ShowSaveError(row, code);
  return code == 0;
}

void WriteGuide() {
  const int n = CurrentGuide;
  ClearRow(15);
  WriteCentredRow(16, "Write Study Guide #" + IntToText(n) + ", Esc=Cancel");
  WriteCentredRow(18, "VALID DOS filename to write to disk, ");
  WriteCentredRow(19, "or the location of your printer");
  WriteCentredRow(20, "(ie. PRN, LPT1, LPT2, COM1, COM2, etc.)");
  MoveCursor(25, 22);
  WriteText("Write to: ");
  std::string name;
  const EditEnd end = EditLine(35, 22, 30, name, InsertMode, LastEditKey);
  name = UpperText(name);
  // CON would write the guide over the dialogue itself.
  if (name.empty() || name == "CON" || end == EditEnd::kEsc) return;

  // A target that cannot be made or written (a missing directory, a full disk, a
  // printer that is not there) is told as the save before a remove tells it, where the
  // writing message stands. The device test is a substring test of the device list, so
  // plain files named COM, A or T1 get the form feed too, and LPT4 and NUL do not.
  WriteGuideTo(n, name, 24, "*** WRITING YOUR STUDY GUIDE ***", GetsFormFeed(name));
}

void GuideOptions() {
  ClearRow(15);
  ClearRow(16);
  WriteCentredRow(16, "Study Guide Options:  (answer Yes to accept)");
  const std::string question = OptionQuestion();
  WriteCentredRow(18, question);
  const int field =
      1 + (kScreenCols - static_cast<int>(question.size())) / 2 + static_cast<int>(question.size());
  std::string answer;
  EditLine(field, 18, 3, answer, InsertMode, LastEditKey);
  if (answer.empty() || UpperText(answer)[0] != 'Y') return;
  ToggleKeepCompiled();
}
