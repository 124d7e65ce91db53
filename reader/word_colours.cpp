// The word colours of the display settings. On a colour display the text is light cyan:
// an added word is cyan (the same colour dimmed), Christ's words light red, and an added
// word among them red. On a monochrome display, whose text is bright, an added word is
// underlined (the monochrome adapter's underline is foreground 1 on black), Christ's
// words are of normal brightness, and an added word among them both.
//
// In the results of a search for a Strong's number, the words that carry it are marked,
// whatever the settings: yellow, or reverse video on a monochrome display.
#include "reader/word_colours.h"

#include <algorithm>

#include "console/console.h"
#include "navigation/search_query.h"
#include "reader/held_documents.h"
#include "shell/globals.h"

namespace {

constexpr uint8_t kAdded = 1, kChrist = 2;
constexpr uint8_t kMarkColour = 14, kMarkMono = 0x70;

// The numbers that the search shown asked for (not those it ruled out); none while the
// document is no results document.
std::vector<StrongsNumber> SearchedNumbers() {
  std::vector<StrongsNumber> numbers;
  SearchQuery query;
  if (DocPath != kResultsFile || !ParseSearch(LastFoundSearch, query)) return numbers;
  for (const SearchClause& clause : query.clauses)
    for (const SearchTerm& term : clause.either)
      if (term.number && !term.excluded) numbers.push_back(*term.number);
  return numbers;
}

bool Carries(const NumberedWords& words, const std::vector<StrongsNumber>& numbers) {
  for (const StrongsNumber& n : words.numbers)
    if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) return true;
  return false;
}

uint8_t ColourOf(uint8_t kinds, bool monochrome) {
  constexpr uint8_t kColour[4] = {11, 3, 12, 4};
  constexpr uint8_t kMono[4] = {15, 9, 7, 1};
  return monochrome ? kMono[kinds] : kColour[kinds];
}

void Mark(const LineInVerse& at, size_t length, const std::vector<TextPiece>& pieces, uint8_t kind,
          std::vector<uint8_t>& kinds) {
  for (const TextPiece& p : pieces)
    if (std::optional<LineColumns> c = PieceOnLine(at, length, p))
      for (size_t i = c->start; i < c->start + c->length; ++i) kinds[i] |= kind;
}

}  // namespace

bool WordColoursOn() {
  return AddedWordsDim || WordsOfChristRed || !SearchedNumbers().empty();
}

void ColourLineWords(const LineNode* line, VerseTagsOfLines& tags, std::vector<uint8_t>& attrs) {
  if (!WordColoursOn() || line == nullptr) return;
  const std::optional<LineInVerse> at = VerseOfLine(line);
  if (!at) return;
  const VerseTags* verse = tags.Of(at->place);
  if (verse == nullptr) return;
  const size_t length = std::min(line->text.size(), attrs.size());
  std::vector<uint8_t> kinds(length, 0);
  if (AddedWordsDim) Mark(*at, length, verse->added, kAdded, kinds);
  if (WordsOfChristRed) Mark(*at, length, verse->christ, kChrist, kinds);
  const bool monochrome = IsMonochrome();
  for (size_t i = 0; i < length; ++i)
    if (kinds[i] != 0) attrs[i] = ColourOf(kinds[i], monochrome);
  const std::vector<StrongsNumber> searched = SearchedNumbers();
  for (const NumberedWords& words : verse->numbered) {
    if (!Carries(words, searched)) continue;
    if (std::optional<LineColumns> c = PieceOnLine(*at, length, words.piece))
      std::fill_n(attrs.begin() + static_cast<long>(c->start), c->length,
                  monochrome ? kMarkMono : kMarkColour);
  }
}
