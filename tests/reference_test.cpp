// Tests of the reference reader: a table of references as people write them, with the
// book, chapter, verse and last verse each must give, and a table of texts that are not
// references.
#include "text/reference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RefCase {
  const char* text;
  int book, chapter, verse, lastVerse;
};

class ReadsReference : public ::testing::TestWithParam<RefCase> {};

TEST_P(ReadsReference, GivesBookChapterVerseAndLastVerse) {
  const RefCase& c = GetParam();
  BibleRef ref{-1, -1, -1, -1};
  ASSERT_TRUE(ParseReference(c.text, ref)) << c.text;
  EXPECT_EQ(ref.book, c.book) << c.text;
  EXPECT_EQ(ref.chapter, c.chapter) << c.text;
  EXPECT_EQ(ref.verse, c.verse) << c.text;
  EXPECT_EQ(ref.lastVerse, c.lastVerse) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadsReference,
    ::testing::Values(
        // The forms people write.
        RefCase{"John 3:16", 43, 3, 16, 0}, RefCase{"jn3:16", 43, 3, 16, 0},
        RefCase{"1 cor 13:4-7", 46, 13, 4, 7}, RefCase{"ps 119", 19, 119, 0, 0},
        RefCase{"Jude 3", 65, 1, 3, 0}, RefCase{"GEN", 1, 0, 0, 0},
        RefCase{"  John   3:16  ", 43, 3, 16, 0}, RefCase{"JOHN 3 : 16 - 18", 43, 3, 16, 18},
        RefCase{"John 3.16", 43, 3, 16, 0}, RefCase{"Gen. 1:1", 1, 1, 1, 0},
        RefCase{"rev22:21", 66, 22, 21, 0}, RefCase{"Psalm 23", 19, 23, 0, 0},
        RefCase{"John 3:16-16", 43, 3, 16, 0},
        RefCase{"John 3:16\xE2\x80\x93"
                "18",
                43, 3, 16, 18},
        // The book list's codes.
        RefCase{"GEN 1:1", 1, 1, 1, 0}, RefCase{"JOH 3:16", 43, 3, 16, 0},
        RefCase{"PHI 4:13", 50, 4, 13, 0}, RefCase{"SON 2:1", 22, 2, 1, 0},
        RefCase{"JUD 1:3", 65, 1, 3, 0}, RefCase{"1JO 4:8", 62, 4, 8, 0},
        RefCase{"3JO 2", 64, 1, 2, 0}, RefCase{"REV 22:21", 66, 22, 21, 0},
        RefCase{"jdg 6", 7, 6, 0, 0},
        // The codes of other Bible software.
        RefCase{"JHN 3:16", 43, 3, 16, 0}, RefCase{"SNG 1", 22, 1, 0, 0},
        RefCase{"EZK 37", 26, 37, 0, 0}, RefCase{"JOL 2:28", 29, 2, 28, 0},
        RefCase{"NAM 1", 34, 1, 0, 0}, RefCase{"MRK 1:1", 41, 1, 1, 0},
        RefCase{"PHP 4:13", 50, 4, 13, 0}, RefCase{"JAS 1:5", 59, 1, 5, 0},
        RefCase{"1JN 4:8", 62, 4, 8, 0}, RefCase{"2JN 6", 63, 1, 6, 0},
        RefCase{"3JN 4", 64, 1, 4, 0},
        // Full names, with their other forms.
        RefCase{"Song of Solomon 2:1", 22, 2, 1, 0}, RefCase{"song of songs 2:1", 22, 2, 1, 0},
        RefCase{"Revelations 1:1", 66, 1, 1, 0}, RefCase{"1 Thessalonians 5:17", 52, 5, 17, 0},
        RefCase{"Philemon 4", 57, 1, 4, 0}, RefCase{"Obadiah", 31, 0, 0, 0},
        // Abbreviations.
        RefCase{"Ex 20", 2, 20, 0, 0}, RefCase{"Exod 20:3", 2, 20, 3, 0},
        RefCase{"Psa 23:1", 19, 23, 1, 0}, RefCase{"Prov 3:5-6", 20, 3, 5, 6},
        RefCase{"Isa 53", 23, 53, 0, 0}, RefCase{"Mt 5:3", 40, 5, 3, 0},
        RefCase{"Matt 6:9", 40, 6, 9, 0}, RefCase{"Mk 1:1", 41, 1, 1, 0},
        RefCase{"Lk 2:1", 42, 2, 1, 0}, RefCase{"Rom 8:28", 45, 8, 28, 0},
        RefCase{"1Co 13", 46, 13, 0, 0}, RefCase{"I Cor 13:4", 46, 13, 4, 0},
        RefCase{"II Kings 2:11", 12, 2, 11, 0}, RefCase{"III John 4", 64, 1, 4, 0},
        RefCase{"I. Cor 13:4", 46, 13, 4, 0}, RefCase{"II. Kings 2:11", 12, 2, 11, 0},
        RefCase{"first john 1:9", 62, 1, 9, 0}, RefCase{"2nd Tim 3:16", 55, 3, 16, 0},
        RefCase{"Rev 1:8", 66, 1, 8, 0}, RefCase{"Phil 4:13", 50, 4, 13, 0},
        RefCase{"Philem 1", 57, 1, 1, 0}, RefCase{"Judg 6:12", 7, 6, 12, 0},
        // More of the usual abbreviations, one book each.
        RefCase{"Deut 6:4", 5, 6, 4, 0}, RefCase{"1 Sam 17:45", 9, 17, 45, 0},
        RefCase{"2 Kgs 2:11", 12, 2, 11, 0}, RefCase{"1 Chron 16:34", 13, 16, 34, 0},
        RefCase{"Esth 4:14", 17, 4, 14, 0}, RefCase{"Eccl 3:1", 21, 3, 1, 0},
        RefCase{"Ezek 37:1", 26, 37, 1, 0}, RefCase{"Obad 15", 31, 1, 15, 0},
        RefCase{"Zech 4:6", 38, 4, 6, 0}, RefCase{"1 Thess 5:17", 52, 5, 17, 0},
        RefCase{"Jas 1:5", 59, 1, 5, 0}, RefCase{"1 Pet 5:7", 60, 5, 7, 0},
        RefCase{"1 Jn 1:9", 62, 1, 9, 0}, RefCase{"Rv 1:1", 66, 1, 1, 0},
        RefCase{"Qoh 1:2", 21, 1, 2, 0}, RefCase{"SOS 1:1", 22, 1, 1, 0},
        // A beginning of one name only; Isaiah keeps its I.
        RefCase{"Genes 1", 1, 1, 0, 0}, RefCase{"Eccles 12:1", 21, 12, 1, 0},
        RefCase{"isa 1:1", 23, 1, 1, 0}, RefCase{"Hebr 11:1", 58, 11, 1, 0}));

