// The loaded document: a doubly linked list of display lines behind ListHead, built
// from one text file (a book, a compiled study guide or the users' guide).
#pragma once

struct LineNode;

void LoadDocument();
void FreeDocument();
// True while the users' guide is loaded in place of the document LastFileRead names (a
// first run, or a missing file): its lines are no lines of that document.
bool UsersGuideStandsIn();

// A line of the loaded document kept by a screen across calls that may replace the
// document: it gives the line back while that document is loaded, and none (which
// DrawPage takes as the first line) once the document has been freed.
struct KeptLine {
  LineNode* line;
  int document;  // DocumentsFreed when the line was kept
};
KeptLine KeepLine(LineNode* line);
LineNode* KeptLineNow(const KeptLine& kept);
