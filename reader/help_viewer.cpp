// The help viewer: lists a plain text file, or a screen's help page, and waits for one
// key. There is no paging; a long file scrolls past and its last rows stay above the
// prompt. The viewer sets no colours, so it writes in whatever attribute its caller left.
#include "reader/help_viewer.h"

#include <string>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "console/key_table.h"

namespace {

constexpr int kLineLimit = 255;

void ShowMissingFile() {
  MoveCursor(1, 12);
  WriteText(CenterText("Help file is not available", kScreenCols));
  NewLine();
  NewLine();
  WriteText(CenterText("Hit Any Key ... ", kScreenCols));
}

void ListFile(std::string_view name) {
  TextFile file;
  OpenRead(file, name);
  while (!AtEnd(file)) {
    WriteText(ReadLine(file, kLineLimit));
    NewLine();
  }
  Close(file);
}

// Two box lines and a triangle point at the key to press; written where the listing
// ended, not centred.
void ShowPrompt() {
  WriteText("Hit Any Key \xC4\xC4\x10 ");
}

void WaitForAnyKey() {
  BlockCursor();
  // Any key ends the view, an extended key with both its codes.
  GetWholeKey();
  HideCursor();
}

}  // namespace

void ShowHelpFile(std::string_view name) {
  ClearWindow();
  if (FileExists(name)) {
    ListFile(name);
    ShowPrompt();
  } else {
    ShowMissingFile();
  }
  WaitForAnyKey();
}

void ShowHelpLines(const std::vector<std::string>& lines) {
  ClearWindow();
  for (const std::string& line : lines) {
    WriteText(line);
    NewLine();
  }
  ShowPrompt();
  WaitForAnyKey();
}
