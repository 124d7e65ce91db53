// The document store: the loaded document as a doubly linked list of display lines
// behind an empty head node, and the loader that builds it from a book, a compiled
// study guide or, when that file is missing (and on the very first run), the users'
// guide. Every line of these files starts with a marker character that is never shown.
#include "reader/document.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "guides/guide_files.h"
#include "reader/parallel_rows.h"
#include "reader/title_screen.h"
#include "shell/globals.h"
#include "text/book_text.h"
#include "text/translation.h"
#include "text/verse_map.h"

namespace {

constexpr int kLineWidth = 79;     // what a pager row shows
constexpr int kMessageWidth = 66;  // the field the loading messages are centred in
constexpr std::string_view kMarkerFile = "I_READ.DOC";
constexpr std::string_view kUsersGuide = "sorvel.doc";
constexpr std::string_view kUsersGuideTitle = "SORVEL USERS GUIDE (SORVEL.DOC)";

// Sets the identity globals for the document the next load opens. Returns false when
// the choice cannot have a file at all: a book number outside the book table (a
// hand-edited "KJV 70", or book 0 after an unknown id) has no code and so no file name,
// and must go the users' guide way.
bool ChooseFile() {
  LoadedDocument.translation = std::string(ShownTranslation().id);
  const Translation* beside = BesideTranslation();
  LoadedDocument.beside = beside != nullptr ? std::string(beside->id) : std::string();
  if (PendingGuide.empty()) {
    DocPath = BookFileName(DocumentTranslation(), CurrentBook);
    DocTitle = BookAt(CurrentBook).name;
    LastFileRead = "KJV " + IntToText(CurrentBook);
    return !DocPath.empty();
  }
  DocPath = CompiledGuideName(PendingGuide, DocumentTranslation());
  // A guide number outside 1..99 (a hand-edited "CSG 0") gets an empty title.
  DocTitle = GuideTitleAt(TextToInt(PendingGuide));
  LastFileRead = "CSG " + PendingGuide;
  LastGuideFile = DocPath;
  PendingGuide.clear();
  return true;
}

// The missing-file path: two error lines below the loading message, Enter, and the
// users' guide in place of the document; the marker file ends the first-run state.
void FallBackToUsersGuide() {
  NewLine();
  NewLine();
  WriteText(CenterText("Error Loading File - Hit Enter", kMessageWidth));
  NewLine();
  WriteText(CenterText("to See Users Guide: INSTRUCTIONS ", kMessageWidth));
  BlockCursor();
  WaitForEnter();
  HideCursor();
  DocPath = std::string(kUsersGuide);
  DocTitle = std::string(kUsersGuideTitle);
  // A read-only run leaves the marker to the Sorvel that holds the directory.
  if (DirectoryReadOnly) return;
  TextFile marker;
  CreateText(marker, kMarkerFile);
  Close(marker);
}

// A document's memory is bounded (kDocumentMemoryLimit). Each line costs its text and
// its node with the allocator's share; the whole Bible (72,000 lines, 4.4 MB of text)
// comes to about an eighth of the limit.
constexpr size_t kDocumentLineCost = sizeof(LineNode) + 16;

// Releases the nodes of a list, from its head along the next links (each next link
// taken before its node goes).
void FreeLines(LineNode* head) {
  for (LineNode* node = head; node != nullptr;) {
    LineNode* next = node->next;
    delete node;
    node = next;
  }
}

LineNode* Append(LineNode* after, std::string text) {
  LineNode* node = new LineNode{std::move(text), after, nullptr};
  after->next = node;
  return node;
}

// A document's lines as they are appended, with the memory they take counted against
// the limit.
struct ListBuilder {
  LineNode* tail;
  int count = 0;
  size_t used = 0;

  ListBuilder() {
    if (ListHead == nullptr) ListHead = new LineNode;
    ListHead->prev = ListHead->next = nullptr;
    tail = ListHead;
  }

  void Add(std::string text) {
    used += text.size() + kDocumentLineCost;
    if (used > kDocumentMemoryLimit) {
      // Freed before the message, so that the stop itself has memory to work with.
      LastNode = tail;
      FreeDocument();
      IoErrorStop(ioerr::kOutOfMemory, DocPath,
                  "the document is too large (more than " +
                      std::to_string(kDocumentMemoryLimit >> 20) + " MB of text and lines)");
    }
    ++count;
    tail = Append(tail, std::move(text));
  }

