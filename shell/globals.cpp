// Storage for the program's global state and the one reset that puts it back to the
// state before start-up.
#include "shell/globals.h"

// Holds the variables that the program's units share. The loaded document is one record, and the
// references after it are bound to its fields, so assigning a whole record changes what those
// names read without rebinding them. The reset frees the document's lines and then clears the
// rest. A new global needs its own line there unless it is a field of the record. The two
// accessors at the end check a number before it indexes a table.
DocumentRecord LoadedDocument;
LineNode*& ListHead = LoadedDocument.head;
LineNode*& LastNode = LoadedDocument.last;
std::string& DocPath = LoadedDocument.path;
std::string& DocTitle = LoadedDocument.title;
std::string& LastFileRead = LoadedDocument.id;
std::string& LastGuideFile = LoadedDocument.guideFile;
int& CurrentBook = LoadedDocument.book;
std::string PendingGuide;
std::string ChosenTranslation;
std::string ParallelTranslation;
std::string LastViewRead;
std::string ViewBeforeSearch;
LineNode* PageTop = nullptr;
LineNode* PageBottom = nullptr;
LineNode* PageStart = nullptr;
int DocumentsFreed = 0;
int LastLineRead = 0;

BookEntry BookTable[kBookCount + 1];
std::string IndexTermTable[kMaxTerms + 1];
int TermCount = 0;
int SelectedTerm = 0;
int TermScroll = 0;
int SavedTerm = 0;
std::string GuideTable[kMaxGuides + 1];
int GuideCount = 0;
int CurrentGuide = 0;
int GuideListTop = 0;

int CompiledGuide = 0;
bool KeepCompiled = false;
std::string LoadFromName;
std::string SaveToName;

std::string LastSearch;
std::string LastFoundSearch;
std::vector<std::string> LastFoundRefs;
int LineBeforeSearch = 0;
std::vector<ReadingPlace> PlacesBack;
std::vector<ReadingPlace> PlacesForward;
bool SearchMarksOn = false;

bool AddedWordsDim = false;
bool WordsOfChristRed = false;
std::string LexiconEntryShown;

bool DirectoryReadOnly = false;
int NormalColor = 0;
uint8_t StartAttr = 0;
bool InsertMode = false;
int LastEditKey = 0;

void ResetGlobals() {
  // The list may hold a document from an earlier scenario; release it node by node.
  for (LineNode* node = ListHead; node != nullptr;) {
    LineNode* next = node->next;
    delete node;
    node = next;
  }
  // Must follow the loop: ListHead is this record's own head, so clearing it earlier would lose
  // the nodes. This also clears CurrentBook, LastFileRead and the other bound names.
  LoadedDocument = DocumentRecord{};
  // These pointed into the lines just freed.
  PageTop = PageBottom = PageStart = nullptr;
  DocumentsFreed = 0;
  PendingGuide.clear();
  ChosenTranslation.clear();
  ParallelTranslation.clear();
  LastViewRead.clear();
  ViewBeforeSearch.clear();
  LastLineRead = 0;
  for (BookEntry& entry : BookTable) entry = BookEntry{};
  for (std::string& term : IndexTermTable) term.clear();
  TermCount = SelectedTerm = TermScroll = SavedTerm = 0;
  for (std::string& title : GuideTable) title.clear();
  GuideCount = CurrentGuide = GuideListTop = 0;
  CompiledGuide = 0;
  KeepCompiled = false;
  LoadFromName.clear();
  SaveToName.clear();
  LastSearch.clear();
  LastFoundSearch.clear();
  LastFoundRefs.clear();
  LineBeforeSearch = 0;
  PlacesBack.clear();
  PlacesForward.clear();
  SearchMarksOn = false;
  AddedWordsDim = false;
  WordsOfChristRed = false;
  LexiconEntryShown.clear();
  // Clears only the flag; a lock already taken stays held until ReleaseDirectory or the next
  // TakeDirectory.
  DirectoryReadOnly = false;
  NormalColor = 0;
  StartAttr = 0;
  InsertMode = false;
  LastEditKey = 0;
}

const BookEntry& BookAt(int book) {
  // Static, so the returned reference stays valid after the call; 0 and 67 both give this entry.
  static const BookEntry kNoBook;
  return (book >= 1 && book <= kBookCount) ? BookTable[book] : kNoBook;
}

const std::string& GuideTitleAt(int guide) {
  static const std::string kNoTitle;
  // The limit is the table's size, not GuideCount: with 3 guides, 5 still reads slot 5, while 100
  // gives the empty title.
  return (guide >= 1 && guide <= kMaxGuides) ? GuideTable[guide] : kNoTitle;
}
