// The word pick. Its stops are the words with Strong's numbers on the rows of the page,
// found from the word tags of each row's verse; a word the page breaks over two rows
// (a phrase the original says in one word, "only begotten") is one stop with a part on
// each row. The pick never moves the page: it ends at the page's first and last stop.
#include "reader/word_pick.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "console/helpers.h"
#include "console/key_table.h"
#include "reader/lexicon_entry.h"
#include "reader/page_view.h"
#include "reader/verse_lines.h"
#include "shell/globals.h"
#include "text/code_page_text.h"
#include "text/text_pieces.h"

namespace {

constexpr int kBarWidth = 79;
constexpr std::string_view kPickKeys = "\x1b\x1a Word, Enter=Lexicon, Esc=Done";

// One row's part of a stop: columns [start, start + length) of page row `row`.
struct Part {
  int row;
  const LineNode* line;
  size_t start, length;
};

struct Stop {
  VersePlace place;
  size_t item;  // the word's place among the verse's numbered words
  std::vector<StrongsNumber> numbers;
  std::vector<Part> parts;
};

struct Pick {
  std::vector<Stop> stops;
  size_t at = 0;
  bool done = false;
  FilePieces lexicon{kLexiconFile};
  // The entry of the first number of the word picked, as its bar looked it up.
  std::optional<LexiconEntry> entry;
};

std::vector<Stop> StopsOnPage() {
  std::vector<Stop> stops;
  VerseTagsOfLines tags;
  const LineNode* line = PageTop;
  for (int row = 1; row <= kPageLines && line != nullptr; ++row, line = line->next) {
    const std::optional<LineInVerse> at = VerseOfLine(line);
    if (!at) continue;
    const VerseTags* verse = tags.Of(at->place);
    if (verse == nullptr) continue;
    for (size_t i = 0; i < verse->numbered.size(); ++i) {
      const NumberedWords& words = verse->numbered[i];
      const std::optional<LineColumns> c = PieceOnLine(*at, line->text.size(), words.piece);
      if (!c) continue;
      const Part part{row, line, c->start, c->length};
      if (!stops.empty() && stops.back().place == at->place && stops.back().item == i) {
        stops.back().parts.push_back(part);
      } else {
        stops.push_back(Stop{at->place, i, words.numbers, {part}});
      }
    }
    if (line == PageBottom) break;
  }
  return stops;
}

// The stop the pick starts on: the first of the top row's verse, or the first of all.
size_t FirstStop(const std::vector<Stop>& stops) {
  if (const std::optional<LineInVerse> top = VerseOfLine(PageTop))
    for (size_t i = 0; i < stops.size(); ++i)
      if (stops[i].place == top->place) return i;
  return 0;
}

void Highlight(const Stop& stop, bool on) {
  for (const Part& part : stop.parts) {
    if (!on) {
      DrawPageRow(part.row, part.line);
      continue;
    }
    SetReverseColours(NormalColor);
    MoveCursor(static_cast<int>(part.start) + 1, part.row);
    WriteText(std::string_view(part.line->text).substr(part.start, part.length));
    SetNormalColours(NormalColor);
  }
}

// "G25 agapao" for each of the word's numbers (a few words carry two).
std::string NumbersText(Pick& pick, const Stop& stop) {
  std::string text;
  for (const StrongsNumber& n : stop.numbers) {
    std::optional<LexiconEntry> entry = LookUpLexiconEntry(pick.lexicon, n);
    if (!text.empty()) text += " + ";
    text += StrongsText(n);
    if (entry && !entry->transliteration.empty()) {
      text += ' ';
      AppendUtf8AsCodePage(entry->transliteration, text);
    }
    if (n == stop.numbers.front()) pick.entry = std::move(entry);
  }
  return text;
}

void DrawPickBar(Pick& pick) {
  SetWindow(1, 1, kScreenCols, kScreenRows);
  SetReverseColours(NormalColor);
  std::string bar = " " + NumbersText(pick, pick.stops[pick.at]);
  const size_t keysAt = kBarWidth - kPickKeys.size();
  if (bar.size() + 2 > keysAt) bar.resize(keysAt - 2);
  bar.resize(keysAt, ' ');
  bar += kPickKeys;
  MoveCursor(1, kScreenRows);
  WriteText(bar);
  SetNormalColours(NormalColor);
  SetWindow(1, 2, kScreenCols, kScreenRows - 1);
}

void MoveTo(Pick& pick, size_t to) {
  Highlight(pick.stops[pick.at], false);
  pick.at = to;
  Highlight(pick.stops[pick.at], true);
  DrawPickBar(pick);
}

KeyRow<Pick>::Condition NotFirst, NotLast;
KeyRow<Pick>::Action LeftKey, RightKey, EnterKey, EscKey, ExitKey;

// clang-format off
constexpr KeyRow<Pick> kPickKeyTable[] = {
    {Extended(scan::kLeft),  NotFirst,     LeftKey},
    {Extended(scan::kRight), NotLast,      RightKey},
    {Plain(ascii::kEnter),   Always<Pick>, EnterKey},
    {Plain(ascii::kEsc),     Always<Pick>, EscKey},
    {Extended(scan::kAltX),  Always<Pick>, ExitKey},
};
// clang-format on

bool NotFirst(const Pick& pick) {
  return pick.at > 0;
}

bool NotLast(const Pick& pick) {
  return pick.at + 1 < pick.stops.size();
}

void LeftKey(Pick& pick) {
  MoveTo(pick, pick.at - 1);
}

void RightKey(Pick& pick) {
  MoveTo(pick, pick.at + 1);
}

void EnterKey(Pick& pick) {
  pick.done = true;
  // The bar has looked the entry up already; without one the lexicon says so.
  if (pick.entry) {
    OpenLexiconEntry(*pick.entry);
  } else if (!OpenLexiconEntry(pick.stops[pick.at].numbers.front())) {
    PageStart = PageTop;
  }
}

void EscKey(Pick& pick) {
  pick.done = true;
  PageStart = PageTop;
}

void ExitKey(Pick&) {
  throw ShutDownRequest{};
}

}  // namespace

void PickWord() {
  Pick pick;
  pick.stops = StopsOnPage();
  PageStart = PageTop;
  if (pick.stops.empty()) {
    ErrorBeep();
    return;
  }
  pick.at = FirstStop(pick.stops);
  Highlight(pick.stops[pick.at], true);
  DrawPickBar(pick);
  while (!pick.done) ActOnKey(kPickKeyTable, pick, GetCommandKey(), Refusal::kErrorBeep);
}
