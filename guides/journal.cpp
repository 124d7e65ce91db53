// The journal of the guide list's adds and removes, "~sgl~.jnl" (a tilde name, like the
// scratch files: no DOS user starts a file name of their own with one). It is written
// whole under a scratch name and put in place in one step, so it is either there and
// complete or not there at all; each step below leaves the files in a state from which
// the journal tells how to go on.
//
// An add is undone: until the source is complete, the new list line may name a source
// that is missing or another guide's left-over, so the list goes back to its old lines
// and the new number's files go. A remove is finished: once sources have moved, going
// back would need the removed one, which is gone; the journal counts the moves done, so
// each source is moved exactly once, and the list line is dropped only while the list
// still has its old number of lines.
#include "guides/journal.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "console/file_services.h"
#include "console/helpers.h"
#include "shell/globals.h"

namespace {

constexpr const char* kListFile = "sorvel.sgl";
constexpr const char* kListScratch = "~sgl~.tmp";
constexpr const char* kSourceScratch = "~src~.tmp";
constexpr const char* kJournal = "~sgl~.jnl";
// Where a journal that does not fit the files is put aside, for whoever wants to look.
constexpr const char* kSetAsideJournal = "~sgl~.bad";
constexpr const char* kJournalScratch = "~jnl~.tmp";
constexpr const char* kAdd = "ADD";
constexpr const char* kRemove = "REMOVE";

struct Journal {
  std::string op;
  int n = 0;
  int count = 0;      // a remove: the number of guides before it
  int listLines = 0;  // the lines of the list before the operation, -1 for no list
  int moved = 0;      // a remove: the last source moved down (n: none yet)
};

std::string SourceName(int guide) {
  return IntToText(guide) + ".sgl";
}

std::string CompiledName(int guide) {
  return IntToText(guide) + ".csg";
}

// Erases a file that may be missing; any other failure is the I/O error stop. Asking
// FileExists first would take a failure to look for the file (no handle left, a disk
// error) for its absence, and leave behind a file that was meant to be gone.
void EraseUnlessMissing(const std::string& name) {
  const int code = TryEraseFile(name);
  if (code != 0 && code != ioerr::kFileNotFound) IoErrorStop(code, name, "cannot erase");
}

void WriteJournal(const Journal& j) {
  ScratchFile scratch(kJournalScratch);
  scratch.Create();
  WriteLine(scratch.file, j.op);
  for (const int value : {j.n, j.count, j.listLines, j.moved})
    WriteLine(scratch.file, IntToText(value));
  scratch.Commit(kJournal);
}

// Opens a file that may be missing: false when it is, the I/O error stop for any other
// failure. FileExists would take a failure to look (no handle left, a disk error) for
// absence, and a list read as missing would be rewritten without its titles.
bool OpenIfThere(TextFile& f, const std::string& name) {
  const int code = TryOpenRead(f, name);
  if (code == ioerr::kFileNotFound) return false;
  if (code != 0) IoErrorStop(code, name, "cannot open");
  return true;
}

// Whether a journal is there is asked of the host directly: the look is no part of the
// command that makes it, and mostly there is none.
bool JournalThere() {
  const std::string path = HostPath(kJournal);
  struct stat st;
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

bool ReadJournal(Journal& j) {
  TextFile in;
  if (!JournalThere() || !OpenIfThere(in, kJournal)) return false;
  j.op = ReadLine(in);
  for (int* value : {&j.n, &j.count, &j.listLines, &j.moved})
    *value = AtEnd(in) ? 0 : TextToInt(ReadLine(in));
  Close(in);
  return true;
}

// The list rewritten whole: its first keep lines (all of them for -1) except line drop
// (0: none), then the appended title if any. Every line is written with its line end,
// so a list whose last line lacked one gets a new title on a line of its own.
void RewriteList(int keep, int drop, const std::string* appended) {
  ScratchFile scratch(kListScratch);
  TextFile list;
  const bool there = OpenIfThere(list, kListFile);
  scratch.Create();
  for (int line = 1; there && !AtEnd(list) && (keep < 0 || line <= keep); ++line) {
    const std::string text = ReadLine(list, 255);
    if (line != drop) WriteLine(scratch.file, text);
  }
  if (there) Close(list);
  if (appended != nullptr) WriteLine(scratch.file, *appended);
  scratch.Commit(kListFile);
}

// Guide `from`'s source becomes guide `to`'s: copied line by line under the scratch
// name, which then replaces the old source in one step. False, with nothing done, when
// the source is missing.
bool CopySource(int from, int to) {
  ScratchFile copy(kSourceScratch);
  TextFile in;
  if (!OpenIfThere(in, SourceName(from))) return false;
  copy.Create();
  while (!AtEnd(in)) WriteLine(copy.file, ReadLine(in, 255));
  Close(in);
  copy.Commit(SourceName(to));
  return true;
}

void UndoAdd(const Journal& j) {
  if (j.listLines < 0) {
    EraseUnlessMissing(kListFile);
  } else if (CountListLines() > j.listLines) {
    RewriteList(j.listLines, 0, nullptr);
  }
  EraseUnlessMissing(SourceName(j.n));
  EraseUnlessMissing(CompiledName(j.n));
}

// The remove from where the journal says it stands. Every step may be done again: an
// erasure finds its file gone, a move is redone only while its source still holds the
// guide to move (the next move has not begun), and the list line goes only once.
void FinishRemove(Journal j) {
  for (int i = j.n; i <= j.count; ++i) EraseUnlessMissing(CompiledName(i));
  for (int i = j.moved + 1; i <= j.count; ++i) {
    // A source missing from a hand-edited directory leaves its title naming none, as it
    // did before the remove: that guide's Enter tells the user so.
    if (!CopySource(i, i - 1)) EraseUnlessMissing(SourceName(i - 1));
    j.moved = i;
    WriteJournal(j);
  }
  EraseUnlessMissing(SourceName(j.count));
  if (CountListLines() == j.listLines) RewriteList(-1, j.n, nullptr);
  EndGuideJournal();
}

// Whether the journal is one that an add or remove of these very files wrote, cut short
// at a step it can go on from: its numbers fit the list as it now stands, and the files
// that finishing needs are there. The list has the lines it had before the operation,
// or those it has after its one change (an add's title appended, a remove's line
// dropped, which a remove does only once every source has moved).
bool MatchesTheFiles(const Journal& j) {
  const int lines = CountListLines();
  if (j.op == kAdd) {
    // The new guide's number follows the list's last line, and a list may hold 99.
    if (j.listLines < -1 || j.listLines >= kMaxGuides || j.n != std::max(j.listLines, 0) + 1)
      return false;
    return lines == j.listLines || lines == j.n;
  }
  if (j.op != kRemove) return false;
  // The guides counted are the list's lines, at most the 99 the table holds.
  if (j.n < 1 || j.count < j.n || j.count > kMaxGuides || j.moved < j.n || j.moved > j.count)
    return false;
  if (j.listLines != j.count && !(j.count == kMaxGuides && j.listLines > kMaxGuides)) return false;
  if (lines == j.listLines - 1) return j.moved == j.count;
  if (lines != j.listLines) return false;
  // Every source still to move down, the last number's among them, is there.
  for (int i = j.moved + 1; i <= j.count; ++i) {
    TextFile source;
    if (!OpenIfThere(source, SourceName(i))) return false;
    Close(source);
  }
  return true;
}

}  // namespace

int CountListLines() {
  TextFile list;
  if (!OpenIfThere(list, kListFile)) return -1;
  int lines = 0;
  for (; !AtEnd(list); ++lines) SkipLine(list);
  Close(list);
  return lines;
}

GuideRecovery RecoverGuideFiles() {
  // The journal of a read-only run's directory is the other Sorvel's, whose add or
  // remove may be under way right now.
  if (DirectoryReadOnly) return GuideRecovery::kNone;
  Journal j;
  if (!ReadJournal(j)) return GuideRecovery::kNone;
  if (!MatchesTheFiles(j)) {
    // Replaying what does not fit would rewrite the list and the sources by numbers
    // that mean nothing here (a stray or damaged journal could empty the list, or move
    // sources thousands of times): it goes aside instead, and nothing is changed.
    const int code = TryEraseFile(kSetAsideJournal);
    if (code != 0 && code != ioerr::kFileNotFound)
      IoErrorStop(code, kSetAsideJournal, "cannot erase");
    RenameFile(kJournal, kSetAsideJournal);
    return GuideRecovery::kSetAside;
  }
  if (j.op == kAdd) {
    UndoAdd(j);
    EndGuideJournal();
  } else {
    FinishRemove(j);
  }
  return GuideRecovery::kReplayed;
}

bool RecoverAndTell(int row, int normalColour) {
  const GuideRecovery done = RecoverGuideFiles();
  if (done == GuideRecovery::kSetAside) {
    ShowBlinking(row, kJournalSetAside, normalColour);
    GiveWarning();
  }
  return done == GuideRecovery::kReplayed;
}

void BeginAddJournal(int n, int listLines) {
  WriteJournal({kAdd, n, 0, listLines, 0});
}

void AppendListTitle(int listLines, const std::string& title) {
  RewriteList(listLines, 0, &title);
}

void EndGuideJournal() {
  EraseUnlessMissing(kJournal);
}

void RemoveGuideFiles(int n, int count) {
  const Journal j{kRemove, n, count, CountListLines(), n};
  WriteJournal(j);
  FinishRemove(j);
}
