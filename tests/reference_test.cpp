// Tests of the reference reader: a table of references, lists and ranges as people write
// them, with the runs of verses each must give (and whether it is one reference within
// a chapter), and a table of texts that are not references.
#include "text/reference.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Whether the one-reference reader takes the text too, or only the list reader.
enum Reading { kOneReference, kListOnly };

// One row of the table: ParseReferenceList must turn the text into exactly these spans, and
// reading says whether ParseReference must take it as well. The default is kOneReference, so a new
// row with a list, an open end, or a range of chapters or books has to say kListOnly, or the test
// fails on it.
struct RefCase {
  const char* text;
  const char* spans;  // as Show writes them
  Reading reading = kOneReference;
};

// A place by its book code, chapter and verse, as far as they are given ("JOH 3:16",
// "JOH 3", "JOH").
std::string Show(const VersePlace& p) {
  // A zero chapter or verse means that part was not given and is left out. Any other number is
  // written, even -1, so a field with a wrong value shows up in the comparison.
  std::string text(ReferenceBookCode(p.book));
  if (p.chapter != 0) text += " " + std::to_string(p.chapter);
  if (p.verse != 0) text += ":" + std::to_string(p.verse);
  return text;
}

// Spans as "JOH 3:16" (one place) or "GEN 1:1-GEN 2:3", joined by "; ".
std::string Show(const std::vector<ReferenceSpan>& spans) {
  std::string text;
  for (const ReferenceSpan& s : spans) {
    if (!text.empty()) text += "; ";
    text += Show(s.first);
    // The ends are compared as written, so a span of one place appears once. An open end keeps its
    // hyphen: {43, 3, 16} to {43, 3, 0} gives "JOH 3:16-JOH 3", where the missing verse means the
    // rest of the chapter.
    if (Show(s.last) != Show(s.first)) text += "-" + Show(s.last);
  }
  return text;
}

// GoogleTest finds this function through the type of its argument, so it has to stay in the same
// namespace as RefCase. With it a failing row is named by its text instead of by a dump of the
// struct's bytes.
void PrintTo(const RefCase& c, std::ostream* os) {
  *os << c.text;
}

class ReadsReference : public ::testing::TestWithParam<RefCase> {};

// Each row goes through the list reader, then through DisplaySpan and back, and last through the
// one-reference reader. The same expected string serves the first and the last of these.
TEST_P(ReadsReference, GivesItsRunsOfVerses) {
  const RefCase& c = GetParam();
  std::vector<ReferenceSpan> spans;
  ASSERT_TRUE(ParseReferenceList(c.text, spans)) << c.text;
  EXPECT_EQ(Show(spans), c.spans) << c.text;
  // Each run, written out with its book's name, reads back as itself.
  for (const ReferenceSpan& span : spans) {
    // The displayed form differs from what Show writes, so the reader meets a second spelling of
    // the same span: "JOH 3:16-JOH 3" is displayed as "John 3:16-" and has to come back with verse
    // 0 at its end.
    std::vector<ReferenceSpan> back;
    EXPECT_TRUE(ParseReferenceList(DisplaySpan(span), back) && Show(back) == Show({span}))
        << c.text << ": " << DisplaySpan(span) << " read back as " << Show(back);
  }

  // Starting from -1 exposes a field the reader does not set: "ps 119" must come back with verse
  // 0, and a leftover -1 would be written as "PSA 119:-1".
  BibleRef ref{-1, -1, -1, -1};
  // This works both ways: a row marked kListOnly fails if the one-reference reader accepts it.
  ASSERT_EQ(ParseReference(c.text, ref), c.reading == kOneReference) << c.text;
  if (c.reading != kOneReference) return;
  // The single reference is widened into a span so that it can be held against the same string. "1
  // cor 13:4-7" gives verse 4 and lastVerse 7, hence "1CO 13:4-1CO 13:7"; with lastVerse 0 both
  // ends are the one verse.
  const ReferenceSpan one{{ref.book, ref.chapter, ref.verse},
                          {ref.book, ref.chapter, ref.lastVerse != 0 ? ref.lastVerse : ref.verse}};
  EXPECT_EQ(Show({one}), c.spans) << c.text;
  // Show hides a last verse equal to the first, so that case needs its own check: "John 3:16-16"
  // has to give lastVerse 0, not 16.
  if (ref.lastVerse != 0) {
    EXPECT_GT(ref.lastVerse, ref.verse) << c.text;
  }
}

