// The notes of a verse without the screen, for pipes and scripts: the same document the
// pager's C makes, from the notes files of the current directory, written as UTF-8.
#include "shell/notes_command.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "shell/print_verses.h"
#include "text/reference.h"
#include "text/verse_notes.h"

int RunNotesCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  std::vector<std::string> args(argv, argv + argc);
  std::string text;
  for (const std::string& arg : TypedArguments(args)) {
    if (!text.empty()) text += ' ';
    text += arg;
  }
  std::vector<ReferenceSpan> spans;
  if (text.empty() || !ParseReferenceList(text, spans)) {
    std::fputs(text.empty() ? "sorvel: --notes needs a reference (sorvel --notes John 3:16)\n"
                            : ("sorvel: '" + Cp437ToUtf8(text) + "' is no reference\n").c_str(),
               err);
    return kUsageError;
  }
  const ReferenceSpan& span = spans.front();
  VersePlace verse = span.first;
  if (verse.chapter == 0) verse.chapter = 1;
  if (verse.verse == 0) verse.verse = 1;
  VerseNotes notes;
  std::string error;
  NotesMade made;
  try {
    made = BuildVerseNotes(verse, notes, error);
  } catch (const ProgramEnd&) {
    std::fputs("sorvel: cannot read the notes files\n", err);
    return kNamedNothing;
  }
  if (made != NotesMade::kMade) {
    std::fputs(("sorvel: " + error + "\n").c_str(), err);
    return kNamedNothing;
  }
  // Several verses named: the notes are of one, and the user is told which.
  const bool one = spans.size() == 1 && span.last == span.first && span.first.verse != 0;
  if (!one)
    std::fputs(
        ("sorvel: " + notes.title + ", the first verse of " + Cp437ToUtf8(text) + "\n").c_str(),
        err);
  std::string printed = notes.title + "\n\n";
  for (const std::string& line : notes.lines) printed += Cp437ToUtf8(line) + "\n";
  if (std::fwrite(printed.data(), 1, printed.size(), out) != printed.size() ||
      std::fflush(out) != 0) {
    std::fputs("sorvel: cannot write the notes\n", err);
    return kNamedNothing;
  }
  return kPrintedAll;
}