  // The pager always has a full page to show.
  void Finish() {
    for (; count < kPageLines; ++count) tail = Append(tail, std::string());
    LastNode = tail;
  }
};

// True for a verse line that holds its reference alone ("LUK 17:36").
bool EmptyVerseLine(const std::string& text, VersePlace& place) {
  BibleRef ref{};
  if (!VerseLineReference(text, ref) || text.find(' ', 4) != std::string::npos) return false;
  place = {ref.book, ref.chapter, ref.verse};
  return true;
}

// The list part of a load: the list built from one file of the document form (a marker
// column first on every line), a book file of `book` read in the code page. In a
// translation other than the first, a verse without text says why. The old list must be
// freed.
void ReadDocumentFile(std::string_view path, const Translation* book = nullptr) {
  TextFile file;
  OpenRead(file, path);
  ListBuilder list;
  const Translation& translation = DocumentTranslation();
  const bool notes = &translation != &DefaultTranslation();
  std::vector<MapEntry> map;
  bool mapRead = false;
  std::string text;
  while (book != nullptr ? ReadBookLine(*book, file, text) : ReadBookLine(file, text)) {
    // The marker (whatever it is) goes, then the trailing blanks, then whatever lies
    // beyond what a row shows. All in the string read, which becomes the node's text;
    // one cut down from a long line gives back the room it no longer needs, which it
    // would otherwise keep for as long as the document is loaded.
    const size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos || last == 0) continue;  // nothing after the marker
    text.resize(std::min<size_t>(last + 1, kLineWidth + 1));
    text.erase(0, 1);
    VersePlace place;
    if (notes && EmptyVerseLine(text, place)) {
      if (!mapRead) map = ReadVerseMap(translation);
      mapRead = true;
      text += ' ';
      text += EmptyVerseNote(map, place);
    }
    if (text.capacity() > 2 * text.size() + 16) text.shrink_to_fit();
    list.Add(std::move(text));
  }
  list.Finish();
  Close(file);
}

// The loaded document's lines become the parallel view's rows, beside the translation
// that the record names.
void ComposeBeside() {
  const Translation* beside = FindTranslation(LoadedDocument.beside);
  if (beside == nullptr || ListHead == nullptr) return;
  std::vector<std::string> rows = ParallelRows(ListHead->next, DocumentTranslation(), *beside);
  // The rows stand for the lines: a document's padding lines at its end are no rows.
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  FreeLines(ListHead->next);
  ListHead->next = nullptr;
  LastNode = nullptr;
  ListBuilder list;
  for (std::string& row : rows) list.Add(std::move(row));
  list.Finish();
}

// The title screen, and under it the loading message of the document DocTitle names.
void ShowLoadingMessage() {
  ClearWindow();
  ShowTitleScreen();
  NewLine();  // the cursor now stands at column 1 of row 23
  SetForeground(NormalColor + 128);
  WriteText(CenterText("--[ Loading " + DocTitle + " from disk ]--", kMessageWidth));
  SetForeground(NormalColor);
}

}  // namespace

void LoadDocument() {
  // A caller that forgot to free the old list would leak it; free it here instead.
  if (ListHead != nullptr && ListHead->next != nullptr) FreeDocument();
  LoadedDocument.otherId.clear();

  const bool book = PendingGuide.empty();
  bool present = ChooseFile();
  if (!FileExists(kMarkerFile)) {
    // That name does not exist either, so a first run always shows the users' guide.
    DocPath = std::string(kMarkerFile);
    present = false;
  }

  ShowLoadingMessage();

  if (!present || !FileExists(DocPath)) FallBackToUsersGuide();

  // The users' guide standing in is shown as it is, in no translation's view.
  if (UsersGuideStandsIn()) LoadedDocument.beside.clear();
  ReadDocumentFile(DocPath, book && !UsersGuideStandsIn() ? &DocumentTranslation() : nullptr);
  ComposeBeside();
}

void FreeDocument() {
  FreeLines(ListHead);
  ListHead = LastNode = nullptr;
  PageTop = PageBottom = PageStart = nullptr;
  ++DocumentsFreed;
}

void ChooseBook(int book) {
  CurrentBook = book;
}

