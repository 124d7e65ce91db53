// The data builder's conversions on small inputs of their own: verse wrapping, reading
// bible's output and Nave's dump, the term names and the index, and the checks of the
// hand-written files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/builder/books.h"
#include "data/builder/handwritten.h"
#include "data/builder/kjv_text.h"
#include "data/builder/nave_index.h"

namespace {

// Feeds small hand-made inputs to the builder's functions and compares the results exactly. Join
// puts wrapped lines back together with single blanks, which lets the wrap tests show that no text
// was lost. Chapters makes a short verse list, and the topic, compiled-verse and guide-line tests
// treat such a list as the verses that exist. Topic data passes from dump text to references, to
// start verses, to chosen terms and at last to index lines, and these stages are tested separately
// on literal input. The parsers report failure by returning false, with the reason in an error
// string.
std::string Join(const std::vector<std::string>& pieces) {
  std::string out;
  for (size_t i = 0; i < pieces.size(); ++i) out += (i ? " " : "") + pieces[i];
  return out;
}

// The length is count times the word's length plus count - 1 blanks, which the width cases rely on
// to hit a limit exactly.
std::string Words(int count, const char* word) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? " " : "") + std::string(word);
  return out;
}

// Verses of one book with the given number of verses in each chapter; the text of a
// verse is "Text c v".
std::vector<Verse> Chapters(int book, const std::vector<int>& sizes) {
  std::vector<Verse> verses;
  // Chapters and verses are added in ascending order, so the list is in reading order: sizes {31,
  // 25} give 1:1 to 1:31, then 2:1 to 2:25.
  for (size_t c = 0; c < sizes.size(); ++c)
    for (int v = 1; v <= sizes[c]; ++v)
      verses.push_back({{book, static_cast<int>(c) + 1, v},
                        "Text " + std::to_string(c + 1) + " " + std::to_string(v)});
  return verses;
}

// The name becomes part of the generated test's name, so it has to be unique and made of letters,
// digits or underscores.
struct WrapCase {
  const char* name;
  std::string prefix;
  std::string text;
  std::vector<std::string> expected;
};

class WrapTextTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, BreaksBetweenWordsWithinTheWidth) {
  const WrapCase& c = GetParam();
  std::vector<std::string> lines = WrapText(c.prefix, c.text, kDisplayWidth);
  EXPECT_EQ(lines, c.expected);
  // A break replaces exactly one blank, so joining the lines with single blanks must give back the
  // input, prefix included.
  EXPECT_EQ(Join(lines), c.prefix + c.text);
}

// "GEN 1:1 " is 8 characters, so 71 characters of text make a first line of exactly 79.
const std::string k71 = Words(12, "abcde");  // 12 * 5 + 11 blanks = 71

// Worked widths against the limit of 79: oneOver would need 8 + 72 = 80, so its last word moves
// down. In threeLines the first line is 9 + 69 = 78 and the second 76, and another six-letter word
// would not fit in either. In doubleBlank the text before the two blanks ends at 73, yet the break
// goes back to the single blank before the last "abcde".
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTextTest,
    testing::Values(
        WrapCase{"short", "GEN 1:1 ", "In the beginning.", {"GEN 1:1 In the beginning."}},
        WrapCase{"exactly79", "GEN 1:1 ", k71, {"GEN 1:1 " + k71}},
        WrapCase{"oneOver", "GEN 1:1 ", k71 + "e", {"GEN 1:1 " + Words(11, "abcde"), "abcdee"}},
        WrapCase{"threeLines",
                 "JOH 3:16 ",
                 Words(30, "abcdef"),
                 {"JOH 3:16 " + Words(10, "abcdef"), Words(11, "abcdef"), Words(9, "abcdef")}},
        // A double blank is never the break, so no blank is lost or moved to a line end.
        WrapCase{"doubleBlank",
                 "GEN 1:1 ",
                 Words(11, "abcde") + "  xxxxxxxxx",
                 {"GEN 1:1 " + Words(10, "abcde"), "abcde  xxxxxxxxx"}},
        // A word longer than a line stands alone rather than being cut.
        WrapCase{"overlongWord",
                 "GEN 1:1 ",
                 "a " + std::string(90, 'w') + " b",
                 {"GEN 1:1 a", std::string(90, 'w'), "b"}},
        // Characters are counted, not bytes: 71 accented ones fill the first line exactly.
        WrapCase{"utf8Exactly79",
                 "GEN 1:1 ",
                 Words(12, "\xC3\xA1\xC3\xB1xyz"),
                 {"GEN 1:1 " + Words(12, "\xC3\xA1\xC3\xB1xyz")}},
        WrapCase{"utf8OneOver",
                 "GEN 1:1 ",
                 Words(12, "\xC3\xA1\xC3\xB1xyz") + "e",
                 {"GEN 1:1 " + Words(11, "\xC3\xA1\xC3\xB1xyz"), "\xC3\xA1\xC3\xB1xyze"}}),
    [](const testing::TestParamInfo<WrapCase>& p) { return std::string(p.param.name); });

