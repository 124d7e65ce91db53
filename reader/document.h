// The loaded document: a doubly linked list of display lines behind ListHead, built
// from one text file (a book, a compiled study guide or the users' guide), and its
// record (shell/globals.h), which only this unit changes.
#pragma once

#include <string>
#include <string_view>

#include "shell/globals.h"
#include "text/translation.h"

void LoadDocument();
void FreeDocument();

// What the next LoadDocument opens: book 1..66 (a number outside has no file and takes
// the users' guide way), or guide n's compiled document ("3", as an id writes it).
void ChooseBook(int book);
void ChooseGuide(std::string_view guide);
// The document's id as the configuration records it ("KJV 5", "CSG 3"): at start, the
// document the first load is to open.
void SetDocumentId(std::string_view id);
// The document in place of the one loaded: book `book`, as the book picker and the index
// search open one; guide n's compiled document, after which no book is current.
void OpenBook(int book);
void OpenCompiledGuide(int guide);
// A document read from a file of the document form that is no book nor guide (the
// search results), under a title of its own; no book is current, and the id and the
// guide file stay, so the configuration goes on naming the document read before it.
// `otherId` is the id the history opens it again by (reader/history.h), its kind first:
// "FIND water".
void OpenOtherDocument(std::string_view path, std::string_view title,
                       std::string_view otherId = {});
// The users' guide, loaded as any document is (behind the loading message), in place of
// the document shown; the configuration goes on naming the document read before it.
void OpenUsersGuide();
// Start-up's store: any document freed, and a new empty head for the first load.
void StartDocumentStore();

// The document loaded, set aside whole so that another can be loaded beside it: the
// store is empty afterwards, as after FreeDocument, but nothing is freed. Restoring it
// frees whatever was loaded since and puts the document back as it was; or it is freed
// where it lies, once the new one is kept. Either frees a document, so the page
// pointers are none afterwards, as after FreeDocument; the caller puts them back.
DocumentRecord SetDocumentAside();
void RestoreDocument(DocumentRecord aside);
void FreeDocumentAside(DocumentRecord& aside);

// The translation of the loaded document's verses; in the parallel view the left-hand
// column's. And the right-hand column's, or nullptr in the single view.
const Translation& DocumentTranslation();
const Translation* DocumentBeside();

// How the next document opens (ChosenTranslation, ParallelTranslation): the translation
// it is read in, which in the parallel view is the first translation, its left-hand
// column; and the translation beside it, or nullptr for the single view.
const Translation& ShownTranslation();
const Translation* BesideTranslation();
// The name of the reading settings' view (ViewName), the one the next document opens
// in; and that of the document shown, as the top bar names it ("KJV" for the users'
// guide standing in, which is in no translation).
std::string ReadingViewName();
std::string DocumentViewName();
// Makes the view of a name (ReadViewName) the reading settings, as T and P would have
// left them; false, with nothing changed, for a name of none.
bool UseReadingView(std::string_view name);
// The loaded document, read in the left-hand column's translation, shown in the
// parallel view beside BesideTranslation() without reading it again. The page pointers
// are none afterwards, as after a load.
void ShowLoadedBeside();

// True for a document line that carries no verse text: a heading or separator of a
// compiled guide, its frame lines, or an empty padding line. A verse's continuation
// lines start with a letter or a sign, never with a blank.
bool LineBetweenVerses(std::string_view text);

// True while the users' guide is loaded in place of the document LastFileRead names (a
// first run, or a missing file): its lines are no lines of that document.
bool UsersGuideStandsIn();

// A line of the loaded document kept by a screen across calls that may replace the
// document: it gives the line back while that document is loaded, and none (which
// DrawPage takes as the first line) once the document has been freed.
struct KeptLine {
  LineNode* line;
  int document;  // DocumentsFreed when the line was kept
};
KeptLine KeepLine(LineNode* line);
LineNode* KeptLineNow(const KeptLine& kept);
