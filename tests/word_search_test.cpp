// The word search's rules: which verses a search text finds, as a table of cases, and
// the search over book files (verses wrapped over lines, Bible order, ranges).
#include "navigation/word_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "find_fixture.h"
#include "navigation/book_picker.h"

namespace {

struct MatchCase {
  const char* search;
  const char* verse;
  bool found;
};

// clang-format off
const MatchCase kMatchCases[] = {
    // Whole words, without regard to case.
    {"faith", "Now faith is the substance of things hoped for", true},
    {"FAITH", "Now faith is the substance of things hoped for", true},
    {"faith", "NOW FAITH IS", true},
    {"faith", "a faithful saying", false},
    {"faith", "the unfaithful servant", false},
    {"love", "he that loveth not knoweth not God", false},
    // Every word must occur, in any order.
    {"god love", "for God is love.", true},
    {"love god", "for God is love.", true},
    {"god love hope", "for God is love.", false},
    // A word ending in * matches every word that begins with it.
    {"faith*", "a faithful saying", true},
    {"faith*", "Now faith is", true},
    {"faith*", "the unfaithful servant", false},
    {"faithful*", "Now faith is", false},
    // Quotes: an exact run of words.
    {"\"living water\"", "he would have given thee living water.", true},
    {"\"living water\"", "the fountain of living waters, cisterns that can hold no water.", false},
    {"\"water living\"", "he would have given thee living water.", false},
    {"\"living, water\"", "given thee living water", true},
    {"\"living wat*\"", "the fountain of living waters", true},
    {"\"the lord\" \"my shepherd\"", "The LORD is my shepherd; I shall not want.", true},
    // Quotes left open run to the end of the text.
    {"\"my shepherd", "The LORD is my shepherd; I shall not want.", true},
    // A word led by - must not occur; "-" alone and "*" alone ask for nothing.
    {"water -living", "he would have given thee living water.", false},
    {"water -living", "they found no water", true},
    {"water -\"living water\"", "of living waters, that can hold no water.", true},
    {"water -\"living water\"", "given thee living water.", false},
    {"water - *", "no water", true},
    // Punctuation does not part a run, nor stop a word; neither does a possessive 's.
    {"lord", "the LORD's house", true},
    {"lord", "in the Lord's supper", true},
    {"\"lord house\"", "unto the LORD's house,", true},
    {"lord's", "the LORD's house", true},
    {"lord's", "the Lord of hosts", true},
    {"sons", "the sons' wives", true},
    {"water", "(water)", true},
    {"water", "water;", true},
    {"\"Beth-el\"", "and came to Beth-el.", true},
    {"beth-el", "and came to Bethel.", false},
    // An "in" with no reference after it is a word like any other.
    {"love in", "abide in love", true},
    {"love in", "love ye one another", false},
};
// clang-format on

TEST(WordSearchMatch, TableOfCases) {
  for (const MatchCase& c : kMatchCases) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(c.search, query)) << c.search;
    EXPECT_EQ(VerseMatches(query, c.verse), c.found)
        << "search [" << c.search << "] verse [" << c.verse << "]";
  }
}

TEST(WordSearchMatch, TextsThatAskForNothing) {
  for (const char* text : {"", "   ", "*", "-", "\"\"", "!!", "- -", "in john"}) {
    SearchQuery query;
    EXPECT_FALSE(ParseSearch(text, query)) << "[" << text << "]";
  }
}

struct NumberCase {
  const char* search;
  std::vector<StrongsNumber> verseNumbers;
  bool found;
};

