// The reading screen: 23 lines between a title bar and a key bar.
#pragma once

void RunPager();
void DrawPagerFrame();
void DrawPage();

// The number of the line on the top row in the loaded document (1 for the first line),
// or 1 when no page of it is shown.
int TopLineNumber();