void ChooseGuide(std::string_view guide) {
  PendingGuide = std::string(guide);
}

void SetDocumentId(std::string_view id) {
  LastFileRead = std::string(id);
}

void OpenBook(int book) {
  FreeDocument();
  ChooseBook(book);
  LoadDocument();
}

void OpenCompiledGuide(int guide) {
  ChooseGuide(IntToText(guide));
  FreeDocument();
  LoadDocument();
  CurrentBook = 0;
}

void OpenOtherDocument(std::string_view path, std::string_view title, std::string_view otherId) {
  FreeDocument();
  LoadedDocument.translation = std::string(ShownTranslation().id);
  const Translation* beside = BesideTranslation();
  LoadedDocument.beside = beside != nullptr ? std::string(beside->id) : std::string();
  ReadDocumentFile(path);
  DocPath = std::string(path);
  DocTitle = std::string(title);
  CurrentBook = 0;
  LoadedDocument.otherId = std::string(otherId);
  ComposeBeside();
}

void ShowLoadedBeside() {
  const Translation* beside = BesideTranslation();
  if (beside == nullptr || !LoadedDocument.beside.empty()) return;
  LoadedDocument.beside = std::string(beside->id);
  ComposeBeside();
  PageTop = PageBottom = PageStart = nullptr;
  ++DocumentsFreed;
}

void OpenUsersGuide() {
  FreeDocument();
  DocPath = std::string(kUsersGuide);
  DocTitle = std::string(kUsersGuideTitle);
  LoadedDocument.otherId.clear();
  LoadedDocument.translation = std::string(DefaultTranslation().id);
  LoadedDocument.beside.clear();
  ShowLoadingMessage();
  ReadDocumentFile(DocPath);
}

void StartDocumentStore() {
  FreeDocument();
  ListHead = new LineNode;
}

DocumentRecord SetDocumentAside() {
  DocumentRecord aside = LoadedDocument;
  ListHead = LastNode = nullptr;
  return aside;
}

void RestoreDocument(DocumentRecord aside) {
  FreeDocument();
  LoadedDocument = std::move(aside);
}

void FreeDocumentAside(DocumentRecord& aside) {
  FreeLines(aside.head);
  aside.head = aside.last = nullptr;
  PageTop = PageBottom = PageStart = nullptr;
  ++DocumentsFreed;
}

const Translation& ShownTranslation() {
  if (BesideTranslation() != nullptr) return DefaultTranslation();
  const Translation* chosen = FindTranslation(ChosenTranslation);
  return chosen != nullptr ? *chosen : DefaultTranslation();
}

const Translation* BesideTranslation() {
  const Translation* beside = FindTranslation(ParallelTranslation);
  return beside != &DefaultTranslation() ? beside : nullptr;
}

std::string ReadingViewName() {
  return ViewName(ShownTranslation(), BesideTranslation());
}

bool UseReadingView(std::string_view name) {
  const Translation* shown = nullptr;
  const Translation* beside = nullptr;
  if (!ReadViewName(name, shown, beside)) return false;
  // In the parallel view T has chosen the right-hand column's translation, which a P
  // that closes the view then shows alone.
  const Translation& chosen = beside != nullptr ? *beside : *shown;
  ChosenTranslation = &chosen == &DefaultTranslation() ? "" : std::string(chosen.id);
  ParallelTranslation = beside != nullptr ? std::string(beside->id) : std::string();
  return true;
}

std::string DocumentViewName() {
  if (UsersGuideStandsIn()) return std::string(DefaultTranslation().id);
  return ViewName(DocumentTranslation(), DocumentBeside());
}

const Translation* DocumentBeside() {
  return FindTranslation(LoadedDocument.beside);
}

const Translation& DocumentTranslation() {
  const Translation* t = FindTranslation(LoadedDocument.translation);
  return t != nullptr ? *t : DefaultTranslation();
}

KeptLine KeepLine(LineNode* line) {
  return KeptLine{line, DocumentsFreed};
}

LineNode* KeptLineNow(const KeptLine& kept) {
  return kept.document == DocumentsFreed ? kept.line : nullptr;
}

bool LineBetweenVerses(std::string_view text) {
  return text.empty() || text[0] == ' ' || text[0] == '\xFF';
}

bool UsersGuideStandsIn() {
  return DocPath == kUsersGuide;
}
