// The guide files kept in step: an add touches the title list and a new source, a
// remove the compiled guides, the sources after the removed one and the list. Each is
// recorded in a small journal before its first change, so that an add or remove cut
// short (a crash, a kill, a full disk ending the run) is finished or undone by the next
// start or study guide command before anything reads the guides. Every title then opens
// its own guide's source, old or new.
#pragma once

#include <string>
#include <string_view>

// Finishes or undoes the operation a journal left by an earlier run shows unfinished,
// after checking it against the files: a journal whose numbers do not fit the list, or
// whose files are not there as finishing needs them, is set aside as "~sgl~.bad" and
// nothing is changed. A read-only run leaves the journal alone.
enum class GuideRecovery {
  kNone,      // no journal
  kReplayed,  // finished or undone: the caller reloads the list
  kSetAside,  // the caller tells kJournalSetAside
};
GuideRecovery RecoverGuideFiles();
inline constexpr std::string_view kJournalSetAside =
    "*** THE GUIDE JOURNAL DOES NOT MATCH THE GUIDES: SET ASIDE AS ~sgl~.bad ***";
// RecoverGuideFiles for the study guide menu and its dialogues: a journal set aside is
// told on the row, blinking, with the dialogues' warning. True when the guide files
// changed (the caller reloads the list).
bool RecoverAndTell(int row, int normalColour);

// The lines of the title list file, or -1 when there is none.
int CountListLines();

// An add of guide n, the list having listLines lines (-1: no list file) before it:
// BeginAddJournal records it, AppendListTitle gives the list its new last line, and
// EndGuideJournal closes the record once the source stands complete. Undone if cut short.
void BeginAddJournal(int n, int listLines);
void AppendListTitle(int listLines, const std::string& title);
void EndGuideJournal();

// Removes guide n of count: records the remove, erases the compiled guides from n on
// (their numbers are about to mean other guides), moves each later source down one
// number, erases the last number's source, drops line n of the list and closes the
// record. Finished, from where it stopped, if cut short.
void RemoveGuideFiles(int n, int count);
