// The translations' UTF-8 text in the screen's code page. Every screen, search and file
// of the program holds text as code page 437 bytes, one byte a character, so a
// translation's line is made so once, when it is read from its book file, and never
// again: what the pager shows, the search looks at and a compiled guide copies is the
// same text.
#pragma once

#include <string>
#include <string_view>

// Appends the code page's form of UTF-8 text. ASCII stays as it is. A character that
// the code page has above 127 becomes its code (á é í ó ú ñ Ñ ü ¿ ¡ É, and â ê î ô û);
// the marks that stand where a keyboard types ASCII become that ASCII (curly quotes,
// dashes, the no-break space: the forms of typed text); any other Latin letter with a
// mark becomes the letter without it (Á is A, Ś is S); combining marks are dropped; and
// anything else, a broken sequence too, is "?". A character never becomes a control
// code, so no text can forge a verse marker.
void AppendUtf8AsCodePage(std::string_view utf8, std::string& out);

// The same in place; text of plain ASCII is left untouched at the cost of one look.
void MakeCodePageText(std::string& text);
