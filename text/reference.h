// Bible references as people write them: "John 3:16", "jn3:16", "1 Cor 13:4-7", "Ps 119",
// "Jude 3", "GEN", and lists and ranges of them as concordances and footnotes write them
// ("John 3:16,18", "Mt 5:3-12; 6:9-13", "Gen 1:1-2:3", "Mt-Jn"). One reader for every
// place that takes a reference from the user.
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

// A verse's place in the Bible: book 1..66, chapter, verse. Places compare in Bible
// order.
struct VersePlace {
  int book = 0;
  int chapter = 0;
  int verse = 0;
  auto operator<=>(const VersePlace&) const = default;
};

// A Bible reference as people write it. chapter, verse and lastVerse are 0 when absent.
struct BibleRef {
  int book;
  int chapter;
  int verse;
  int lastVerse;
};

// A run of verses that a reference names, from `first` to `last` in Bible order. A 0 in
// a place stands for the whole of what holds it: first {43, 3, 0} is John 3 from its
// first verse, last {43, 3, 0} John 3 to its last verse, last {43, 0, 0} to the end of
// John. Whether the verses are there is for the books to say.
struct ReferenceSpan {
  VersePlace first;
  VersePlace last;
};

// True when the place lies within the span.
bool SpanHolds(const ReferenceSpan& span, const VersePlace& place);

// How a book may be named: by its code, its name or one of the usual abbreviations
// only, or also by any beginning of its name that fits no other book ("Genes",
// "Philem"), which a reader means at G but not in the middle of a search's words
// ("churches in galatia" is no search of Galatians).
enum class BookNaming { kAnyBeginning, kWholeNames };

// Reads a list of references, joined by "," or ";", into its spans in the order written
// (false when the text is not one). Each part takes the book from the part before it,
// and the chapter too when only a verse follows a verse ("John 3:16,18"; "Gen 6:8, 19:19,
// 33:8, 10, 15, Exo 33:12-13, 16-17"; "Mt 5:3-12; 6:9-13"). A range runs across chapters
// and books ("Gen 1:1-2:3", "Col 4:18-1Th 1:1", "Gen 1 - Exo 2", "Mt-Jn", "Gen-Rev
// 22:21"), and its mark is "-", an en or em dash or the word "to"; with nothing after
// the mark it runs to the end of the chapter ("Jn 3:16-"), of the book after a chapter,
// of the Bible after a book. A range that runs backwards is no reference. Pure: needs no
// loaded table.
bool ParseReferenceList(std::string_view text, std::vector<ReferenceSpan>& spans,
                        BookNaming naming = BookNaming::kAnyBeginning);

// Reads one reference that stays within a chapter ("John 3:16", "jn3:16", "1 cor
// 13:4-7", "ps 119", "Jude 3", "GEN"), by the same grammar; false for anything else,
// lists and ranges across chapters included.
bool ParseReference(std::string_view text, BibleRef& ref);

// The book number (1..66) named by the book part alone ("1 Cor", "JHN", "Song of Songs"),
// 0 when it names no book or more than one.
int ParseBookName(std::string_view name, BookNaming naming = BookNaming::kAnyBeginning);

// The book list's own three-character code of book 1..66 ("GEN", "JOH"), empty outside.
std::string_view ReferenceBookCode(int book);

// The book list's name of book 1..66 ("John", "Song of Solomon"), empty outside.
std::string_view ReferenceBookName(int book);

// The reference as people write it, with the book's name: "John 3:16", "1 Corinthians
// 13:4-7", "Psalms 119", "Jude". It reads back as the same reference.
std::string DisplayReference(const BibleRef& ref);

// A run of verses as people write it, with the book's name, in the form the list reader
// reads back as the same run: "John 3:16", "Genesis 1:1-2:3", "John 3:16-" (to the end
// of the chapter), "Matthew-John", "Colossians 4:18-1 Thessalonians 1:1".
std::string DisplaySpan(const ReferenceSpan& span);

// The reference written the way the book files write it: the code, a blank, then
// chapter:verse, with "-" and the last verse for a range ("JOH 3:16", "1CO 13:4-7").
// A reference without a chapter gives the code alone, one without a verse "CODE n".
std::string CanonicalReference(const BibleRef& ref);

// True for the books of one chapter (Obadiah, Philemon, 2 and 3 John, Jude), where a
// single number after the name is a verse.
bool IsOneChapterBook(int book);
