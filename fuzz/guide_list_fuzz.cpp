// Arbitrary "sorvel.sgl" bytes: at most 99 titles of at most 40 characters, and the study
// guide menu moving over whatever list came of it, from a configured guide that may lie
// beyond it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "guides/guide_list.h"
#include "guides/guide_menu.h"
#include "shell/globals.h"

int fuzz::FuzzGuideList(const uint8_t* data, size_t size) {
  HeadlessConsole& con = fuzz::FreshRun(0);
  fuzz::Put("sorvel.sgl", std::string(reinterpret_cast<const char*>(data), size));
  if (!fuzz::Call(LoadGuideList)) return 0;
  if (GuideCount < 0 || GuideCount > kMaxGuides) fuzz::Fail("guide count outside the table");
  for (int i = 1; i <= kMaxGuides; ++i)
    if (GuideTitleAt(i).size() > 40) fuzz::Fail("guide title longer than 40");
  fuzz::LoadSmallBook();
  CurrentGuide = 1 + static_cast<int>(size % 120);  // a configured number, maybe beyond
  GuideListTop = CurrentGuide - 8 < 1 ? 1 : CurrentGuide - 8;
  con.Keys("<End><PgUp><Up><PgDn><Down><Home><PgDn><PgDn><Up><Esc>");
  fuzz::Call(StudyGuideMenu);
  if (GuideCount > 0 && (CurrentGuide < 1 || CurrentGuide > kMaxGuides))
    fuzz::Fail("the highlight left the list");
  if (GuideListTop < 1 || GuideListTop > kMaxGuides) fuzz::Fail("the list scrolled out of range");
  return 0;
}
