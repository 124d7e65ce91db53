// The study guide title list "sorvel.sgl", held in GuideTable.
#pragma once

// A title's width in the list and in GuideTable.
constexpr int kGuideTitleWidth = 40;

// Reads the list into GuideTable and sets GuideCount; CurrentGuide becomes 1 when the
// list file exists, else 0.
void LoadGuideList();