// A Strong's number is answered by the numbers the verse's words carry, never by its text
// (which holds "G25" only in these cases, to show it), whatever its padding or case.
TEST(WordSearchMatch, StrongsNumbersAnswerByTheVersesTags) {
  const char* verse = "G25 beloved, let us love one another";
  const NumberCase cases[] = {
      {"G25", {{'G', 25}}, true},
      {"g0025", {{'G', 1}, {'G', 25}}, true},
      {"G00025", {{'G', 25}}, true},
      {"G25", {{'G', 26}}, false},
      {"G25", {{'H', 25}}, false},
      {"H25", {{'G', 25}}, false},
      {"G25", {}, false},
      {"-G25", {{'G', 26}}, true},
      {"-G25", {{'G', 25}}, false},
      {"G25 love", {{'G', 25}}, true},
      {"G25 hate", {{'G', 25}}, false},
      {"G25 -love", {{'G', 25}}, false},
      {"G25 G26", {{'G', 25}}, false},
      {"G25 G26", {{'G', 26}, {'G', 25}}, true},
      // Not numbers: a prefix, a phrase, no digits, zero; these are words of the text.
      {"G25*", {}, true},
      {"\"G25 beloved\"", {}, true},
      {"G", {}, false},
      {"G0", {}, false},
  };
  for (const NumberCase& c : cases) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(c.search, query)) << c.search;
    EXPECT_EQ(VerseMatches(query, verse, c.verseNumbers), c.found) << c.search;
  }
  SearchQuery query;
  ASSERT_TRUE(ParseSearch("-h07225 in gen 1", query));
  ASSERT_EQ(query.terms.size(), 1u);
  EXPECT_TRUE(query.terms[0].excluded);
  EXPECT_EQ(query.terms[0].number, (StrongsNumber{'H', 7225}));
  EXPECT_TRUE(query.terms[0].words.empty());
  EXPECT_EQ(query.last.book, 1);
}

struct RangeCase {
  const char* search;
  VersePlace first, last;
  size_t terms = 1;  // the words searched for, the range's "in" not among them
};

TEST(WordSearchRange, ReadByTheReferenceReader) {
  const RangeCase cases[] = {
      {"love in 1jn", {62, 0, 0}, {62, 9999, 9999}},
      {"grace in rom-jude", {45, 0, 0}, {65, 9999, 9999}},
      {"light in John 1", {43, 1, 0}, {43, 1, 9999}},
      {"light in jn 1:1-5", {43, 1, 1}, {43, 1, 5}},
      {"word in john 3:16-4:2", {43, 3, 16}, {43, 4, 2}},
      {"god in gen 1-exo 2", {1, 1, 0}, {2, 2, 9999}},
      {"god IN Gen", {1, 0, 0}, {1, 9999, 9999}},
      // The last "in" starts the range; an earlier one is a word searched for.
      {"love in me in 1jn", {62, 0, 0}, {62, 9999, 9999}, 3},
  };
  for (const RangeCase& c : cases) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(c.search, query)) << c.search;
    EXPECT_EQ(query.first.book, c.first.book) << c.search;
    EXPECT_EQ(query.first.chapter, c.first.chapter) << c.search;
    EXPECT_EQ(query.first.verse, c.first.verse) << c.search;
    EXPECT_EQ(query.last.book, c.last.book) << c.search;
    EXPECT_EQ(query.last.chapter, c.last.chapter) << c.search;
    EXPECT_EQ(query.last.verse, c.last.verse) << c.search;
    ASSERT_EQ(query.terms.size(), c.terms) << c.search;
  }
}

TEST(WordSearchRange, NotAReferenceMeansNoRange) {
  // "in" inside quotes, "in" followed by words, and a range running backwards all leave
  // the whole Bible searched, "in" and its followers taken as words.
  for (const char* text : {"\"dwell in john\"", "faith in god", "faith in rev-gen"}) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(text, query)) << text;
    EXPECT_EQ(query.first.book, 1) << text;
    EXPECT_EQ(query.last.book, 66) << text;
  }
}

// The search over book files, on the scenario fixture's data with a few real verses.
class WordSearchFiles : public FindScenario {
 protected:
  void SetUp() override {
    FindScenario::SetUp();
    LoadBookList();
  }

  std::vector<std::string> Refs(const char* text) {
    SearchQuery query;
    EXPECT_TRUE(ParseSearch(text, query)) << text;
    std::vector<std::string> refs;
    for (const FoundVerse& v : FindVerses(query)) refs.push_back(FoundReference(v));
    return refs;
  }
};