// In a book of one chapter a lone number is a verse, so "Jude 3" gives JUD 1:3. An open end runs
// to the end of whatever holds its start: a verse to the end of its chapter, a chapter to the end
// of its book, a book to Revelation. The dash bytes stand in a string literal of their own because
// a hex escape swallows every hex digit after it, here the 18 or the 4 of the verse or chapter.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadsReference,
    ::testing::Values(
        // The forms people write.
        RefCase{"John 3:16", "JOH 3:16"}, RefCase{"jn3:16", "JOH 3:16"},
        RefCase{"1 cor 13:4-7", "1CO 13:4-1CO 13:7"}, RefCase{"ps 119", "PSA 119"},
        RefCase{"Jude 3", "JUD 1:3"}, RefCase{"GEN", "GEN"}, RefCase{"  John   3:16  ", "JOH 3:16"},
        RefCase{"JOHN 3 : 16 - 18", "JOH 3:16-JOH 3:18"}, RefCase{"John 3.16", "JOH 3:16"},
        RefCase{"Gen. 1:1", "GEN 1:1"}, RefCase{"rev22:21", "REV 22:21"},
        RefCase{"Psalm 23", "PSA 23"}, RefCase{"John 3:16-16", "JOH 3:16"},
        RefCase{"John 3:16\xE2\x80\x93"
                "18",
                "JOH 3:16-JOH 3:18"},
        // The book list's codes.
        RefCase{"GEN 1:1", "GEN 1:1"}, RefCase{"JOH 3:16", "JOH 3:16"},
        RefCase{"PHI 4:13", "PHI 4:13"}, RefCase{"SON 2:1", "SON 2:1"},
        RefCase{"JUD 1:3", "JUD 1:3"}, RefCase{"1JO 4:8", "1JO 4:8"}, RefCase{"3JO 2", "3JO 1:2"},
        RefCase{"REV 22:21", "REV 22:21"}, RefCase{"jdg 6", "JDG 6"},
        // The codes of other Bible software.
        RefCase{"JHN 3:16", "JOH 3:16"}, RefCase{"SNG 1", "SON 1"}, RefCase{"EZK 37", "EZE 37"},
        RefCase{"JOL 2:28", "JOE 2:28"}, RefCase{"NAM 1", "NAH 1"}, RefCase{"MRK 1:1", "MAR 1:1"},
        RefCase{"PHP 4:13", "PHI 4:13"}, RefCase{"JAS 1:5", "JAM 1:5"},
        RefCase{"1JN 4:8", "1JO 4:8"}, RefCase{"2JN 6", "2JO 1:6"}, RefCase{"3JN 4", "3JO 1:4"},
        // Full names, with their other forms.
        RefCase{"Song of Solomon 2:1", "SON 2:1"}, RefCase{"song of songs 2:1", "SON 2:1"},
        RefCase{"Revelations 1:1", "REV 1:1"}, RefCase{"1 Thessalonians 5:17", "1TH 5:17"},
        RefCase{"Philemon 4", "PHM 1:4"}, RefCase{"Obadiah", "OBA"},
        // Abbreviations.
        RefCase{"Ex 20", "EXO 20"}, RefCase{"Exod 20:3", "EXO 20:3"},
        RefCase{"Psa 23:1", "PSA 23:1"}, RefCase{"Prov 3:5-6", "PRO 3:5-PRO 3:6"},
        RefCase{"Isa 53", "ISA 53"}, RefCase{"Mt 5:3", "MAT 5:3"}, RefCase{"Matt 6:9", "MAT 6:9"},
        RefCase{"Mk 1:1", "MAR 1:1"}, RefCase{"Lk 2:1", "LUK 2:1"}, RefCase{"Rom 8:28", "ROM 8:28"},
        RefCase{"1Co 13", "1CO 13"}, RefCase{"I Cor 13:4", "1CO 13:4"},
        RefCase{"II Kings 2:11", "2KI 2:11"}, RefCase{"III John 4", "3JO 1:4"},
        RefCase{"I. Cor 13:4", "1CO 13:4"}, RefCase{"II. Kings 2:11", "2KI 2:11"},
        RefCase{"first john 1:9", "1JO 1:9"}, RefCase{"2nd Tim 3:16", "2TI 3:16"},
        RefCase{"Rev 1:8", "REV 1:8"}, RefCase{"Phil 4:13", "PHI 4:13"},
        RefCase{"Philem 1", "PHM 1:1"}, RefCase{"Judg 6:12", "JDG 6:12"},
        // More of the usual abbreviations, one book each.
        RefCase{"Deut 6:4", "DEU 6:4"}, RefCase{"1 Sam 17:45", "1SA 17:45"},
        RefCase{"2 Kgs 2:11", "2KI 2:11"}, RefCase{"1 Chron 16:34", "1CH 16:34"},
        RefCase{"Esth 4:14", "EST 4:14"}, RefCase{"Eccl 3:1", "ECC 3:1"},
        RefCase{"Ezek 37:1", "EZE 37:1"}, RefCase{"Obad 15", "OBA 1:15"},
        RefCase{"Zech 4:6", "ZEC 4:6"}, RefCase{"1 Thess 5:17", "1TH 5:17"},
        RefCase{"Jas 1:5", "JAM 1:5"}, RefCase{"1 Pet 5:7", "1PE 5:7"},
        RefCase{"1 Jn 1:9", "1JO 1:9"}, RefCase{"Rv 1:1", "REV 1:1"}, RefCase{"Qoh 1:2", "ECC 1:2"},
        RefCase{"SOS 1:1", "SON 1:1"},
        // A beginning of one name only; Isaiah keeps its I.
        RefCase{"Genes 1", "GEN 1"}, RefCase{"Eccles 12:1", "ECC 12:1"},
        RefCase{"isa 1:1", "ISA 1:1"}, RefCase{"Hebr 11:1", "HEB 11:1"},
        // Lists: each part takes the book from the part before, and the chapter when only
        // a verse follows a verse.
        RefCase{"John 3:16,18", "JOH 3:16; JOH 3:18", kListOnly},
        RefCase{"John 3:16,17", "JOH 3:16; JOH 3:17", kListOnly},
        RefCase{"Gen 6:8, 19:19, 33:8, 10, 15, Exo 33:12-13, 16-17",
                "GEN 6:8; GEN 19:19; GEN 33:8; GEN 33:10; GEN 33:15; EXO 33:12-EXO 33:13; "
                "EXO 33:16-EXO 33:17",
                kListOnly},
        RefCase{"Mt 5:3-12; 6:9-13", "MAT 5:3-MAT 5:12; MAT 6:9-MAT 6:13", kListOnly},
        RefCase{"Rom 3:23; 6:23", "ROM 3:23; ROM 6:23", kListOnly},
        RefCase{"Ps 23, 24", "PSA 23; PSA 24", kListOnly},
        RefCase{"Ps 23; 1-3", "PSA 23; PSA 1-PSA 3", kListOnly},
        RefCase{"Jude 3-5, 9", "JUD 1:3-JUD 1:5; JUD 1:9", kListOnly},
        RefCase{"1 Cor 13:4, 2 Cor 5:17", "1CO 13:4; 2CO 5:17", kListOnly},
        RefCase{"John 3:16; 1 John 4:8;3 John 2", "JOH 3:16; 1JO 4:8; 3JO 1:2", kListOnly},
        RefCase{"Rom 8:28, Rom", "ROM 8:28; ROM", kListOnly},
        // Ranges across chapters and books, and open ends.
        RefCase{"Gen 1:1-2:3", "GEN 1:1-GEN 2:3", kListOnly},
        RefCase{"GEN 1:1 - 2:3", "GEN 1:1-GEN 2:3", kListOnly},
        RefCase{"John 3:16-4:2", "JOH 3:16-JOH 4:2", kListOnly},
        RefCase{"Rom 5:20-6:1", "ROM 5:20-ROM 6:1", kListOnly},
        RefCase{"Col 4:18-1Th 1:1", "COL 4:18-1TH 1:1", kListOnly},
        RefCase{"Gen 1 - Exo 2", "GEN 1-EXO 2", kListOnly},
        RefCase{"Ps 23-24", "PSA 23-PSA 24", kListOnly}, RefCase{"Mt-Jn", "MAT-JOH", kListOnly},
        RefCase{"Gen-Rev 22:21", "GEN-REV 22:21", kListOnly},
        RefCase{"Jn 3:16-", "JOH 3:16-JOH 3", kListOnly},
        RefCase{"John 3:16-", "JOH 3:16-JOH 3", kListOnly},
        RefCase{"PSA 23:1-", "PSA 23:1-PSA 23", kListOnly},
        RefCase{"Ps 119-", "PSA 119-PSA", kListOnly}, RefCase{"Jude-", "JUD-REV", kListOnly},
        // The range marks: a hyphen, an en or em dash (as UTF-8 in a file), "to".
        RefCase{"John 3:16 to 18", "JOH 3:16-JOH 3:18"},
        RefCase{"Matthew to John", "MAT-JOH", kListOnly},
        RefCase{"Gen 1 TO Exo 2", "GEN 1-EXO 2", kListOnly},
        RefCase{"John 3:16\xE2\x80\x94"
                "4:2",
                "JOH 3:16-JOH 4:2", kListOnly}));