class RefusesText : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusesText, IsNotAReference) {
  BibleRef ref{7, 7, 7, 7};
  EXPECT_FALSE(ParseReference(GetParam(), ref)) << GetParam();
  EXPECT_EQ(ref.book, 7) << "a refused text leaves the reference alone";
  EXPECT_EQ(ref.chapter, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusesText,
    ::testing::Values("", "   ", "3:16", "1", "1 3:16", "Jo 3:16",  // Job? Joel? John?
                      "Ju 1", "Ma 1", "j 3:16", "o 1",
                      "t 2",  // one letter names no book, not even Obadiah or Titus "Phx 1",
                              // "Johnny 3:16", "John 0", "John 3:0",
                      "John 3:", "John 3:16-", "John 3:16-15", "John 3:16-4:2", "Ps 23-24",
                      "John 3:16 KJV", "John 3:16,17", "John 1000", "Samuel 1", "Kings 2",
                      "4 John 1", "IV John 1", "John\x91 3", "[Heading]", "The new birth"));

TEST(ParseBookName, NamesOneBookOrNone) {
  EXPECT_EQ(ParseBookName("1 Cor"), 46);
  EXPECT_EQ(ParseBookName("jhn"), 43);
  EXPECT_EQ(ParseBookName("Song of Songs"), 22);
  EXPECT_EQ(ParseBookName("jud"), 65) << "the code wins over Judges' beginning";
  EXPECT_EQ(ParseBookName("judg"), 7);
  EXPECT_EQ(ParseBookName("jo"), 0);
  EXPECT_EQ(ParseBookName("John 3"), 0);
}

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

TEST(CanonicalReference, ReadsBackAsTheSameReferenceForEveryBook) {
  for (int book = 1; book <= 66; ++book) {
    const BibleRef ref{book, 2, 5, 9};
    BibleRef back{};
    ASSERT_TRUE(ParseReference(CanonicalReference(ref), back)) << book;
    EXPECT_EQ(back.book, book);
    EXPECT_EQ(back.chapter, 2);
    EXPECT_EQ(back.verse, 5);
    EXPECT_EQ(back.lastVerse, 9);
  }
}

}  // namespace
