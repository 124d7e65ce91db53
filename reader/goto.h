// G in the pager: go to any verse by its reference, in the loaded book or another one.
#pragma once

#include <string>
#include <string_view>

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

// True when the line (as the pager shows it) holds a reference written in the book
// files' form, "JOH 3:16" or "GEN 1:31-2:3": a verse line of a book, a guide or the search
// results, or a line of a verse's notes that cites one. n and N step between such lines.
bool LineHoldsReference(std::string_view text);

// The first reference written on the top row, as people write it ("John 3:16-18"); empty
// when the row holds none.
std::string TopRowWrittenReference();

// What G offers: the first reference written on the top row when it holds one;
// otherwise, in a verse's notes, the verse they are on, and elsewhere the verse on the
// top row (TopRowReference). Empty when there is none of these.
std::string OfferedReference();

// The reference of the verse on the top row: the verse whose line it is or continues,
// or, on a heading or other line between verses, the next verse on the page. Empty when
// the page shows no verse (the users' guide).
std::string TopRowReference();
