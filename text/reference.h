// Bible references as people write them: "John 3:16", "jn3:16", "1 Cor 13:4-7", "Ps 119",
// "Jude 3", "GEN". One reader for every place that takes a reference from the user.
#pragma once

#include <compare>
#include <string>
#include <string_view>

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

// Reads a reference ("John 3:16", "jn3:16", "1 cor 13:4-7", "ps 119", "Jude 3", "GEN");
// false when the text is not a reference. Pure: needs no loaded table.
bool ParseReference(std::string_view text, BibleRef& ref);

// The book number (1..66) named by the book part alone ("1 Cor", "JHN", "Song of Songs"),
// 0 when it names no book or more than one.
int ParseBookName(std::string_view name);

// The book list's own three-character code of book 1..66 ("GEN", "JOH"), empty outside.
std::string_view ReferenceBookCode(int book);

// The book list's name of book 1..66 ("John", "Song of Solomon"), empty outside.
std::string_view ReferenceBookName(int book);

// The reference as people write it, with the book's name: "John 3:16", "1 Corinthians
// 13:4-7", "Psalms 119", "Jude". It reads back as the same reference.
std::string DisplayReference(const BibleRef& ref);

// The reference written the way the book files write it: the code, a blank, then
// chapter:verse, with "-" and the last verse for a range ("JOH 3:16", "1CO 13:4-7").
// A reference without a chapter gives the code alone, one without a verse "CODE n".
std::string CanonicalReference(const BibleRef& ref);

// True for the books of one chapter (Obadiah, Philemon, 2 and 3 John, Jude), where a
// single number after the name is a verse.
bool IsOneChapterBook(int book);
