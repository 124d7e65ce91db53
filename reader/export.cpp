// W in the pager: writes the loaded document to a file or device that the user names.
// The document's file is read again, not the lines in memory, and each of its lines is
// written less its marker column. Printers and serial lines get a closing form feed.
//
// Guards keep the user's files safe. A target that is one of the program's own files
// (the document's own file among them) is refused before anything is touched. An
// existing file is replaced whole or not at all: the text goes to a scratch file beside
// it that takes its place only once complete. A target that cannot be created or
// written is reported inside the box with the study guide dialogues' error messages and
// warning, and the pager comes back; the run goes on. The document file is opened
// before the target, so one that is gone or cannot be read is told the same way, and
// no target is made for it.
#include "reader/export.h"

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "console/line_editor.h"
#include "shell/globals.h"
#include "shell/own_files.h"

namespace {

constexpr int kBoxWidth = 50;
constexpr int kLineLimit = 255;
constexpr int kFieldWidth = 30;
// How long a message of the box stands before the pager comes back.
constexpr std::chrono::seconds kMessageTime{2};

void DrawExportBox() {
  DrawBox(14, 7, 65, 17);
  SetWindow(15, 9, 64, 17);
  ClearWindow();
  MoveCursor(1, 2);
  WriteText(CenterText("Write Current Sorvel File", kBoxWidth));
  MoveCursor(2, 3);
  WriteText(RepeatChar(48, '\xC4'));
  MoveCursor(1, 4);
  WriteText(CenterText("VALID DOS filename to write to disk,", kBoxWidth));
  MoveCursor(1, 5);
  WriteText(CenterText("or the location of your printer", kBoxWidth));
  MoveCursor(1, 6);
  WriteText(CenterText("(ie. PRN, LPT1, LPT2, COM1, COM2, etc.)", kBoxWidth));
  MoveCursor(5, 8);
  WriteText("Write to: ");
}

// Row 2 of the box cleared and the text written there blinking, centred in the box.
void ShowBoxMessage(std::string_view text) {
  MoveCursor(1, 2);
  ClearToEndOfLine();
  SetForeground(NormalColor + 128);
  WriteText(CenterText(text, kBoxWidth));
  SetForeground(NormalColor);
}

// Copies the open document to the open target; 0 or the DOS error number of the first
// failed write. The document is read with the stopping operations. The message stays
// blinking until the pager redraws.
int CopyDocument(TextFile& document, TextFile& target, bool formFeed) {
  ShowBoxMessage("*** Writing Sorvel File ***");
  int code = 0;
  while (code == 0 && !AtEnd(document)) {
    const std::string line = ReadLine(document, kLineLimit);
    code = TryWrite(target, (line.empty() ? line : line.substr(1)) + "\r\n");
  }
  Close(document);
  if (code == 0 && formFeed) code = TryWrite(target, "\f\r\n");
  return code;
}

}  // namespace

void ExportDocument() {
  DrawExportBox();
  std::string target;
  EditLine(15, 8, kFieldWidth, target, InsertMode, LastEditKey);
  target = UpperText(target);
  // Esc leaves the field empty too. CON would write over the screen itself.
  if (target.empty() || target == "CON") return;

  // A read-only run writes nothing into the directory another Sorvel holds, whose
  // scratch files that one alone may make and remove.
  const bool own = IsOwnFile(target);
  if (own || (DirectoryReadOnly && WritesIntoWorkingDirectory(target))) {
    ShowBoxMessage(own ? "*** CANNOT WRITE A FILE ONTO ITSELF ***" : kDirectoryInUse);
    ErrorBeep();
    // The pager redraws at once when the export returns; the pause keeps the refusal
    // on the screen long enough to be read.
    Pause(kMessageTime);
    return;
  }

  // The document's own file may be gone while its lines are still shown (removing a
  // study guide takes its compiled document with it), or be unreadable. Nothing can be
  // copied then, and the target is not touched; ending the run for it would lose the
  // reader's place. The message names the real reason.
  TextFile document;
  if (const int code = TryOpenRead(document, DocPath)) {
    ShowBoxMessage(code == ioerr::kFileNotFound ? "*** FILE NOT FOUND ***"
                                                : SaveErrorMessage(code));
    GiveWarning();
    return;
  }

  TextFile out;
  int code = TryCreateWhole(out, target);
  if (code == 0) {
    code = CopyDocument(document, out, GetsFormFeed(target));
    // Closing flushes the last of the text, so a full disk or a missing printer may
    // only show here; for a file it is also what puts the new text in the target's
    // place. After a failure the target is as it was (a device keeps what reached it).
    const int closeCode = TryClose(out);
    if (code == 0) code = closeCode;
  }
  if (code != 0) {
    ShowBoxMessage(SaveErrorMessage(code));
    GiveWarning();
    return;
  }
  Pause(kMessageTime);
  ErrorBeep();
}
