// The reading screen: 23 lines between a title bar and a key bar.
#pragma once

void RunPager();
void DrawPagerFrame();
void DrawPage();
