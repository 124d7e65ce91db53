// C in the pager: the notes of a verse (the commentaries, its related verses and the
// references the notes cite) as a document of their own, made in memory.
#pragma once

#include <string_view>

#include "reader/held_documents.h"
#include "text/reference.h"
#include "text/verse_notes.h"

// The notes document is held in memory under kNotesFile (reader/held_documents.h).

// The C key: the notes of the first reference written on the top row, or else (outside
// the notes themselves) of the top row's verse, loaded in place of the current document with
// PageStart on their first line. Without a verse the page stays and the error beep
// sounds; for a verse that does not exist, or a data directory without notes, a message
// blinks on row 25 as well. The caller redraws the pager.
void ShowNotesOfTopRow();

// The kind of the notes' id in the history: "NOTES JOH 3:16".
inline constexpr std::string_view kNotesKind = "NOTES";

// The history's way back to the notes: the notes of the verse an id names after its kind
// ("JOH 3:16") made and opened again. False, having said why on row 25, when they
// cannot be (the notes gone from the data directory meanwhile).
bool OpenNotesAgain(std::string_view verse);

// Makes the verse's notes, loads them in place of the current document and puts
// PageStart on their first line. Anything but kMade leaves the document as it was, with
// the reason in `error`.
NotesMade OpenVerseNotes(const VersePlace& verse, std::string& error);
