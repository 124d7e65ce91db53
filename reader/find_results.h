// F (or /) in the pager: the word search's prompt, and its results as a document of
// their own that the pager shows like a compiled study guide.
#pragma once

#include <string_view>

#include "reader/held_documents.h"

// The kind of the results' id in the history: "FIND" and the search ("FIND water").
inline constexpr std::string_view kResultsKind = "FIND";

// The F key: asks for the search on row 25 and, when something is found, leaves the
// results loaded with PageStart on their first line; otherwise PageStart is the page
// that was shown. The caller redraws the pager.
void FindWords();

// Searches for the text and, when a verse answers, makes the results document, loads it
// in place of the current document and returns true. When nothing answers the document
// stays and it returns false. LastSearch becomes the text either way.
bool ShowSearchResults(std::string_view text);

// The message on the bottom row, blinking, with the error beep, for a moment; then the
// caller redraws the bar.
void TellOnBottomRow(std::string_view message);

// Keeps the top line of the document shown as the one the exit records, unless that
// document is itself one made in this run (reader/held_documents.h): for a document
// made in this run that is about to replace it.
void RememberLineBefore();
