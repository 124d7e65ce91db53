// The study guide menu: the list of guides with the highlighted one, and the keys that
// compile, add, remove, write and set the options of guides.
#pragma once

// Draws the list box, the help lines under it and the hint of a search to keep.
void DrawGuideList();
// The menu's key loop; returns on Enter (the guide compiled and loaded) or Esc. Alt-X
// ends the run from here.
void StudyGuideMenu();
