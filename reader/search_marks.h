// The words of the last search marked on the page: in the search's results and in every
// document reached from them, wherever a verse shows a word the search asked for, until
// the next search or U hides them. n and N in the pager go to the next and the previous
// line holding such a word.
#pragma once

#include <cstddef>
#include <vector>

struct LineNode;

// True when a search has found verses in this run, so that there are words to mark.
bool HaveSearchMarks();
// Whether the marks are drawn: from a search that finds verses on, off after U, on
// again with n or N.
bool SearchMarksShown();
void ShowSearchMarks(bool shown);

// The bytes [start, end) of the line's text that hold a word of the search, in order;
// none while the marks are hidden, and on a line of no verse (a heading, a frame line).
struct MarkOnLine {
  size_t start = 0;
  size_t end = 0;
};
std::vector<MarkOnLine> MarksOnLine(const LineNode* line);

// The first line below `line` that holds a word of the search, or the last one above
// it; null when there is none. Not looked at: whether the marks are shown.
LineNode* NextMarkedLine(LineNode* line);
LineNode* PreviousMarkedLine(LineNode* line);
