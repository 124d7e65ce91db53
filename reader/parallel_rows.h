// The rows of the parallel view: two translations side by side in two columns of 39,
// each verse starting on the same row in both and the shorter side padded with blank
// rows, so that the pager's keys, which move whole rows, scroll both together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/translation.h"

struct LineNode;

inline constexpr size_t kColumnWidth = 39;
// The rule between the columns, in column 40 of every row of a verse (a vertical line).
inline constexpr char kColumnRule = '\xB3';

// The rows of a document's lines read in the left-hand translation (a book, a compiled
// guide or the search results, as loaded): each verse as its reference and text on the
// left (rows that begin with the reference, as the document's lines do, so that going
// to a verse and the index find them alike) and the same verse of `right` on the right
// (its chapter:verse and text, or why it has none); the lines between verses (headings,
// separators, the guide's frame) as they were, across the whole row.
std::vector<std::string> ParallelRows(const LineNode* first, const Translation& left,
                                      const Translation& right);

// True for a row of a verse in the parallel view (both columns and the rule).
bool IsParallelRow(std::string_view row);
