// The loaded document: a doubly linked list of display lines behind ListHead, built
// from one text file (a book, a compiled study guide or the users' guide).
#pragma once

struct LineNode;

void LoadDocument();
void FreeDocument();

// Positions in the loaded document that outlive its nodes: the number of a line (1 for
// the first; 0 for no line, or one that is not in the document), and the line of a
// number (none when the document has no such line, which DrawPage takes as its first).
int LineNumberOf(const LineNode* line);
LineNode* LineAt(int number);
