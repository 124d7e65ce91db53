// The history of places: two lists in the global state, the places behind the reader
// (the latest last) and the places gone back from (the nearest last), and the table of
// document kinds that opens a place's document again from its id.
#include "reader/history.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/helpers.h"
#include "reader/document.h"
#include "reader/find_results.h"
#include "reader/lexicon_entry.h"
#include "reader/notes_view.h"
#include "reader/page_view.h"
#include "shell/globals.h"

namespace {

// Opens the document that the text after an id's kind names ("43" of "KJV 43"); false
// when it cannot be had, with the document shown left in place.
using Opener = bool(std::string_view argument);

bool OpenBookAgain(std::string_view argument) {
  OpenBook(TextToInt(argument));
  return true;
}

bool OpenGuideAgain(std::string_view argument) {
  OpenCompiledGuide(TextToInt(argument));
  return true;
}

// The results are made afresh from their search: the document held in memory is the
// last search's, which may be another one.
bool SearchAgain(std::string_view argument) {
  return ShowSearchResults(argument);
}

// A lexicon entry is made afresh from the lexicon, as L and Enter made it.
bool OpenLexiconAgain(std::string_view argument) {
  const std::optional<StrongsNumber> number = ParseStrongsNumber(argument);
  return number && OpenLexiconEntry(*number);
}

bool OpenUsersGuideAgain(std::string_view) {
  OpenUsersGuide();
  return true;
}

// Every kind of document a place can name, by the first word of its id. A new kind of
// document (one that OpenOtherDocument loads under an id of its own) adds its row here.
struct DocumentKind {
  std::string_view kind;
  Opener* open;
};
constexpr DocumentKind kDocumentKinds[] = {
    {"KJV", OpenBookAgain},
    {"CSG", OpenGuideAgain},
    {std::string_view(kResultsKind), SearchAgain},
    {"DOC", OpenUsersGuideAgain},
    {std::string_view(kLexiconKind), OpenLexiconAgain},
    {kNotesKind, OpenNotesAgain},
};

// Loads the document of an id; false when the id names no kind or the kind cannot make
// it again.
bool OpenById(const std::string& id) {
  const size_t blank = id.find(' ');
  const std::string_view kind = std::string_view(id).substr(0, blank);
  const std::string_view argument =
      blank == std::string::npos ? std::string_view() : std::string_view(id).substr(blank + 1);
  for (const DocumentKind& row : kDocumentKinds)
    if (row.kind == kind) return row.open(argument);
  return false;
}

// Line `number` of the loaded document (1 for the first), or its last line for a number
// beyond it.
LineNode* LineNumbered(int number) {
  LineNode* node = ListHead->next;
  for (int n = 1; n < number && node->next != nullptr; ++n) node = node->next;
  return node;
}

// Shows `place`, opening its document when another is shown; false when it cannot.
bool Show(const ReadingPlace& place) {
  if (ShownDocumentId() != place.document) {
    ClearWindow();
    if (!OpenById(place.document)) return false;
    // A document that went missing meanwhile has the users' guide in its place.
    if (place.document != ShownDocumentId()) {
      PageStart = ListHead->next;
      return true;
    }
  }
  PageStart = LineNumbered(place.line);
  return true;
}

void Remember(std::vector<ReadingPlace>& places, const ReadingPlace& place) {
  if (!places.empty() && places.back() == place) return;
  if (places.size() >= kHistoryPlaces) places.erase(places.begin());
  places.push_back(place);
}

// One step from `from` to `to`: the place shown goes on `to`'s other side. When the
// place cannot be shown it is dropped, and the step taken back.
bool Step(std::vector<ReadingPlace>& from, std::vector<ReadingPlace>& to) {
  if (from.empty()) return false;
  const ReadingPlace shown = ShownPlace();
  const ReadingPlace place = from.back();
  from.pop_back();
  if (!Show(place)) {
    PageStart = PageTop;
    return false;
  }
  Remember(to, shown);
  return true;
}

}  // namespace

std::string ShownDocumentId() {
  if (!LoadedDocument.otherId.empty()) return LoadedDocument.otherId;
  if (UsersGuideStandsIn()) return "DOC";
  return LastFileRead;
}

ReadingPlace ShownPlace() {
  return ReadingPlace{ShownDocumentId(), TopLineNumber()};
}

void RecordPlace() {
  Remember(PlacesBack, ShownPlace());
  PlacesForward.clear();
}

void RecordJump(const ReadingPlace& from) {
  if (from.document.empty() || ShownPlace() == from) return;
  Remember(PlacesBack, from);
  PlacesForward.clear();
}

bool CanGoBack() {
  return !PlacesBack.empty();
}

bool CanGoForward() {
  return !PlacesForward.empty();
}

bool GoBack() {
  return Step(PlacesBack, PlacesForward);
}

bool GoForward() {
  return Step(PlacesForward, PlacesBack);
}
