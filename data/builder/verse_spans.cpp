// Verse spans: places in the text and the written form of a run of verses.
#include "data/builder/verse_spans.h"

#include <algorithm>
#include <string_view>

#include "data/builder/books.h"

// Turns OSIS references into spans of existing verses, and spans back into written references.
// OsisVerses parses each end with OsisVerse, which checks only the form and the book, and leaves
// it to VerseOrder::Clip to fit the ends to verses that exist. The VerseOrder lookups here are
// binary searches over one id list filled by the constructor; SpanReference uses them to tell
// whether a span fills a whole chapter.
std::optional<VerseId> OsisVerse(std::string_view text) {
  size_t dot1 = text.find('.');
  if (dot1 == std::string_view::npos) return std::nullopt;
  int book = BookNumberFromOsis(text.substr(0, dot1));
  if (book == 0) return std::nullopt;
  std::string_view rest = text.substr(dot1 + 1);
  size_t dot2 = rest.find('.');
  auto number = [](std::string_view digits) {
    // At most three digits keep the value within 999, so it cannot overflow; -1 marks an
    // unreadable number.
    if (digits.empty() || digits.size() > 3) return -1;
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return -1;
      value = value * 10 + (c - '0');
    }
    return value;
  };
  int chapter = number(rest.substr(0, dot2));
  // Everything after the second dot must be digits, so "John.3.16.2" fails on "16.2". Verse 0
  // means no verse was given, so a written "John.3.0" is refused below.
  int verse = dot2 == std::string_view::npos ? 0 : number(rest.substr(dot2 + 1));
  if (chapter < 1 || verse < 0 || (dot2 != std::string_view::npos && verse == 0))
    return std::nullopt;
  return VerseId{book, chapter, verse};
}

std::optional<VerseSpan> OsisVerses(std::string_view osisRef, const VerseOrder& order) {
  size_t dash = osisRef.find('-');
  std::optional<VerseId> from = OsisVerse(osisRef.substr(0, dash));
  std::optional<VerseId> to =
      dash == std::string_view::npos ? from : OsisVerse(osisRef.substr(dash + 1));
  if (!from || !to) return std::nullopt;
  // A chapter without a verse runs from before its first verse to after its last.
  if (to->verse == 0) to->verse = 999;
  // "Num.17" has become 17:0 to 17:999 by now, and "Gen.1.5-Gen.1" runs from 1:5 to 1:999.
  if (*to < *from) return std::nullopt;
  return order.Clip(*from, *to);
}

VerseOrder::VerseOrder(const std::vector<Verse>& verses) {
  // The verses must arrive in ascending id order: nothing sorts them here, and the binary searches
  // depend on it.
  ids_.reserve(verses.size());
  for (const Verse& v : verses) ids_.push_back(v.id);
}

int VerseOrder::Ordinal(const VerseId& id) const {
  auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
  return it != ids_.end() && *it == id ? static_cast<int>(it - ids_.begin()) : -1;
}

std::optional<VerseSpan> VerseOrder::Clip(const VerseId& from, const VerseId& to) const {
  auto first = std::lower_bound(ids_.begin(), ids_.end(), from);
  auto end = std::upper_bound(ids_.begin(), ids_.end(), to);
  // The iterators are equal when the range falls between two verses, and first lies beyond end
  // when from comes after to.
  if (first >= end) return std::nullopt;
  return VerseSpan{*first, *(end - 1)};
}

int VerseOrder::LastVerse(int book, int chapter) const {
  // Verse 0 of the next chapter sorts after this chapter's verses, so the entry before it is the
  // last verse wanted, or belongs to an earlier chapter when this one does not exist.
  auto end = std::lower_bound(ids_.begin(), ids_.end(), VerseId{book, chapter + 1, 0});
  if (end == ids_.begin()) return 0;
  const VerseId& last = *(end - 1);
  return last.book == book && last.chapter == chapter ? last.verse : 0;
}

int VerseOrder::Chapters(int book) const {
  auto end = std::lower_bound(ids_.begin(), ids_.end(), VerseId{book + 1, 0, 0});
  if (end == ids_.begin()) return 0;
  return (end - 1)->book == book ? (end - 1)->chapter : 0;
}

std::string SpanReference(const VerseSpan& span, const VerseOrder& order) {
  const VerseId& a = span.first;
  const VerseId& b = span.last;
  std::string out = std::string(Book(a.book).code) + " " + std::to_string(a.chapter);
  // A whole chapter is written as one, but not in a book of one chapter, where a single
  // number after the book is read as a verse ("JUD 1" is Jude 1:1).
  if (a.book == b.book && a.chapter == b.chapter && a.verse == 1 &&
      b.verse == order.LastVerse(b.book, b.chapter) && order.Chapters(a.book) > 1)
    return out;
  out += ":" + std::to_string(a.verse);
  if (b == a) return out;
  out += "-";
  // The second end repeats only what differs from the first: 1:31 to 2:3 in one book gives "GEN
  // 1:31-2:3".
  if (b.book != a.book)
    out += std::string(Book(b.book).code) + " " + std::to_string(b.chapter) + ":";
  else if (b.chapter != a.chapter)
    out += std::to_string(b.chapter) + ":";
  return out + std::to_string(b.verse);
}
