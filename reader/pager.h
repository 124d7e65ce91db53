// The reading screen: 23 lines between a title bar and a key bar, moved by the keys of
// its table; the index, the study guides, the export, go-to and the word search open
// from it.
#pragma once

#include "shell/globals.h"

// `left` is the place the reader left the pager from for the book picker: the history
// keeps it when the page shown on coming back is another one. None (no document) on the
// first entry.
void RunPager(const ReadingPlace& left = {});
