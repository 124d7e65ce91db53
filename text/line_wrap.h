// Text wrapped into lines for a screen of 80 columns, as book files and the lexicon hold
// it: lines of at most a given number of characters, broken between words, so that the
// lines joined again with one blank between them give the text back exactly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits text into lines of at most width characters (UTF-8, a character however many
// bytes it takes), the first of them preceded by prefix (which counts toward the width). Lines
// break only at a blank that stands alone between two other characters, and that blank is dropped,
// so joining the pieces with one blank between them gives prefix + text back exactly. A word too
// long for a line gets a line of its own.
std::vector<std::string> WrapText(std::string_view prefix, std::string_view text, int width);
