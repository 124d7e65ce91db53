// The colours that the display settings give the words of the KJV text: the translators'
// added words (the KJV's italics) dim, or underlined on a monochrome display, and the
// words of Christ red. Both settings are off unless the configuration or a pager key
// turns them on; the export and every file written keep the plain text. And the marks
// of the results of a search for Strong's numbers: the words that carry them.
#pragma once

#include <cstdint>
#include <vector>

#include "reader/verse_lines.h"

struct LineNode;

// True while either setting is on, or the results of a search for a number are shown.
bool WordColoursOn();

// Gives the characters of the line the colours of their words, one attribute per byte of
// the line's text (each the normal colour on entry); nothing changes while
// WordColoursOn() is false or for a line of no verse.
void ColourLineWords(const LineNode* line, VerseTagsOfLines& tags, std::vector<uint8_t>& attrs);
