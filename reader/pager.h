// The reading screen: 23 lines between a title bar and a key bar, moved by the keys of
// its table; the index, the study guides, the export, go-to and the word search open
// from it.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "shell/globals.h"

// `left` is the place the reader left the pager from for the book picker: the history
// keeps it when the page shown on coming back is another one. None (no document) on the
// first entry.
void RunPager(const ReadingPlace& left = {});

// The pager's help page, line by line, as ? and H show it.
std::vector<std::string> PagerHelpLines();
// The keys of the pager's table (letters upper-cased, as the table looks them up), and
// the keys that the lines of its help page tell of (as typed): a test holds them to
// each other, so that the page tells of every key and of no other.
std::vector<Key> PagerTableKeys();
std::vector<Key> PagerHelpKeys();