TEST_F(WordSearchFiles, AVerseIsItsWholeTextAcrossWrappedLines) {
  EXPECT_EQ(Refs("\"living water\""), (std::vector<std::string>{"JOH 4:10", "JOH 7:38"}));
  // The first and the last line of the wrapped verse together.
  EXPECT_EQ(Refs("jesus drink water"), (std::vector<std::string>{"JOH 4:10"}));
  EXPECT_EQ(Refs("\"living waters\""), (std::vector<std::string>{"JER 2:13"}));
}

TEST_F(WordSearchFiles, TheReferenceIsNoPartOfTheText) {
  // Every verse line starts with its code and numbers; none of them is a word of it.
  // (The fixture's own verses name their references in their text, so they stay out.)
  EXPECT_TRUE(Refs("joh in jer-joh").empty());
  EXPECT_TRUE(Refs("10 in jer-joh").empty());
  EXPECT_TRUE(Refs("\"4 10 jesus\" in jer-joh").empty());
  EXPECT_EQ(Refs("jesus in jer-joh"), (std::vector<std::string>{"JOH 4:10"}));
}

TEST_F(WordSearchFiles, FoundVersesKeepTheirLinesAndComeInBibleOrder) {
  SearchQuery query;
  ASSERT_TRUE(ParseSearch("water", query));
  const std::vector<FoundVerse> found = FindVerses(query);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(FoundReference(found[0]), "JER 2:13");
  EXPECT_EQ(FoundReference(found[1]), "JOH 4:10");
  EXPECT_EQ(FoundReference(found[2]), "JOH 7:38");
  ASSERT_EQ(found[1].lines.size(), 4u);
  EXPECT_EQ(found[1].lines[0],
            "\x1fJOH 4:10 Jesus answered and said unto her, If thou knewest the gift of");
  EXPECT_EQ(found[1].lines[3], " water.");
  EXPECT_EQ(FoundVerseText(found[2]),
            "JOH 7:38 He that believeth on me, as the scripture hath said, out of his belly "
            "shall flow rivers of living water.");
}

TEST_F(WordSearchFiles, RangesLimitTheSearch) {
  // The fixture's Genesis, Exodus and Revelation verses read "Text of GEN 1:5." and so on.
  EXPECT_EQ(Refs("text in gen 2:3-5"), (std::vector<std::string>{"GEN 2:3", "GEN 2:4", "GEN 2:5"}));
  EXPECT_EQ(Refs("text in exo 2:25-rev 1:2"),
            (std::vector<std::string>{"EXO 2:25", "REV 1:1", "REV 1:2"}));
  EXPECT_EQ(Refs("text in rev").size(), 30u);
  EXPECT_EQ(Refs("water in jer").size(), 1u);
  EXPECT_TRUE(Refs("water in gen-exo").empty());
  EXPECT_EQ(Refs("text in gen 3").size(), 24u);
}

TEST_F(WordSearchFiles, OnlyExcludedWordsFindEveryOtherVerse) {
  EXPECT_EQ(Refs("-text in gen-jer"), (std::vector<std::string>{"JER 2:13"}));
}

TEST_F(WordSearchFiles, AMissingBookFileIsPassedOver) {
  Remove("kjv/JER.txt");
  EXPECT_EQ(Refs("water"), (std::vector<std::string>{"JOH 4:10", "JOH 7:38"}));
}

TEST_F(WordSearchFiles, ABookThatIsNoRegularFileIsPassedOver) {
  // A named pipe in a book's place: opening it must not wait for a writer.
  Remove("kjv/JER.txt");
  ASSERT_EQ(mkfifo(Path("kjv/JER.txt").c_str(), 0644), 0);
  EXPECT_EQ(Refs("water"), (std::vector<std::string>{"JOH 4:10", "JOH 7:38"}));
}

