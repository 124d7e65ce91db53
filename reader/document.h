// The loaded document: a doubly linked list of display lines behind ListHead, built
// from one text file (a book, a compiled study guide or the users' guide).
#pragma once

void LoadDocument();
void FreeDocument();