class RefusesText : public ::testing::TestWithParam<const char*> {};

// Both readers must refuse the text and leave their output untouched, so that a caller can keep
// its old reference when a reading fails.
TEST_P(RefusesText, IsNotAReference) {
  // The sevens make an early write visible: for "John 3:16 KJV" a reader that stored the place
  // before it met the last word would leave book 43 here.
  BibleRef ref{7, 7, 7, 7};
  EXPECT_FALSE(ParseReference(GetParam(), ref)) << GetParam();
  EXPECT_EQ(ref.book, 7) << "a refused text leaves the reference alone";
  EXPECT_EQ(ref.chapter, 7);
  // The list starts with one span rather than none, so that clearing it before a refusal is
  // noticed as well as adding to it.
  std::vector<ReferenceSpan> spans(1, ReferenceSpan{{7, 7, 7}, {7, 7, 7}});
  EXPECT_FALSE(ParseReferenceList(GetParam(), spans)) << GetParam();
  ASSERT_EQ(spans.size(), 1u) << "a refused list leaves the spans alone";
  EXPECT_EQ(spans[0].first.book, 7);
}

// A beginning shared by several books is refused rather than settled by order, and so is a range
// whose end lies before its start, such as "Mt-Gen" or "John 4:2-3:16". One bad part refuses the
// whole list: "John 3:16; xyzzy" gives nothing, not its first half. In "3:16, John 3:17" the first
// part has no earlier part to take a book from.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusesText,
    ::testing::Values("", "   ", "3:16", "1", "1 3:16", "Jo 3:16",  // Job? Joel? John?
                      "Ju 1", "Ma 1", "j 3:16", "o 1",
                      "t 2",  // one letter names no book, not even Obadiah or Titus
                      "Phx 1", "Johnny 3:16", "John 0", "John 3:0", "John 3:", "John 3:16-15",
                      "John 3:16 KJV", "John 1000", "Samuel 1", "Kings 2", "4 John 1", "IV John 1",
                      "John\x91 3", "[Heading]", "The new birth",
                      // Lists and ranges that go wrong.
                      "John 3:16,", "John 3:16,,18", ", John 3:16", "3:16, John 3:17", "Mt-Gen",
                      "Gen 2 - Gen 1", "John 4:2-3:16", "Gen 1:1-2:3:4", "John 3:16 - - 18",
                      "to John 3:16", "1 to 5", "John 3:16; xyzzy", "Gen 1:1-Johnny"));