TEST(WrapText, NeverBreaksInsideThePrefixAndKeepsEveryLineInTheWidth) {
  // 9 + 75 = 84 characters exceed the width, but the only earlier blanks belong to the prefix. The
  // line runs over rather than leave the reference without text.
  std::vector<std::string> lines = WrapText("1TH 5:23 ", std::string(75, 'x') + " y", 79);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1TH 5:23 " + std::string(75, 'x'));  // the overlong word runs on
  EXPECT_EQ(lines[1], "y");
  // These words are short enough that no line has to run over, so here the width is a strict
  // limit.
  for (const std::string& l : WrapText("PSA 119:176 ", Words(40, "iniquity"), 79))
    EXPECT_LE(l.size(), 79u) << l;
}

TEST(VerseLines, MarkTheVerseStartWith31AndContinuationsWithABlank) {
  // 20 words of 9 letters with their blanks make 199 characters, 208 with the prefix. That is more
  // than two lines of 79 can hold, hence at least three lines.
  Verse v{{43, 3, 16}, Words(20, "believeth")};
  std::vector<std::string> lines = VerseLines(v);
  ASSERT_GE(lines.size(), 3u);
  // The marker and the nine-character prefix make 10. The escape ends before J because J is no hex
  // digit; a code such as ACT would need the literal split, or its A and C would be read as part
  // of the escape.
  EXPECT_EQ(lines[0].substr(0, 10), "\x1fJOH 3:16 ");
  std::string joined = lines[0].substr(1);
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i][0], ' ');
    joined += " " + lines[i].substr(1);
  }
  // 80 is one marker column plus the 79 columns of text.
  for (const std::string& l : lines) EXPECT_LE(l.size(), 80u);
  EXPECT_EQ(joined, "JOH 3:16 " + v.text);
}

// bible's output for 66 books of one verse each, the abbreviations in bible's style.
std::string SixtySixBooks() {
  std::string out;
  for (int b = 1; b <= 66; ++b) {
    // The two letters alone make the abbreviations unique, and each third book also gets a leading
    // digit, as in numbered books: 1 is "Aa", 3 is "1Ac", 27 is "Ba" and 66 is "1Cn".
    std::string abbrev = (b % 3 == 0 ? "1" : "") + std::string(1, 'A' + (b - 1) / 26) +
                         std::string(1, 'a' + (b - 1) % 26);
    out += abbrev + "1:1 Text of book " + std::to_string(b) + ".\n";
  }
  return out;
}

