// The study guide title list "sorvel.sgl" and the study guide menu.
#pragma once

void LoadGuideList();
void DrawGuideList();
void StudyGuideMenu();
