// The hand-chosen term list: reading its lines and making the index terms from Nave's
// topics, on small lists and dumps of their own.
#include "data/builder/term_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Follows a term list through the two steps that make index terms of it. ParseTermList turns lines
// into choices of topic, shown name and line number; IndexTermsFromList then looks the topics up
// and gathers their verses, using the line numbers for its own errors. The fixture holds the
// topics and verses, which a test may change before it calls Make, and Make leaves the terms,
// report and error in members for the test to read. The last tests start from finished terms and
// lay them out as a table.
std::vector<TermChoice> Parsed(const std::vector<std::string>& lines) {
  std::vector<TermChoice> choices;
  std::string error;
  EXPECT_TRUE(ParseTermList(lines, choices, error)) << error;
  return choices;
}

TEST(ParseTermList, TakesTopicsAndShownNamesAndSkipsNotes) {
  std::vector<TermChoice> choices =
      Parsed({"# Central teachings", "GRACE OF GOD", "", "   ",
              "  JESUS, THE CHRIST  =  Jesus Christ ", "LORD'S SUPPER", "# SIN", "SELF-DENIAL"});
  ASSERT_EQ(choices.size(), 4u);
  EXPECT_EQ(choices[0].topic, "GRACE OF GOD");
  EXPECT_EQ(choices[0].term, "Grace of God");
  // Lines count from 1, with notes and blank ones included: this topic stands second, and the next
  // one fifth.
  EXPECT_EQ(choices[0].line, 2);
  EXPECT_EQ(choices[1].topic, "JESUS, THE CHRIST");
  EXPECT_EQ(choices[1].term, "Jesus Christ");
  EXPECT_EQ(choices[1].line, 5);
  // A name made from the topic gets a small letter after an apostrophe but, as in Self-Denial
  // below, a capital after a hyphen.
  EXPECT_EQ(choices[2].term, "Lord's Supper");
  EXPECT_EQ(choices[3].term, "Self-Denial");
  EXPECT_EQ(choices[3].line, 8);
}

// The limit of 25 is for the shown name, not the topic: the 27 characters of AFFLICTIONS AND
// ADVERSITIES pass because a shorter name is given.
TEST(ParseTermList, KeepsNamesWithinTheTermWidth) {
  const std::string longest(25, 'Z');
  std::vector<TermChoice> choices =
      Parsed({longest, "AFFLICTIONS AND ADVERSITIES = Afflictions", "X = " + longest});
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].term.size(), 25u);
  EXPECT_EQ(choices[1].term, "Afflictions");
  EXPECT_EQ(choices[2].term, longest);
}

