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
#include "reader/find_results.h"
#include "reader/goto.h"
#include "shell/globals.h"
#include "text/data_lines.h"
#include "text/verse_notes.h"

namespace {

// How long the refusal stays on the bottom row before the key bar comes back.
constexpr std::chrono::milliseconds kMessageTime{1500};
constexpr std::string_view kNoNotes = "*** NO NOTES IN THIS DATA DIRECTORY ***";
constexpr std::string_view kNoSuchVerse = "*** NO SUCH VERSE ***";

// The notes' rows, then a closing rule and a page of blank rows: G and C read the
// reference on the top row, and the pager brings a line to the top only when a page's
// worth of lines follows it, so without them the related verses at the end could never
// be followed.
std::string DocumentText(const VerseNotes& notes) {
  std::string text;
  const auto add = [&text](const std::string& line) {
    text += ' ';
    text += line.empty() ? std::string("\xFF") : line;
    text += "\r\n";
  };
  for (const std::string& line : notes.lines) add(line);
  add("");
  add(NotesHeading("End of " + notes.title));
  for (int row = 1; row < kPageLines; ++row) add("");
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

// The reason blinks on the bottom row a moment, with the error beep, over the page.
void TellRefusal(NotesMade made) {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  ShowBlinking(kScreenRows, made == NotesMade::kNoSuchVerse ? kNoSuchVerse : kNoNotes, NormalColor);
  ClearToEndOfLine();
  ErrorBeep();
  Pause(kMessageTime);
}

}  // namespace

NotesMade OpenVerseNotes(const VersePlace& verse, std::string& error) {
  VerseNotes notes;
  const NotesMade made = BuildVerseNotes(verse, notes, error);
  if (made != NotesMade::kMade) return made;
  HoldText(kNotesFile, DocumentText(notes));
  // Notes shown over a held document still stand for the document read before it.
  RememberLineBefore();
  OpenOtherDocument(kNotesFile, notes.title, std::string(kNotesKind) + " " + VersePlaceText(verse));
  PageTop = PageStart = ListHead->next;
  return made;
}

bool OpenNotesAgain(std::string_view verse) {
  BibleRef ref{};
  std::string error;
  NotesMade made = NotesMade::kNoSuchVerse;
  if (ParseReference(verse, ref) && ref.verse != 0)
    made = OpenVerseNotes({ref.book, ref.chapter, ref.verse}, error);
  if (made == NotesMade::kMade) return true;
  TellRefusal(made);
  return false;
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
  if (made != NotesMade::kMade) TellRefusal(made);
}
