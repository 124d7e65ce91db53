// G in the pager: go to any verse by its reference, in the loaded book or another one.
#pragma once

#include <string>

#include "text/reference.h"

struct LineNode;

// Asks on row 25 for a reference, offering the verse on the top row, and sets PageStart
// to the first line of the verse given, loading its book when it is not the loaded one.
// A reference that names nothing is told on row 25 and leaves PageStart on the old page.
void GoToReference();

// The line of the loaded document that begins the verse (a chapter alone means its
// first verse, a book alone the document's first line), or nullptr when the document
// has no such verse. The document must be the book `ref.book`.
LineNode* FindVerseLine(const BibleRef& ref);

// The reference of the verse on the top row: the verse whose line it is or continues,
// or, on a heading or other line between verses, the next verse on the page. Empty when
// the page shows no verse (the users' guide).
std::string TopRowReference();
