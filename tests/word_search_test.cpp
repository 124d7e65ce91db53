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
    // A word written with its 's finds the possessive only.
    {"lord's", "the Lord of hosts", false},
    {"God's", "the house of God", false},
    {"God's", "in God's house", true},
    {"\"god's house\"", "in God's house", true},
    {"\"god house\"", "in God's house", true},
    {"sons", "the sons' wives", true},
    {"water", "(water)", true},
    {"water", "water;", true},
    // A compound is found with or without its hyphen, and each part finds it.
    {"\"Beth-el\"", "and came to Beth-el.", true},
    {"beth-el", "and came to Bethel.", true},
    {"bethel", "and came to Beth-el.", true},
    {"lovingkindness", "thy loving-kindness is better than life", true},
    {"loving-kindness", "thy lovingkindness is better than life", true},
    {"loving", "thy loving-kindness is better than life", true},
    {"kindness", "thy loving-kindness is better than life", true},
    {"lovingkindness", "in loving kindness", false},
    {"lovingk*", "thy loving-kindnesses", true},
    {"\"thy lovingkindness is\"", "thy loving-kindness is better than life", true},
    {"=Bethel", "and came to Beth-el.", true},
    {"=Bethel", "and came to beth-el.", false},
    {"beth-el-judah", "to Beth-el-judah", true},
    {"eljudah", "to Beth-el-judah", true},
    // Either of two: "|" or OR in capitals, beside the other words, phrases, exclusions.
    {"faith | hope", "and now abideth hope", true},
    {"faith|hope", "and now abideth hope", true},
    {"faith | hope", "charity never faileth", false},
    {"faith OR hope", "and now abideth hope", true},
    {"faith or hope", "and now abideth hope", false},
    {"god faith | hope", "God is my hope", true},
    {"god faith | hope", "faith and hope", false},
    {"\"living water\" | wells", "the wells of salvation", true},
    {"water -living | fountain", "living water of the fountain", true},
    {"water -living | fountain", "living water", false},
    {"faith* | love", "a faithful saying", true},
    {"| faith |", "Now faith is", true},
    // A word led by = keeps its case.
    {"=LORD", "The LORD is my shepherd", true},
    {"=LORD", "the Lord of hosts", false},
    {"=Lord", "The LORD is my shepherd", false},
    {"=Lord", "the Lord of hosts", true},
    {"=LORD's", "the LORD's house", true},
    {"=LORD", "the LORD's house", true},
    {"=LOR*", "The LORD is", true},
    {"=lor*", "The LORD is", false},
    {"\"=LORD God\"", "the LORD God of Israel", true},
    {"\"=LORD God\"", "the Lord GOD of Israel", false},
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
      // Either of two numbers, or a number or a word.
      {"G25 | G26", {{'G', 26}}, true},
      {"G26 | G27", {{'G', 25}}, false},
      {"G26 | love", {{'G', 25}}, true},
      {"G26 | hate", {{'G', 25}}, false},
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
  ASSERT_EQ(query.clauses.size(), 1u);
  ASSERT_EQ(query.clauses[0].either.size(), 1u);
  const SearchTerm& term = query.clauses[0].either[0];
  EXPECT_TRUE(term.excluded);
  EXPECT_EQ(term.number, (StrongsNumber{'H', 7225}));
  EXPECT_TRUE(term.words.empty());
  EXPECT_EQ(query.LastBook(), 1);
}

// The ranges of a query as the reference reader writes them.
std::string Ranges(const SearchQuery& query) {
  std::string text;
  for (const ReferenceSpan& span : query.ranges)
    text += (text.empty() ? "" : "; ") + DisplaySpan(span);
  return text;
}

struct RangeCase {
  const char* search;
  const char* ranges;
  size_t clauses = 1;  // the words searched for, the range's "in" not among them
};

TEST(WordSearchRange, ReadByTheReferenceReader) {
  const RangeCase cases[] = {
      {"love in 1jn", "1 John"},
      {"grace in rom-jude", "Romans-Jude"},
      {"light in John 1", "John 1"},
      {"light in jn 1:1-5", "John 1:1-5"},
      {"word in john 3:16-4:2", "John 3:16-4:2"},
      {"god in gen 1-exo 2", "Genesis 1-Exodus 2"},
      {"god IN Gen", "Genesis"},
      {"faith in gen 1, exo 20", "Genesis 1; Exodus 20"},
      {"faith in rom 1 to 3", "Romans 1-3"},
      {"faith in 1 cor 13", "1 Corinthians 13"},
      {"faith in gen 51",
       "Genesis 51"},  // read as a range; that it names no verse is for the books to say
      // The last "in" starts the range; an earlier one is a word searched for.
      {"love in me in 1jn", "1 John", 3},
  };
  for (const RangeCase& c : cases) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(c.search, query)) << c.search;
    EXPECT_EQ(Ranges(query), c.ranges) << c.search;
    EXPECT_EQ(query.notABook, "") << c.search;
    ASSERT_EQ(query.clauses.size(), c.clauses) << c.search;
  }
}

TEST(WordSearchRange, NotAReferenceMeansNoRange) {
  // "in" inside quotes, "in" followed by words, a range running backwards, and a place
  // named only by a beginning of a book's name, or with a number, all leave the whole
  // Bible searched, "in" and its followers taken as words; what looked like a place is
  // said to be none.
  const struct {
    const char* search;
    const char* notABook;
  } cases[] = {
      {"\"dwell in john\"", ""},
      {"faith in god", ""},
      {"faith in rev-gen", ""},
      {"dwell in the house", ""},
      {"churches in galatia", "galatia"},
      {"brethren in colosse", "colosse"},
      {"hope in 1 pt", "1 pt"},
      {"faith in genes", "genes"},
      {"church in thessalonica", "thessalonica"},
      {"saints in ephesus", "ephesus"},
      {"strangers in rome", ""},
      {"love in truth", ""},
  };
  for (const auto& c : cases) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(c.search, query)) << c.search;
    EXPECT_EQ(Ranges(query), "") << c.search;
    EXPECT_EQ(query.notABook, c.notABook) << c.search;
    EXPECT_TRUE(query.InRange({1, 1, 1}) && query.InRange({66, 22, 21})) << c.search;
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
  EXPECT_EQ(Refs("text in gen 1:2, rev 1:3; exo 2:1-2"),
            (std::vector<std::string>{"GEN 1:2", "EXO 2:1", "EXO 2:2", "REV 1:3"}));
}

TEST_F(WordSearchFiles, ARangeMustNameVerses) {
  const struct {
    const char* search;
    bool names;
  } cases[] = {
      {"text", true},
      {"text in gen 3", true},
      {"text in gen 4", false},
      {"text in gen 3:25", false},
      {"text in gen 3, gen 9", false},
      {"text in gen 3:24-5:1", true},
      {"text in joh-rev", true},
      {"text in lev", false},
      {"text in lev-num", false},
  };
  for (const auto& c : cases) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(c.search, query)) << c.search;
    EXPECT_EQ(RangeNamesVerses(query), c.names) << c.search;
  }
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

}  // namespace
