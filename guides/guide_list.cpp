// The study guide title list "sorvel.sgl": its titles read into GuideTable, the
// highlighted guide set to the first when there is a list.
#include "guides/guide_list.h"

#include "console/file_services.h"
#include "shell/globals.h"

namespace {

constexpr const char* kListFile = "sorvel.sgl";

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
      GuideTable[GuideCount] = ReadLine(list, kGuideTitleWidth);
    }
    Close(list);
  }
  for (int i = GuideCount + 1; i <= kMaxGuides; ++i) GuideTable[i].clear();
}