TEST(ParseBibleOutput, NumbersBooksInTheOrderTheyAppear) {
  // Book 1 is "Ge" with three verses, books 2 to 66 the generated ones after the first.
  const std::string input =
      "Ge1:1 In the beginning.\nGe1:2 And the earth  was without form. \r\nGe2:10 River.\n" +
      SixtySixBooks().substr(SixtySixBooks().find('\n') + 1);
  std::vector<Verse> verses;
  std::string error;
  ASSERT_TRUE(ParseBibleOutput(input, verses, error)) << error;
  // Three verses of the first book plus one for each of the 65 others.
  ASSERT_EQ(verses.size(), 68u);
  EXPECT_EQ(verses[0].id, (VerseId{1, 1, 1}));
  // The carriage return before the line end is dropped, while the double blank and the trailing
  // blank stay.
  EXPECT_EQ(verses[1].text, "And the earth  was without form. ");  // kept byte for byte
  // Chapter 2 starts at verse 10 here and is accepted: verse numbers may leave gaps as long as
  // they do not go back.
  EXPECT_EQ(verses[2].id, (VerseId{1, 2, 10}));
  // This book is spelled "Ab"; its number comes from its position in the output, not from the
  // abbreviation.
  EXPECT_EQ(verses[3].id, (VerseId{2, 1, 1}));
  EXPECT_EQ(verses.back().id, (VerseId{66, 1, 1}));
  EXPECT_EQ(verses.back().text, "Text of book 66.");
}

