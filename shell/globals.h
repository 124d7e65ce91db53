// The program's global state: everything that lives for the whole run, in one place,
// with one reset (tests start every scenario from it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kBookCount = 66;
constexpr int kMaxTerms = 300;
constexpr int kMaxGuides = 99;
constexpr int kPageLines = 23;
// The most memory a document may hold, and a search for its book and the verses it
// keeps: a hostile or mistaken data file (a book of hundreds of megabytes) ends the run
// with the out-of-memory stop (error 203) instead of driving the system into swap.
constexpr size_t kDocumentMemoryLimit = size_t{64} << 20;

// One line of the loaded document.
struct LineNode {
  std::string text;  // at most 79 characters
  LineNode* prev = nullptr;
  LineNode* next = nullptr;
  // Nodes come from a pool of their own (reader/line_pool.cpp), without the general
  // allocator's bookkeeping per node, which a book of short lines would pay per line.
  static void* operator new(size_t size);
  static void operator delete(void* node) noexcept;
};

struct BookEntry {
  std::string code;  // at most 3 characters
  std::string name;  // at most 16 characters
};

// The loaded document, one record: its lines and what the loader recorded about it, so
// that setting the document aside and bringing it back (go-to tries a verse's book
// beside the book shown) takes all of it. Only the document unit (reader/document.*)
// changes it; the program reads its fields by the names below.
struct DocumentRecord {
  LineNode* head = nullptr;  // ListHead: the empty node before the first line
  LineNode* last = nullptr;  // LastNode: the last line
  std::string path;          // DocPath: the file it was read from
  std::string title;         // DocTitle: for the pager's bars
  std::string id;            // LastFileRead: "KJV n" or "CSG n", as the configuration has it
  int book = 0;              // CurrentBook: 1..66, 0 while no book is loaded
  std::string guideFile;     // LastGuideFile: the compiled guide last loaded in this run
  std::string translation;   // the translation its verses are in ("KJV")
  // In the parallel view, the translation of the right-hand column beside them ("WEB");
  // empty in the single view.
  std::string beside;
  // For a document that is no book nor guide (the search results, "FIND water"): the id
  // the history opens it again by. Empty for the others, whose id above serves.
  std::string otherId;
  bool operator==(const DocumentRecord&) const = default;
};
extern DocumentRecord LoadedDocument;
extern LineNode*& ListHead;
extern LineNode*& LastNode;
extern std::string& DocPath;
extern std::string& DocTitle;
extern std::string& LastFileRead;
extern std::string& LastGuideFile;
extern int& CurrentBook;
// The guide whose compiled document the next load opens.
extern std::string PendingGuide;

// How the reader reads, for every document opened: the translation that T chose (its
// id; empty for the first), and while the parallel view is open the translation of its
// right-hand column (empty otherwise). The parallel view's left-hand column is the
// first translation's.
extern std::string ChosenTranslation;
extern std::string ParallelTranslation;
// The view of the document that the configuration records (the top bar's name for its
// translation, "WEB" or "KJV/WEB"): at exit, the one the shutdown puts here for the
// configuration to save; the view of the document read before a search's results.
extern std::string LastViewRead;
extern std::string ViewBeforeSearch;

// The pager's page pointers into the document's lines.
extern LineNode* PageTop;
extern LineNode* PageBottom;
extern LineNode* PageStart;
// Documents freed in this run: a line kept across a call is good while it is unchanged.
extern int DocumentsFreed;
// The line of the document (1 for the first) that the configuration records: from
// start-up, the one the last exit recorded, which the first page shown in a run puts on
// its top row (0 once that page is shown); at exit, the top line the reader leaves, which
// the shutdown puts here for the configuration to save.
extern int LastLineRead;

// Catalogues, indexed from 1 (entry 0 stays empty).
extern BookEntry BookTable[kBookCount + 1];
extern std::string IndexTermTable[kMaxTerms + 1];
extern int TermCount;
extern int SelectedTerm;
extern int TermScroll;
extern int SavedTerm;
extern std::string GuideTable[kMaxGuides + 1];
extern int GuideCount;
extern int CurrentGuide;
extern int GuideListTop;

// Study guides.
extern int CompiledGuide;
extern bool KeepCompiled;
extern std::string LoadFromName;
extern std::string SaveToName;

// Word search: the last search of the run as typed; the last one that found verses, with
// the guide lines of those verses in Bible order (a run of following verses of a
// chapter as one range), kept to be added as a study guide.
extern std::string LastSearch;
extern std::string LastFoundSearch;
extern std::vector<std::string> LastFoundRefs;
// The top line of the document read before the results (or a verse's notes) were shown,
// which the exit records while they stand in its place (the next start reopens that
// document).
extern int LineBeforeSearch;

// A place the reader was at: the document, by the id the history opens it again by
// (reader/history.h), and the line on the top row (1 for the first).
struct ReadingPlace {
  std::string document;
  int line = 1;
  std::string view;  // the translation it is read in ("KJV", "WEB", "KJV/WEB")
  bool operator==(const ReadingPlace&) const = default;
};
// The history of the run: the places left by jumps (the latest last), and the places
// gone back from (the nearest last).
extern std::vector<ReadingPlace> PlacesBack;
extern std::vector<ReadingPlace> PlacesForward;
// Whether the words of the last search that found verses are marked on the page: on
// with each such search and with n or N, off after U (reader/search_marks.h).
extern bool SearchMarksOn;

// Word study: the display settings of the configuration, which the pager's keys switch
// (the translators' added words dim, the words of Christ red), and the number of the
// lexicon entry while one is the document shown (empty otherwise).
extern bool AddedWordsDim;
extern bool WordsOfChristRed;
extern std::string LexiconEntryShown;

// True when another Sorvel holds the data directory: this run changes none of its files
// (shell/directory_lock.h), and says so, with the error beep, where it refuses a command.
extern bool DirectoryReadOnly;
inline constexpr std::string_view kDirectoryInUse =
    "*** ANOTHER SORVEL IS USING THIS DIRECTORY ***";

// Screen and line editor.
extern int NormalColor;
extern uint8_t StartAttr;
extern bool InsertMode;
extern int LastEditKey;

// Every global back to zero, false, empty or none; frees a loaded document.
void ResetGlobals();

// The book entry for a number, or an empty entry for a number outside 1..66, so that a
// hand-edited book number never reads outside the table.
const BookEntry& BookAt(int book);
// Likewise for guide titles outside 1..99.
const std::string& GuideTitleAt(int guide);
