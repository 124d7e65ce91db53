// The loaded document: a doubly linked list of display lines behind ListHead, built
// from one text file (a book, a compiled study guide or the users' guide).
#pragma once

#include <string_view>

void LoadDocument();
void FreeDocument();
// The list part of a load: LineList built from one file of the document format (a
// marker column first on every line), without the title screen and message and without
// touching the document's identity, which is the caller's. The old list must be freed.
void ReadDocumentFile(std::string_view path);
