// The notes document as the pager shows it: the lines of the verse's notes in the form
// of the document files (a marker column first; a blank row is a character 255, which
// the loader keeps where it drops an empty line), held in memory under their own name.
// Like the search results they stand in for the document read before them, which the
// configuration goes on naming.
#include "reader/notes_view.h"

#include <chrono>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "reader/document.h"
#include "reader/goto.h"
#include "shell/globals.h"
#include "text/verse_notes.h"

namespace {

// How long the refusal stays on the bottom row before the key bar comes back.
constexpr std::chrono::milliseconds kMessageTime{1500};
constexpr std::string_view kNoNotes = "*** NO NOTES IN THIS DATA DIRECTORY ***";
constexpr std::string_view kNoSuchVerse = "*** NO SUCH VERSE ***";

std::string DocumentText(const VerseNotes& notes) {
  std::string text;
  for (const std::string& line : notes.lines) {
    text += ' ';
    text += line.empty() ? std::string("\xFF") : line;
    text += "\r\n";
  }
  return text;
}

// The verse a reference starts at: its first verse, the first of its chapter, or of
// its book.
VersePlace FirstVerse(const ReferenceSpan& span) {
  VersePlace place = span.first;
  if (place.chapter == 0) place.chapter = 1;
  if (place.verse == 0) place.verse = 1;
  return place;
}

}  // namespace

NotesMade OpenVerseNotes(const VersePlace& verse, std::string& error) {
  VerseNotes notes;
  const NotesMade made = BuildVerseNotes(verse, notes, error);
  if (made != NotesMade::kMade) return made;
  HoldText(kNotesFile, DocumentText(notes));
  OpenHeldDocument(kNotesFile, notes.title);
  PageTop = PageStart = ListHead->next;
  return made;
}

void ShowNotesOfTopRow() {
  LineNode* const shown = PageTop;
  PageStart = shown;
  // A reference written on the top row, else the top row's verse; in the notes a row
  // without a reference has none (they are the notes of the verse already).
  std::string offered = TopRowWrittenReference();
  if (offered.empty() && DocPath != kNotesFile) offered = TopRowReference();
  std::vector<ReferenceSpan> spans;
  if (offered.empty() || !ParseReferenceList(offered, spans)) {
    ErrorBeep();
    return;
  }
  std::string error;
  const NotesMade made = OpenVerseNotes(FirstVerse(spans.front()), error);
  if (made == NotesMade::kMade) return;
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ShowBlinking(kScreenRows, made == NotesMade::kNoSuchVerse ? kNoSuchVerse : kNoNotes, NormalColor);
  ClearToEndOfLine();
  ErrorBeep();
  Pause(kMessageTime);
}
