// The marks of the search: the verse of a line found by walking up to its verse line,
// the verse's lines handed to the search's matcher (the same rules that found the
// verses), and the spans that fall on the line kept.
#include "reader/search_marks.h"

#include <string>
#include <string_view>
#include <vector>

#include "navigation/search_match.h"
#include "navigation/search_query.h"
#include "reader/document.h"
#include "shell/globals.h"
#include "text/book_text.h"
#include "text/reference.h"

namespace {

// The longest verse of the KJV takes 7 lines of 79 characters; further up than this
// from a verse line a line belongs to no verse.
constexpr int kMaxVerseLines = 12;

// The search of the marks, read once for as many lines as are drawn: the text it was
// read from tells whether it is still the one.
struct ReadSearch {
  std::string text;
  SearchQuery query;
  bool read = false;
};

const SearchQuery* MarkedQuery() {
  static ReadSearch search;
  if (LastFoundSearch.empty()) return nullptr;
  if (!search.read || search.text != LastFoundSearch) {
    search.query = SearchQuery{};
    search.read = ParseSearch(LastFoundSearch, search.query);
    search.text = LastFoundSearch;
    if (!search.read) search.text.clear();
  }
  return search.read ? &search.query : nullptr;
}

// A verse as the document shows it: its first line and how many lines it takes.
struct ShownVerse {
  const LineNode* first = nullptr;
  int lines = 0;
  VersePlace place;
};

bool IsVerseLine(const LineNode* node, VersePlace& place) {
  BibleRef ref{};
  if (!VerseLineReference(node->text, ref)) return false;
  place = {ref.book, ref.chapter, ref.verse};
  return true;
}

// The verse that the line begins or continues; none for a line of no verse.
ShownVerse VerseAt(const LineNode* line) {
  ShownVerse verse;
  const LineNode* node = line;
  for (int n = 0; n < kMaxVerseLines && node != nullptr && node != ListHead; ++n) {
    if (IsVerseLine(node, verse.place)) {
      verse.first = node;
      break;
    }
    if (LineBetweenVerses(node->text)) return {};
    node = node->prev;
  }
  if (verse.first == nullptr) return {};
  VersePlace next;
  verse.lines = 1;
  for (const LineNode* below = verse.first->next;
       below != nullptr && verse.lines < kMaxVerseLines && !LineBetweenVerses(below->text) &&
       !IsVerseLine(below, next);
       below = below->next)
    ++verse.lines;
  return verse;
}

// The marks of the verse, by line of the verse (0 for its first).
std::vector<MarkedSpan> VerseMarks(const SearchQuery& query, const ShownVerse& verse) {
  // A search of part of the Bible ("love in John") marks its words there only.
  if (!query.InRange(verse.place)) return {};
  std::vector<std::string_view> lines;
  const LineNode* node = verse.first;
  for (int n = 0; n < verse.lines; ++n, node = node->next) lines.push_back(node->text);
  return MatchedSpans(query, lines);
}

// The line `index` lines below `first`.
const LineNode* LineBelow(const LineNode* first, size_t index) {
  for (; index > 0; --index) first = first->next;
  return first;
}

// Where `line` stands in the verse (0 for its first line).
size_t IndexInVerse(const ShownVerse& verse, const LineNode* line) {
  size_t index = 0;
  for (const LineNode* node = verse.first; node != line; node = node->next) ++index;
  return index;
}

// The search's next or previous marked line from `line`, walking the document's lines.
const LineNode* MarkedLineAfter(const LineNode* line) {
  const SearchQuery* query = MarkedQuery();
  if (query == nullptr || line == nullptr) return nullptr;
  for (const LineNode* node = line->next; node != nullptr;) {
    const ShownVerse verse = VerseAt(node);
    if (verse.first == nullptr) {
      node = node->next;
      continue;
    }
    const size_t from = IndexInVerse(verse, node);
    for (const MarkedSpan& span : VerseMarks(*query, verse))
      if (span.line >= from) return LineBelow(verse.first, span.line);
    node = LineBelow(verse.first, static_cast<size_t>(verse.lines));
  }
  return nullptr;
}

const LineNode* MarkedLineBefore(const LineNode* line) {
  const SearchQuery* query = MarkedQuery();
  if (query == nullptr || line == nullptr) return nullptr;
  for (const LineNode* node = line->prev; node != nullptr && node != ListHead;) {
    const ShownVerse verse = VerseAt(node);
    if (verse.first == nullptr) {
      node = node->prev;
      continue;
    }
    const size_t upTo = IndexInVerse(verse, node);
    const std::vector<MarkedSpan> spans = VerseMarks(*query, verse);
    for (auto span = spans.rbegin(); span != spans.rend(); ++span)
      if (span->line <= upTo) return LineBelow(verse.first, span->line);
    node = verse.first->prev;
  }
  return nullptr;
}

}  // namespace

bool HaveSearchMarks() {
  return MarkedQuery() != nullptr;
}

bool SearchMarksShown() {
  return SearchMarksOn && HaveSearchMarks();
}

void ShowSearchMarks(bool shown) {
  SearchMarksOn = shown;
}

std::vector<MarkOnLine> MarksOnLine(const LineNode* line) {
  if (line == nullptr || !SearchMarksShown()) return {};
  const ShownVerse verse = VerseAt(line);
  if (verse.first == nullptr) return {};
  const size_t index = IndexInVerse(verse, line);
  std::vector<MarkOnLine> marks;
  for (const MarkedSpan& span : VerseMarks(*MarkedQuery(), verse))
    if (span.line == index) marks.push_back({span.start, span.end});
  return marks;
}

// The walks only read the lines; the line found is the caller's to show.
LineNode* NextMarkedLine(LineNode* line) {
  return const_cast<LineNode*>(MarkedLineAfter(line));
}

LineNode* PreviousMarkedLine(LineNode* line) {
  return const_cast<LineNode*>(MarkedLineBefore(line));
}