TEST(ParseBibleOutput, RefusesTextOfAnotherShape) {
  const std::string good = SixtySixBooks();
  const std::string firstLine = good.substr(0, good.find('\n') + 1);
  // Leaves out book 1, which gives the 65-book case. With a bare "Aa1:1" put in front there are 66
  // books again, so the missing text is the one thing wrong.
  const std::string rest = good.substr(firstLine.size());
  const struct {
    const char* what;
    std::string input;
  } cases[] = {
      {"65 books", rest},
      {"a book that comes back", good + firstLine},
      {"a line without a reference", "In the beginning\n" + good},
      {"a verse out of order", "Aa1:2 Two.\n" + good},
      {"no text after the reference", "Aa1:1\n" + rest},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    std::vector<Verse> verses;
    std::string error;
    EXPECT_FALSE(ParseBibleOutput(c.input, verses, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// A range gives the verse before its hyphen, even across books, and a bare chapter gives its verse
// 1. Books outside the 66, a missing chapter, a non-numeric or empty number and a zero give no
// value.
TEST(ParseOsisStart, TakesTheStartVerseOfEveryForm) {
  const struct {
    const char* ref;
    std::optional<VerseId> expected;
  } cases[] = {
      {"John.3.16", VerseId{43, 3, 16}},
      {"Exod.6.16-Exod.6.20", VerseId{2, 6, 16}},
      {"Num.17", VerseId{4, 17, 1}},
      {"Gen.50.26-Exod.1.1", VerseId{1, 50, 26}},
      {"1Chr.6.3-1Chr.6.15", VerseId{13, 6, 3}},
      {"Ps.119.176", VerseId{19, 119, 176}},
      {"Rev.22", VerseId{66, 22, 1}},
      {"3John.1.14", VerseId{64, 1, 14}},
      {"PrAzar.1.2", std::nullopt},
      {"Wis.2", std::nullopt},
      {"John", std::nullopt},
      {"John.x.1", std::nullopt},
      {"John.3.", std::nullopt},
      {"John.0.1", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseOsisStart(c.ref), c.expected) << c.ref;
}

TEST(ParseNaveDump, GathersEveryReferenceOfATopic) {
  // A topic runs from its $$$ line to the next one. The second entry has no closing tag and still
  // ends there, and a topic that merely points to another is kept with no references.
  const std::string dump =
      "$$$FAITH\n"
      "<entryFree n=\"FAITH\"> <def> <lb/> Justification by <ref osisRef=\"Rom.5.1\">Ro 5:1"
      "</ref>, <ref osisRef=\"Gal.2.16-Gal.2.21\">Ga 2:16-21</ref>; <ref osisRef=\"Heb.11\">"
      "Heb 11</ref></def></entryFree>\n"
      "$$$FAITHFULNESS\n"
      "<entryFree n=\"FAITHFULNESS\"> See <ref osisRef=\"Ps.89.1\">Ps 89:1</ref>\n"
      "$$$ABADDON\n"
      "<entryFree n=\"ABADDON\"> See APOLLYON</entryFree>\n";
  std::vector<NaveTopic> topics = ParseNaveDump(dump);
  ASSERT_EQ(topics.size(), 3u);
  EXPECT_EQ(topics[0].name, "FAITH");
  EXPECT_EQ(topics[0].refs, (std::vector<std::string>{"Rom.5.1", "Gal.2.16-Gal.2.21", "Heb.11"}));
  EXPECT_EQ(topics[1].refs, (std::vector<std::string>{"Ps.89.1"}));
  EXPECT_TRUE(topics[2].refs.empty());
}

// In these books the link names only chapter 1 verse 1, and the real verses follow the closing tag
// as plain text. The verses found there replace the link, so ":8,9,18-21" gives two single verses
// and a range. A descending range such as 5-2 is not taken, and the link stays.
TEST(ParseNaveDump, ReadsTheVersesWrittenBehindAOneChapterBooksReference) {
  const struct {
    const char* entry;
    std::vector<std::string> refs;
  } cases[] = {
      {"<ref osisRef=\"Jude.1.1\">Jude 1</ref>:7; x", {"Jude.1.7"}},
      {"<ref osisRef=\"Jude.1.1\">Jude 1</ref>:14,15 x", {"Jude.1.14", "Jude.1.15"}},
      {"<ref osisRef=\"Phlm.1.1\">Phm 1</ref>:4-7</item>", {"Phlm.1.4-Phlm.1.7"}},
      {"<ref osisRef=\"3John.1.1\">3Jo 1</ref>:8,9,18-21.",
       {"3John.1.8", "3John.1.9", "3John.1.18-3John.1.21"}},
      {"<ref osisRef=\"Obad.1.1\">Ob 1</ref>:3<ref osisRef=\"Rev.2.1\">Re 2:1</ref>",
       {"Obad.1.3", "Rev.2.1"}},
      // Verse 1 itself, and references of other books, stay as written.
      {"<ref osisRef=\"Obad.1.1\">Obadiah 1</ref>; x", {"Obad.1.1"}},
      {"<ref osisRef=\"Jude.1.1\">Jude 1</ref>:x", {"Jude.1.1"}},
      {"<ref osisRef=\"Jude.1.1\">Jude 1</ref>:5-2", {"Jude.1.1"}},
      {"<ref osisRef=\"Jude.1.3\">Jude 3</ref>:7", {"Jude.1.3"}},
      {"<ref osisRef=\"John.1.1\">Joh 1</ref>:7", {"John.1.1"}},
      {"<ref osisRef=\"Jude.1.1\">Jude 1</ref>", {"Jude.1.1"}},
  };
  for (const auto& c : cases) {
    // The fragment gets a topic line of its own so that it is read as a complete one-topic dump.
    std::vector<NaveTopic> topics = ParseNaveDump(std::string("$$$T\n") + c.entry + "\n");
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0].refs, c.refs) << c.entry;
  }
}

// Names over 25 characters are cut at a word end, and small words left hanging go too: the first
// 25 characters of the "SIGNS" case end in "of the", so "Signs of the Times" remains. A bracket
// that does not fit goes whole, and a single overlong word is cut at 25 letters.
TEST(ReadableTermName, GivesReadableCaseWithinTwentyFiveCharacters) {
  const struct {
    const char* nave;
    const char* term;
  } cases[] = {
      {"FAITH", "Faith"},
      {"WORD OF GOD", "Word of God"},
      {"ANGEL (A SPIRIT)", "Angel (a Spirit)"},
      {"SELF-DENIAL", "Self-Denial"},
      {"LORD'S SUPPER", "Lord's Supper"},
      {"MINISTER, CHRISTIAN", "Minister, Christian"},
      {"RICH, THE", "Rich, the"},
      {"THE LAW", "The Law"},
      {"AFFLICTIONS AND ADVERSITIES", "Afflictions"},
      {"METEOROLOGY AND CELESTIAL PHENOMENA", "Meteorology"},
      {"SIGNS OF THE TIMES OF THE END", "Signs of the Times"},
      {"INSTRUCTION OF CHILDREN IN RELIGION", "Instruction of Children"},
      {"TRUST (IN GOD AND IN MAN ALWAYS)", "Trust"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZABC", "Abcdefghijklmnopqrstuvwxy"},
      {" PEACE ", "Peace"},
  };
  for (const auto& c : cases) {
    std::string term = ReadableTermName(c.nave);
    EXPECT_EQ(term, c.term) << c.nave;
    EXPECT_LE(term.size(), 25u) << c.nave;
  }
}

TEST(IsProperName, LeavesOutWordsTheTextNeverWritesInLowerCase) {
  // A name counts as proper when one of its words occurs in the text but never in lower case.
  // "Faith" opens a sentence here yet also appears as "faith", so it is common; "Israel" has no
  // lower-case form, which makes "LAND OF ISRAEL" proper despite "land".
  std::vector<Verse> verses = {
      {{1, 1, 1}, "And David went up to Jerusalem and to Beth-el."},
      {{1, 1, 2}, "Faith came by hearing; and faith, said DAVID, is of God, not of a god."},
      {{1, 1, 3}, "Israel dwelt in the land. Blessed is the LORD's people."}};
  WordCases words = CollectWordCases(verses);
  const struct {
    const char* name;
    bool proper;
  } cases[] = {
      {"DAVID", true},
      {"FAITH", false},
      {"GOD", false},
      {"BETH-EL", true},
      {"ISRAEL, PROPHECIES CONCERNING", true},
      {"LAND OF ISRAEL", true},
      {"QUOTATIONS AND ALLUSIONS", false},  // words the text never uses count as common
      {"PEOPLE", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsProperName(c.name, words), c.proper) << c.name;
}

class SelectIndexTermsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Four books with 31 + 25 + 36 = 92 verses each, so references to other books or to a verse
    // such as John 3:99 find nothing.
    for (int book : {1, 19, 43, 66})
      for (Verse& v : Chapters(book, {31, 25, 36})) verses.push_back(v);
    // Supplies the word cases that SelectIndexTerms is given: David and Jesus occur only
    // capitalised, while faith, love, zeal and god also occur in lower case. Without this text
    // DAVID would pass as a common word.
    verses[0].text = "David and Jerusalem; Jesus; faith and love, the zeal of God, not a god.";
  }
  std::vector<Verse> verses;
};

TEST_F(SelectIndexTermsTest, EntriesAreStartVersesAscendingWithoutDuplicates) {
  NaveTopic t{"FAITH",
              {"Rev.2.10", "John.3.16", "John.3.16-John.3.18", "John.3", "Gen.1.1", "Gen.1",
               "Ps.3.2-Ps.3.8", "John.3.99", "Wis.2", "John.2.5", "Ps.3.2"}};
  // The eleven references shrink to six verses. A range counts as its first verse, "John.3" as
  // 3:1, and Gen.1 and Gen.1.1 fall together, while John.3.99 and Wis.2 are dropped.
  EXPECT_EQ(TopicEntries(t, verses),
            (std::vector<VerseId>{
                {1, 1, 1}, {19, 3, 2}, {43, 2, 5}, {43, 3, 1}, {43, 3, 16}, {66, 2, 10}}));
}

TEST_F(SelectIndexTermsTest, KeepsTheMostReferencedCommonTopicsSortedByTerm) {
  std::vector<NaveTopic> topics = {
      {"ZEAL", {"Gen.1.1", "Gen.1.2", "Gen.1.3"}},
      {"DAVID", {"Gen.1.1", "Gen.1.2", "Gen.1.3", "Gen.1.4", "Gen.1.5"}},  // a name
      {"JESUS, THE CHRIST", {"John.1.1", "John.1.2"}},                     // kept all the same
      {"LOVE OF GOD", {"John.3.16", "John.3.17"}},
      {"LOVE", {"John.3.16", "John.3.16", "John.3.16-John.3.18", "Gen.1.1"}},
      {"FAITHFULNESS", {"Ps.1.1", "Ps.1.2"}},
      {"FAITH", {"Gen.1.1", "John.3.16", "Rev.1.1"}},
      {"ANGEL", {"Ps.1.1", "Ps.1.2", "Ps.1.3"}},
      {"ANGEL", {"Ps.2.1", "Ps.2.2", "Ps.2.3", "Ps.2.4"}},  // same name: the better one wins
      {"NOWHERE", {"John.30.1", "Wis.1.1"}},                // no existing verse
      {"RARE", {"Gen.2.1"}},                                // one verse: below the cut
  };
  // Seven topics pass the other rules, so the limit of 7 drops none of them. DAVID is left out as
  // a name although it has more verses than those that stay.
  std::vector<IndexTerm> terms = SelectIndexTerms(topics, verses, CollectWordCases(verses), 7);
  std::vector<std::string> names;
  for (const IndexTerm& t : terms) names.push_back(t.term);
  EXPECT_EQ(names, (std::vector<std::string>{"Angel", "Faith", "Faithfulness", "Jesus, the Christ",
                                             "Love", "Love of God", "Zeal"}));
  EXPECT_EQ(terms[0].entries.size(), 4u);  // the second ANGEL, with four verses
  EXPECT_EQ(terms[0].entries.front(), (VerseId{19, 2, 1}));
  // Four references, but three of them start at John 3:16, so two verses are left.
  EXPECT_EQ(terms[4].entries, (std::vector<VerseId>{{1, 1, 1}, {43, 3, 16}}));
}

// A block is the index= line, its entries and an empty line, which also follows the last block.
// Numbers are not padded, and a blank follows each colon.
TEST(IndexFile, WritesOneBlockPerTermInTheSearchedForm) {
  std::vector<IndexTerm> terms = {{"Faith", {{1, 15, 6}, {43, 3, 16}}}, {"Love", {{62, 4, 8}}}};
  EXPECT_EQ(IndexEntryLine({43, 3, 16}), "43: 3: 16");
  EXPECT_EQ(IndexFileLines(terms), (std::vector<std::string>{"index=Faith", "1: 15: 6", "43: 3: 16",
                                                             "", "index=Love", "62: 4: 8", ""}));
}

TEST(BookTable, HasSixtySixUniqueCodesAndShortNames) {
  for (int b = 1; b <= kBooks; ++b) {
    EXPECT_EQ(std::string(Book(b).code).size(), 3u);
    EXPECT_LE(std::string(Book(b).name).size(), 16u);
    // Getting the same number back for every code also proves the codes unique, since a repeated
    // code could not lead to two books.
    EXPECT_EQ(BookNumberFromCode(Book(b).code), b);
    EXPECT_EQ(BookNumberFromOsis(Book(b).osis), b);
  }
  EXPECT_EQ(BookListLine(22), "SON Song of Solomon");
  EXPECT_EQ(BookListLine(52), "1TH 1 Thessalonians");
  // 0 means no such book, which cannot clash with a real one because numbering starts at 1.
  EXPECT_EQ(BookNumberFromCode("XYZ"), 0);
}

TEST(DocumentLines, AddsTheMarkerAndKeepsEmptyLinesVisible) {
  // Lines of nothing but blanks collapse to the same form as empty ones: the marker and a byte
  // 255. Other lines keep their indentation behind the marker.
  EXPECT_EQ(DocumentLines({"TITLE", "", "   ", "  indented"}),
            (std::vector<std::string>{" TITLE", " \xFF", " \xFF", "   indented"}));
}

TEST(SplitSourceLines, AcceptsPrintableAsciiWithinTheWidthOnly) {
  std::vector<std::string> lines;
  std::string error;
  ASSERT_TRUE(SplitSourceLines("one\r\ntwo\n\nfour\n", 79, lines, error)) << error;
  // Both kinds of line end are removed, the empty line in the middle is kept, and the final
  // newline does not add another.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "four"}));
  EXPECT_TRUE(SplitSourceLines(std::string(79, 'x'), 79, lines, error));
  // One character past the width refuses the text instead of cutting it. Tabs and bytes outside
  // ASCII are refused as well.
  EXPECT_FALSE(SplitSourceLines(std::string(80, 'x'), 79, lines, error));
  EXPECT_FALSE(SplitSourceLines("a\tb\n", 79, lines, error));
  EXPECT_FALSE(SplitSourceLines("caf\xC3\xA9\n", 79, lines, error));
}

TEST(CompiledVerses, FollowsTheCompilersPrefixRules) {
  std::vector<Verse> verses = Chapters(1, {31, 25});
  // Gives the verses from first to last of one chapter of book 1, both ends included.
  auto range = [](int chapter, int from, int to) {
    std::vector<VerseId> out;
    for (int v = from; v <= to; ++v) out.push_back({1, chapter, v});
    return out;
  };
  EXPECT_EQ(CompiledVerses("GEN 1:16", verses), range(1, 16, 16));
  EXPECT_EQ(CompiledVerses("GEN 1:1-3", verses), range(1, 1, 3));
  EXPECT_EQ(CompiledVerses("GEN 1:5-", verses), range(1, 5, 31));
  // The end of a range is matched as a prefix: after verse 5 the first number starting with 1 is
  // 10, and the run goes on to 19. In the same way an end of 3 leads to 30 and 31.
  EXPECT_EQ(CompiledVerses("GEN 1:5-1", verses), range(1, 5, 19));
  EXPECT_EQ(CompiledVerses("GEN 1:5-3", verses), range(1, 5, 31));
  EXPECT_EQ(CompiledVerses("GEN 1", verses), range(1, 1, 1));
  // An end in another chapter does not stop at 2:3; the result runs on to the last verse in the
  // list.
  std::vector<VerseId> toEnd = range(1, 30, 31);
  for (const VerseId& id : range(2, 1, 25)) toEnd.push_back(id);
  EXPECT_EQ(CompiledVerses("GEN 1:30-2:3", verses), toEnd);
  EXPECT_TRUE(CompiledVerses("EXO 1:1", verses).empty());
}

// Rejects lines whose compiled verses would differ from what a reader expects, such as 1:5-1,
// which compiles to verses 5 to 19. With chapters of 31 and 25 verses, 1:32 and 3:1 do not exist.
// Headings need text between one pair of brackets, and blanks at either end are refused.
TEST(CheckGuideLine, AcceptsOnlyLinesThatCompileToWhatTheyName) {
  std::vector<Verse> verses = Chapters(1, {31, 25});
  const struct {
    const char* line;
    bool ok;
  } cases[] = {
      {"GEN 1:16", true},
      {"GEN 1:1-3", true},
      {"GEN 1:5-", true},
      {"GEN 2:1-25", true},
      {"[The creation]", true},
      {"GEN 1:5-1", false},
      {"GEN 1:5-5", false},
      {"GEN 1:30-2:3", false},
      {"GEN 1", false},
      {"GEN 1:32", false},
      {"GEN 3:1", false},
      {"GEN 1:1-32", false},
      {"GEN 1:1 - 5", false},
      {"XYZ 1:1", false},
      {"EXO 1:1", false},
      {"[]", false},
      {"[Open", false},
      {"[A]B]", false},
      {" GEN 1:1", false},
      {"GEN 1:1 ", false},
      {";GEN 1:1", false},
      {"GEN 1:1 ; note", false},
      {"", false},
  };
  for (const auto& c : cases) {
    std::string error;
    // The error text is part of the failure message, so a line refused by mistake shows the
    // reason.
    EXPECT_EQ(CheckGuideLine(c.line, verses, error), c.ok) << '"' << c.line << "\" " << error;
  }
}

}  // namespace
