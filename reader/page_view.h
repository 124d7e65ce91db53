// The pager's page as it is drawn: the two bars, the 23 rows of the loaded document,
// and where the top row stands in the document.
#pragma once

struct LineNode;

// The bars around the page, the title naming the loaded document; the window is then
// the 23 rows between them.
void DrawPagerFrame();
// The page from PageStart (the first line when none is named) down, which sets PageTop
// and PageBottom; rows past the end of the document are blank.
void DrawPage();
// One row of the page (1 to 23): the line's text, or a blank row for none.
void DrawPageRow(int row, const LineNode* line);

// The number of the line on the top row in the loaded document (1 for the first line),
// or 1 when no page of it is shown.
int TopLineNumber();