TEST(ParseTermList, RefusesMalformedLinesNamingTheLine) {
  const struct {
    const char* line;
    const char* message;  // a part of the message
  } cases[] = {
      {"AFFLICTIONS AND ADVERSITIES", "give a shorter name"},  // 27 characters
      {"FAITH = ", "no name to show"},
      {" = Faith", "no Nave's topic"},
      {"FAITH = Abcdefghijklmnopqrstuvwxyz", "longer than 25"},
  };
  for (const auto& c : cases) {
    std::vector<TermChoice> choices;
    std::string error;
    EXPECT_FALSE(ParseTermList({"# notes", "LOVE", c.line}, choices, error)) << c.line;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

class IndexTermsFromListTest : public testing::Test {
 protected:
  void SetUp() override {
    // Only these 450 verses exist (3 books, 3 chapters each, 50 verses each). John.30.1 lies
    // outside them, which leaves APOCRYPHA without entries.
    for (int book : {1, 2, 43})
      for (int chapter = 1; chapter <= 3; ++chapter)
        for (int verse = 1; verse <= 50; ++verse)
          verses.push_back({{book, chapter, verse}, "Text"});
    // The references are out of order and overlap on purpose: Gen.2.5 and Gen.2.5-Gen.2.9 start at
    // the same verse, so the four of LOVE give three entries.
    topics = {
        {"SIN", {"Exod.1.1", "Exod.1.2"}},  // the wilderness
        {"LOVE", {"John.3.16", "Gen.2.5", "Gen.2.5-Gen.2.9", "John.3"}},
        {"SIN", {"Gen.3.6", "John.1.29", "Exod.2.3", "Gen.1.1"}},
        {"SINCERITY", {"John.1.47"}},
        {"JESUS, THE CHRIST", {"John.1.1", "Gen.3.15"}},
        {"LORD'S SUPPER", {}},  // only "See EUCHARIST"
        {"APOCRYPHA", {"Wis.1.1", "John.30.1"}},
        {"SINAI", {"Exod.3.1"}},
    };
  }

  // Runs both steps and stops at the first that fails; either way the message is in error.
  bool Make(const std::vector<std::string>& lines, int maxTerms = 300) {
    std::vector<TermChoice> choices;
    if (!ParseTermList(lines, choices, error)) return false;
    return IndexTermsFromList(choices, topics, verses, maxTerms, terms, report, error);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const IndexTerm& t : terms) names.push_back(t.term);
    return names;
  }

  std::vector<Verse> verses;
  std::vector<NaveTopic> topics;
  std::vector<IndexTerm> terms;
  std::vector<std::string> report;
  std::string error;
};

TEST_F(IndexTermsFromListTest, MakesEachChosenTopicATermInSearchOrder) {
  ASSERT_TRUE(Make({"SINCERITY", "LOVE", "SIN", "SINAI", "JESUS, THE CHRIST = Jesus Christ"}))
      << error;
  // A term that begins another comes first, so "index=Sin" meets Sin's own block first.
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Jesus Christ", "Love", "Sin", "Sinai", "Sincerity"}));
  // The topic lists John before Genesis; the entries are sorted by book, chapter and verse.
  EXPECT_EQ(terms[0].entries, (std::vector<VerseId>{{1, 3, 15}, {43, 1, 1}}));
  // Start verses in Bible order, each once; a whole chapter leads to its first verse.
  EXPECT_EQ(terms[1].entries, (std::vector<VerseId>{{1, 2, 5}, {43, 3, 1}, {43, 3, 16}}));
  // Of the two topics named SIN, the larger one.
  EXPECT_EQ(terms[2].entries, (std::vector<VerseId>{{1, 1, 1}, {1, 3, 6}, {2, 2, 3}, {43, 1, 29}}));
  // The topic's own name is added only where the list shows another one, and a remark tells when
  // several topics shared the name.
  EXPECT_EQ(report, (std::vector<std::string>{
                        "Jesus Christ: 2 entries (Nave's JESUS, THE CHRIST)",
                        "Love: 3 entries",
                        "Sin: 4 entries (the largest of 2 topics of that name)",
                        "Sinai: 1 entry",
                        "Sincerity: 1 entry",
                    }));
}

TEST_F(IndexTermsFromListTest, RefusesATermThatGetsNoEntriesOrIsChosenTwice) {
  // Topics are matched exactly, so "Sincerity" does not find SINCERITY, but shown names are
  // compared without regard to case, so "sin" clashes with Sin. The line "love" is reported as a
  // repeated name although no such topic exists, so that check comes before the lookup.
  const struct {
    std::vector<std::string> lines;
    const char* message;  // a part of the message
  } cases[] = {
      {{"LOVE", "# the Lord's Supper", "LORD'S SUPPER"},
       "line 3: Nave's topic \"LORD'S SUPPER\" lists no verse"},
      {{"LOVE", "APOCRYPHA"}, "line 2: Nave's topic \"APOCRYPHA\" lists no verse"},
      {{"LOVE", "CHARITY"}, "line 2: Nave's has no topic \"CHARITY\""},
      {{"LOVE", "Sincerity"}, "line 2: Nave's has no topic \"Sincerity\""},
      {{"LOVE", "love"}, "line 2: the name \"Love\" is shown for line 1 already"},
      {{"SIN", "LOVE", "SIN = Sins"}, "line 3: Nave's topic \"SIN\" is chosen on line 1 already"},
      {{"SIN", "SINAI = sin"}, "line 2: the name \"sin\" is shown for line 1 already"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Make(c.lines)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // LOVE or SIN on the first line is good in each case, yet no term may be left behind when a
    // later line fails.
    EXPECT_TRUE(terms.empty()) << c.message;
  }
}

TEST_F(IndexTermsFromListTest, HoldsNoMoreTermsThanTheTable) {
  // The limit itself is allowed: three terms fit a table of three, and the fourth is refused.
  EXPECT_TRUE(Make({"LOVE", "SIN", "SINAI"}, 3)) << error;
  EXPECT_FALSE(Make({"LOVE", "SIN", "SINAI", "SINCERITY"}, 3));
  EXPECT_NE(error.find("more than the 3"), std::string::npos) << error;
}

TEST_F(IndexTermsFromListTest, NamesTheBiggestCommonTopicsLeftOff) {
  // The one verse that mentions David, with a capital inside the sentence. By its five verses the
  // topic added below would otherwise head the list.
  verses[0].text = "And David said, Love is of God.";
  topics.push_back({"DAVID", {"Gen.1.1", "Gen.1.2", "Gen.1.3", "Gen.1.4", "Gen.1.5"}});  // a name
  topics.push_back({"GRACE", {"Gen.1.1", "Gen.1.2", "Gen.1.3"}});
  topics.push_back({"ZEAL", {"Gen.1.1", "Gen.1.2", "Gen.1.3"}});
  std::vector<TermChoice> choices;
  ASSERT_TRUE(ParseTermList({"LOVE", "ZEAL"}, choices, error)) << error;
  // By verses, the highest first, a tie in alphabetical order; the chosen Love and Zeal and
  // the name David are left out, and so is the smaller topic named SIN.
  EXPECT_EQ(LeftOffTopics(topics, verses, choices, 3), "Sin (4), Grace (3), Jesus, the Christ (2)");
  // The last argument limits how many topics are named, so only the first of the same ranking
  // remains.
  EXPECT_EQ(LeftOffTopics(topics, verses, choices, 1), "Sin (4)");
}

TEST(TermTableLines, FillsRowsWithAsManyColumnsAsFit) {
  // Zion stands before Zeal to show that the table keeps the order it is given and does not sort.
  const std::vector<IndexTerm> terms = {
      {"Aaron", {}}, {"Abraham", {}}, {"Adam", {}}, {"Zion", {}}, {"Zeal, Religious", {}}};
  // The longest term has 15 characters: cells of 17, and 4 of them fit in 66 (the last
  // one needs no blanks after it), 3 in 65.
  EXPECT_EQ(TermTableLines(terms, 66),
            (std::vector<std::string>{"Aaron            Abraham          Adam             Zion",
                                      "Zeal, Religious"}));
  // Four columns need 3 * 17 + 15 = 66 characters, so one less leaves three. Rows are filled from
  // left to right.
  EXPECT_EQ(TermTableLines(terms, 65),
            (std::vector<std::string>{"Aaron            Abraham          Adam",
                                      "Zion             Zeal, Religious"}));
  // A width below the longest term still gives one column, and the term is written whole, not cut.
  EXPECT_EQ(TermTableLines(terms, 10),
            (std::vector<std::string>{"Aaron", "Abraham", "Adam", "Zion", "Zeal, Religious"}));
  // No terms give no lines at all, rather than one empty line.
  EXPECT_TRUE(TermTableLines({}, 79).empty());
}

TEST(PutTermTable, ReplacesTheMarkerLineOnly) {
  const std::vector<IndexTerm> terms = {{"Faith", {}}, {"Love", {}}, {"Zion", {}}};
  std::vector<std::string> source = {"The subjects:", "", kTermTableMarker, "", "@INDEX_TERMS"};
  // The longest term has 5 characters, so cells take 7 and two columns need 7 + 5 = 12, exactly
  // the width given. The marker's one line becomes two, and the lines after it move down.
  ASSERT_TRUE(PutTermTable(source, terms, 12));
  EXPECT_EQ(source, (std::vector<std::string>{"The subjects:", "", "Faith  Love", "Zion", "",
                                              "@INDEX_TERMS"}));
  // Without the marker (it was replaced above) and with it twice, nothing changes.
  std::vector<std::string> before = source;
  EXPECT_FALSE(PutTermTable(source, terms, 12));
  EXPECT_EQ(source, before);
  source = {kTermTableMarker, "text", kTermTableMarker};
  EXPECT_FALSE(PutTermTable(source, terms, 12));
  EXPECT_EQ(source, (std::vector<std::string>{kTermTableMarker, "text", kTermTableMarker}));
}

}  // namespace
