// The reading screen: 23 lines between a title bar and a key bar, moved by the keys of
// its table; the index, the study guides, the export, go-to and the word search open
// from it.
#pragma once

void RunPager();