// The result is the book's number from 1 to 66, or 0 when the text names no book, fits more than
// one, or holds more than a name, as "John 3" does.
TEST(ParseBookName, NamesOneBookOrNone) {
  EXPECT_EQ(ParseBookName("1 Cor"), 46);
  EXPECT_EQ(ParseBookName("jhn"), 43);
  EXPECT_EQ(ParseBookName("Song of Songs"), 22);
  EXPECT_EQ(ParseBookName("jud"), 65) << "the code wins over Judges' beginning";
  EXPECT_EQ(ParseBookName("judg"), 7);
  EXPECT_EQ(ParseBookName("jo"), 0);
  EXPECT_EQ(ParseBookName("John 3"), 0);
}

// The fields are book, chapter, verse and last verse, and a zero drops its part from the text. A
// last verse is written as the bare number, so {46, 13, 4, 7} ends in "4-7".
TEST(CanonicalReference, WritesTheBookFilesForm) {
  struct Case {
    BibleRef ref;
    const char* text;
  };
  const Case cases[] = {
      {{43, 3, 16, 0}, "JOH 3:16"}, {{46, 13, 4, 7}, "1CO 13:4-7"}, {{19, 119, 0, 0}, "PSA 119"},
      {{65, 0, 0, 0}, "JUD"},       {{22, 2, 1, 0}, "SON 2:1"},
  };
  for (const Case& c : cases) EXPECT_EQ(CanonicalReference(c.ref), c.text);
}

