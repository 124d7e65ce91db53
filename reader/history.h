// The reader's way back: the places that the far jumps of a run left (the page before a
// reference gone to, a search, the index, a study guide, a book from the book picker),
// walked back and forward as in a web browser. Kept for the run only.
//
// A screen that jumps records the place it leaves: RecordPlace() just before the jump,
// or ReadingPlace from = ShownPlace() before a command that may not move at all and
// RecordJump(from) once its page is shown. A place names its document by the id of
// ShownDocumentId(); going back to a document that is not loaded opens it again by that
// id (the table of document kinds in history.cpp), through the document unit's loads.
#pragma once

#include <string>

#include "shell/globals.h"

// How many places back the history keeps; the oldest goes first.
inline constexpr size_t kHistoryPlaces = 100;

// The id of the document shown, by which the history opens it again: its own id for a
// document that is no book nor guide ("FIND living water", as OpenOtherDocument was
// given it), "DOC" for the users' guide, else the configuration's id ("KJV 43",
// "CSG 2").
std::string ShownDocumentId();
// The document shown and the line on its top row.
ReadingPlace ShownPlace();

// Records the place shown as the one to come back to, before a jump. A jump forgets
// the places gone back from (as a browser does); the same place twice running is kept
// once.
void RecordPlace();
// Records `from` when the page shown now is another place: for a command that may have
// left the page where it was (a reference that names nothing, Esc in a dialogue).
void RecordJump(const ReadingPlace& from);

bool CanGoBack();
bool CanGoForward();
// Back to the place last recorded, or forward to the one last gone back from: the
// place's document is opened again when it is not the one loaded, as any load opens it
// (the loading message, the users' guide for a missing file), and PageStart is its
// line (the first line of the users' guide standing in). The caller draws the page.
// False, with nothing changed, when there is no such place, or when its document cannot
// be made again (a search that no longer finds anything, which says so).
bool GoBack();
bool GoForward();
