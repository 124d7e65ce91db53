// Runs of verses as the notes data writes them. A span is the verses from one verse to
// another in the KJV's order, both ends existing verses; it is written in the book
// files' own reference form, which the program's reference reader reads: "GEN 1:3", a
// run within a chapter "GEN 1:3-5", a whole chapter "NUM 17" (but "JUD 1:1-25" in a book
// of one chapter, where "JUD 1" is a verse), a run across chapters "GEN 1:31-2:3" and one
// across books "GEN 50:26-EXO 1:2".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/builder/kjv_text.h"

struct VerseSpan {
  VerseId first;
  VerseId last;
  auto operator<=>(const VerseSpan&) const = default;
};

// The verses of the text in order, for finding a verse's place and a chapter's ends.
class VerseOrder {
 public:
  explicit VerseOrder(const std::vector<Verse>& verses);
  // The place of an existing verse in the text (0 for Genesis 1:1), or -1.
  int Ordinal(const VerseId& id) const;
  const VerseId& At(int ordinal) const { return ids_[static_cast<size_t>(ordinal)]; }
  int Size() const { return static_cast<int>(ids_.size()); }
  // The existing verses from `from` to `to` (either may name no verse: a verse 0 or past a
  // chapter's end), as one span; nothing when no verse lies between them.
  std::optional<VerseSpan> Clip(const VerseId& from, const VerseId& to) const;
  // The last verse of a chapter, 0 when the chapter does not exist.
  int LastVerse(int book, int chapter) const;
  // The number of chapters of a book.
  int Chapters(int book) const;

 private:
  std::vector<VerseId> ids_;
};

// The span in the book files' reference form (see above).
std::string SpanReference(const VerseSpan& span, const VerseOrder& order);

// One end of an OSIS reference, "John.3.16", or a chapter "Num.17" (verse 0); nothing for
// a book outside the 66 or a malformed end.
std::optional<VerseId> OsisVerse(std::string_view text);

// The verses an OSIS reference names, as Nave's and most commentaries write them:
// "John.3.16", "Exod.6.16-Exod.6.20" (also across chapters and books), a whole chapter
// "Num.17" or a run of chapters "Gen.1-Gen.2". A run is cut to the verses that exist;
// nothing when none does or the reference cannot be read.
std::optional<VerseSpan> OsisVerses(std::string_view osisRef, const VerseOrder& order);
