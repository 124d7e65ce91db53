// Go to a reference: G in the pager asks on the bottom row for a verse, written any way
// the reference reader takes ("ps 119:105", "John 3:16", "Jude 3"), and puts its first
// line on the top row. A list or a range ("John 3:16,18", "Gen 1:1-2:3", pasted from a
// footnote) goes to its first verse. Another book is loaded as the book picker loads one, but aside
// from the document shown: when the new book turns out not to have the chapter or verse,
// it is dropped and the old document and page come back as they were.
#include "reader/goto.h"

#include <chrono>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/helpers.h"
#include "console/line_editor.h"
#include "reader/document.h"
#include "reader/held_documents.h"
#include "reader/page_view.h"
#include "shell/globals.h"
#include "text/book_text.h"
#include "text/note_file.h"
#include "text/verse_notes.h"

namespace {

constexpr int kFieldWidth = 30;
constexpr int kBarWidth = 79;
constexpr std::string_view kPrompt = "Go to reference: ";
constexpr std::string_view kHint = "Enter=Go, Esc=Back";
constexpr std::string_view kNoSuchReference = "*** NO SUCH REFERENCE ***";
// How long the refusal stays on the bottom row before the key bar comes back.
constexpr std::chrono::milliseconds kMessageTime{1500};

// True when the document shown is book `book` itself, not the users' guide that stands
// in for it when its file is missing (on a first run, too).
bool ShowsBook(int book) {
  return CurrentBook == book && !UsersGuideStandsIn();
}

// The key bar's row becomes the question; returns what was typed (empty for Esc).
std::string AskForReference() {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  SetReverseColours(NormalColor);
  MoveCursor(1, kScreenRows);
  WriteText(RepeatChar(kBarWidth, ' '));
  MoveCursor(2, kScreenRows);
  WriteText(kPrompt);
  const int field = 2 + static_cast<int>(kPrompt.size());
  MoveCursor(field + kFieldWidth + 2, kScreenRows);
  WriteText(kHint);
  SetNormalColours(NormalColor);
  std::string answer = OfferedReference();
  const EditEnd end = EditLine(field, kScreenRows, kFieldWidth, answer, InsertMode, LastEditKey);
  return end == EditEnd::kEsc ? std::string() : answer;
}

void RefuseReference() {
  ClearRow(kScreenRows);
  ShowBlinking(kScreenRows, kNoSuchReference, NormalColor);
  ErrorBeep();
  Pause(kMessageTime);
}

// Loads book `book` beside the document shown and finds the verse in it. On success the
// old document is freed and the line returned; otherwise the new one is, and the old
// one is back in place with nothing changed.
LineNode* LoadAndFind(const BibleRef& ref) {
  LineNode* const top = PageTop;
  DocumentRecord shown = SetDocumentAside();
  ChooseBook(ref.book);
  ClearWindow();
  LoadDocument();
  // A book whose file is missing loads the users' guide instead, which has no verses.
  LineNode* line = UsersGuideStandsIn() ? nullptr : FindVerseLine(ref);
  if (line == nullptr) {
    RestoreDocument(std::move(shown));
    PageTop = top;
    return nullptr;
  }
  FreeDocumentAside(shown);
  PageTop = line;
  return line;
}

}  // namespace

LineNode* FindVerseLine(const BibleRef& ref) {
  if (ListHead == nullptr) return nullptr;
  if (ref.chapter == 0) return ListHead->next;
  const std::string start = BookAt(ref.book).code + " " + std::to_string(ref.chapter) + ":" +
                            std::to_string(ref.verse == 0 ? 1 : ref.verse);
  for (LineNode* node = ListHead->next; node != nullptr; node = node->next) {
    const std::string& text = node->text;
    if (text.compare(0, start.size(), start) == 0 &&
        (text.size() == start.size() || text[start.size()] == ' '))
      return node;
  }
  return nullptr;
}

std::string TopRowReference() {
  if (PageTop == nullptr) return {};
  BibleRef ref{};
  // The verse that the top row begins or continues.
  for (const LineNode* node = PageTop; node != nullptr && node != ListHead; node = node->prev) {
    if (VerseLineReference(node->text, ref)) return DisplayReference(ref);
    if (LineBetweenVerses(node->text)) break;
  }
  // A heading or separator on top: the first verse below it on the page.
  const LineNode* node = PageTop;
  for (int row = 1; row <= kPageLines && node != nullptr; ++row, node = node->next)
    if (VerseLineReference(node->text, ref)) return DisplayReference(ref);
  return {};
}

bool LineHoldsReference(std::string_view text) {
  return !FindNoteReferences(text).empty();
}

std::string TopRowWrittenReference() {
  if (PageTop == nullptr) return {};
  const std::string& text = PageTop->text;
  for (const NoteReference& r : FindNoteReferences(text)) {
    const std::string_view written = std::string_view(text).substr(r.begin, r.length);
    std::vector<ReferenceSpan> spans;
    if (!ParseReferenceList(written, spans) || spans.size() != 1) continue;
    // The names are longer than the codes: a long run across books is offered as it is
    // written, so that it fits the field.
    std::string offered = DisplaySpan(spans.front());
    if (offered.size() > static_cast<size_t>(kFieldWidth)) offered = std::string(written);
    return offered;
  }
  return {};
}

std::string OfferedReference() {
  std::string offered = TopRowWrittenReference();
  if (!offered.empty()) return offered;
  // The notes hold no verse lines; their rows without a reference stand for the verse
  // the notes are on, so that G and Enter go back to it.
  VersePlace notesVerse;
  if (HeldDocumentShown() && NotesTitleVerse(DocTitle, notesVerse))
    return DisplayReference({notesVerse.book, notesVerse.chapter, notesVerse.verse, 0});
  return TopRowReference();
}

void GoToReference() {
  const std::string answer = AskForReference();
  PageStart = PageTop;
  if (answer.empty()) return;
  std::vector<ReferenceSpan> spans;
  LineNode* line = nullptr;
  if (ParseReferenceList(answer, spans)) {
    const VersePlace& first = spans.front().first;
    const BibleRef ref{first.book, first.chapter, first.verse, 0};
    line = ShowsBook(ref.book) ? FindVerseLine(ref) : LoadAndFind(ref);
  }
  if (line != nullptr) {
    PageStart = line;
    return;
  }
  // The old page under the refusal, which stays a moment on the bottom row.
  PageStart = PageTop;
  DrawPagerFrame();
  DrawPage();
  SetWindow(1, 1, kScreenCols, kScreenRows);
  RefuseReference();
}
