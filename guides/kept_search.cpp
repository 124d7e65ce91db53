// Keeping a search as a study guide. The guide is made the way every guide is: from a
// guide file that the add dialogue reads, cleans and numbers, so compiling, writing,
// removing and the options work on it as on any other. Only the file is made here, in
// the guide file format, from the references the search kept; it is held in memory
// under a name of its own while the dialogue runs, so nothing is written for it and
// nothing of it can be left behind.
#include "guides/kept_search.h"

#include <string>

#include "console/file_services.h"
#include "console/helpers.h"
#include "guides/add_remove.h"
#include "guides/write_guide.h"
#include "shell/globals.h"

namespace {

constexpr int kHintRow = 17;

// The search as the guide's title, read back whole by adding. Adding drops a first line
// that begins with ";" (a comment), so such a search keeps its words behind "Find: ";
// and it cuts a line before " ;" (a trailing comment), so a blank before a ";" is
// written as the other blank of the code page (255), which shows the same.
std::string GuideTitle() {
  std::string title = LastFoundSearch;
  if (title.empty() || title[0] == ';') title = "Find: " + title;
  for (size_t at = title.find(" ;"); at != std::string::npos; at = title.find(" ;", at))
    title[at] = '\xFF';
  return title;
}

std::string KeptFileText() {
  std::string body = GuideTitle() + "\r\n";
  for (const std::string& ref : LastFoundRefs) body += ref + "\r\n";
  return body;
}

}  // namespace

bool HaveSearchToKeep() {
  return !LastFoundRefs.empty();
}

void KeepSearchAsGuide() {
  HoldText(kKeptSearchFile, KeptFileText());
  std::string name(kKeptSearchFile);
  AddGuideFrom(name);
  // Whatever the dialogue did, the file has served: it is no guide of its own.
  TryEraseFile(kKeptSearchFile);
}

void DrawKeepSearchHint() {
  if (HaveSearchToKeep()) WriteCentredRow(kHintRow, "F=Keep the last search as a guide");
}