TEST_F(WordSearchFiles, LinesBeforeTheFirstVerseBelongToNone) {
  Put("kjv/JER.txt", DosLines({" THE BOOK OF THE PROPHET JEREMIAH, living water",
                               "\x1fJER 1:1 The words of Jeremiah"}));
  EXPECT_EQ(Refs("\"living water\""), (std::vector<std::string>{"JOH 4:10", "JOH 7:38"}));
  EXPECT_EQ(Refs("words jeremiah"), (std::vector<std::string>{"JER 1:1"}));
}

TEST_F(WordSearchFiles, StrongsNumbersFindTheVersesWhoseWordsCarryThem) {
  EXPECT_EQ(Refs("G5204"), (std::vector<std::string>{"JOH 4:10", "JOH 7:38"}));
  EXPECT_EQ(Refs("H4325"), (std::vector<std::string>{"JER 2:13"}));
  EXPECT_EQ(Refs("G5204 in joh 7"), (std::vector<std::string>{"JOH 7:38"}));
  EXPECT_EQ(Refs("G5204 -G2424"), (std::vector<std::string>{"JOH 7:38"}));
  EXPECT_EQ(Refs("G5204 jesus"), (std::vector<std::string>{"JOH 4:10"}));
  EXPECT_EQ(Refs("G5204 G2198 \"living water\""),
            (std::vector<std::string>{"JOH 4:10", "JOH 7:38"}));
  EXPECT_EQ(Refs("water -G5204"), (std::vector<std::string>{"JER 2:13"}));
  EXPECT_EQ(Refs("saith -G3004 in joh"), std::vector<std::string>{});
  EXPECT_TRUE(Refs("G9999").empty());
  for (const auto& [text, count] :
       {std::pair{"G5204", 2u}, std::pair{"G5204 in jer-joh 4", 1u}, std::pair{"g02198 in joh", 2u},
        std::pair{"G9999", 0u}, std::pair{"-G5204 in joh", 1u}}) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(text, query));
    EXPECT_EQ(CountFoundVerses(query), count) << text;
  }
}

TEST_F(WordSearchFiles, WithoutTheWordTagsANumberIsInNoVerse) {
  Remove("sorvel.tag");
  EXPECT_TRUE(Refs("G5204").empty());
  EXPECT_EQ(Refs("water -G5204").size(), 3u);
}

TEST_F(WordSearchFiles, CtrlZEndsABookFile) {
  Put("kjv/JER.txt", "\x1fJER 1:1 first water\r\n\x1a\x1fJER 1:2 second water\r\n");
  EXPECT_EQ(Refs("water in jer"), (std::vector<std::string>{"JER 1:1"}));
}

// A book of many pieces of the size the scan lowers its copy in (64 KiB): words that
// stand across a piece's end are found, as are those on either side, in upper case too.
TEST_F(WordSearchFiles, AWordIsFoundWhereverItStandsInALongBook) {
  std::string book;
  std::vector<std::string> expected;
  int verse = 0;
  const auto line = [&verse] { return "\x1fJER 1:" + std::to_string(++verse) + " "; };
  for (size_t edge : {size_t{1} << 16, size_t{2} << 16, size_t{3} << 16}) {
    while (book.size() + 80 < edge) {
      const bool water = verse % 40 == 7;
      book +=
          line() + (water ? "filler text with Water in it" : "filler text of the book") + "\r\n";
      if (water) expected.push_back("JER 1:" + std::to_string(verse));
    }
    // "WATER" from two bytes before the edge to three after it.
    const std::string start = line();
    std::string pad(edge - 2 - book.size() - start.size() - 1, 'b');
    for (size_t i = 1; i < pad.size(); i += 4) pad[i] = ' ';
    book += start + pad + " WATER.\r\n";
    ASSERT_EQ(book.substr(edge - 2, 5), "WATER");
    expected.push_back("JER 1:" + std::to_string(verse));
  }
  Put("kjv/JER.txt", book);
  EXPECT_EQ(Refs("water in jer"), expected);
  EXPECT_GT(expected.size(), 100u);
}

}  // namespace