TEST(DisplaySpan, WritesTheRunWithTheBooksName) {
  struct Case {
    ReferenceSpan span;
    const char* text;
  };
  // The end repeats only what differs from the start: the verse within a chapter, chapter and
  // verse within a book, the full name across books. A run from a verse to the end of its book has
  // to name the book again, "Genesis 1:5-Genesis", because "Genesis 1:5-" would read as the end of
  // chapter 1.
  const Case cases[] = {
      {{{43, 3, 16}, {43, 3, 16}}, "John 3:16"},
      {{{1, 1, 1}, {1, 2, 3}}, "Genesis 1:1-2:3"},
      {{{1, 1, 5}, {1, 1, 9}}, "Genesis 1:5-9"},
      {{{43, 3, 16}, {43, 3, 0}}, "John 3:16-"},
      {{{19, 119, 0}, {19, 0, 0}}, "Psalms 119-"},
      {{{1, 1, 5}, {1, 0, 0}}, "Genesis 1:5-Genesis"},
      {{{19, 23, 0}, {19, 24, 0}}, "Psalms 23-24"},
      {{{40, 0, 0}, {43, 0, 0}}, "Matthew-John"},
      {{{1, 0, 0}, {1, 3, 5}}, "Genesis-3:5"},
      {{{51, 4, 18}, {52, 1, 1}}, "Colossians 4:18-1 Thessalonians 1:1"},
      {{{1, 1, 0}, {2, 2, 0}}, "Genesis 1-Exodus 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplaySpan(c.span), c.text);
}

// Chapter 2 is used even for books of one chapter, such as Jude, so this also fixes that the
// reader does not refuse a chapter the book lacks.
TEST(CanonicalReference, ReadsBackAsTheSameReferenceForEveryBook) {
  for (int book = 1; book <= 66; ++book) {
    const BibleRef ref{book, 2, 5, 9};
    BibleRef back{};
    // A failed reading leaves nothing worth comparing, so the test stops at that book and prints
    // its number.
    ASSERT_TRUE(ParseReference(CanonicalReference(ref), back)) << book;
    EXPECT_EQ(back.book, book);
    EXPECT_EQ(back.chapter, 2);
    EXPECT_EQ(back.verse, 5);
    EXPECT_EQ(back.lastVerse, 9);
  }
}

}  // namespace
