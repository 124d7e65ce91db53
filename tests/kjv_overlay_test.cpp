// Carrying the word tags of the KJV edition with Strong's numbers onto Sorvel's KJV text,
// on hand-made pairs of editions: a compound split in one and whole in the other, a word
// spelled otherwise, a stray marker of the edition, a hyphenated name, a verse that
// cannot be matched; phrases tagged as one, the added words and the words of Christ.
#include "data/builder/kjv_overlay.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The matches as "ours=theirs" pairs of words, "ours=-" for one left out.
std::vector<std::string> Matches(const std::string& ours, const std::string& theirs) {
  const std::vector<TextWord> a = SplitWords(ours), b = SplitWords(theirs);
  const std::vector<std::vector<size_t>> m = MatchWords(a, b);
  std::vector<std::string> out;
  for (size_t i = 0; i < a.size(); ++i) {
    std::string s = ours.substr(a[i].begin, a[i].end - a[i].begin) + "=";
    if (m[i].empty()) s += "-";
    for (size_t k = 0; k < m[i].size(); ++k)
      s += (k ? "+" : "") + theirs.substr(b[m[i][k]].begin, b[m[i][k]].end - b[m[i][k]].begin);
    out.push_back(s);
  }
  return out;
}

struct MatchCase {
  const char* name;
  std::string ours, theirs;
  std::vector<std::string> expected;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.name;
}

class MatchWordsTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchWordsTest, PairsTheWordsOfTheTwoEditions) {
  EXPECT_EQ(Matches(GetParam().ours, GetParam().theirs), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchWordsTest,
    testing::Values(
        MatchCase{"sameWordsOtherCaseAndPunctuation",
                  "the LORD's house.",
                  "The Lord\xE2\x80\x99s house;",
                  {"the=The", "LORD's=Lord\xE2\x80\x99s", "house=house"}},
        MatchCase{"compoundSplitInTheEdition",
                  "ye cannot serve",
                  "ye can not serve",
                  {"ye=ye", "cannot=can+not", "serve=serve"}},
        MatchCase{"compoundSplitInOurs",
                  "any thing wherein",
                  "anything where in",
                  {"any=anything", "thing=anything", "wherein=where+in"}},
        MatchCase{"respelled",
                  "his cloak also, throughly",
                  "his cloke also, thoroughly",
                  {"his=his", "cloak=cloke", "also=also", "throughly=thoroughly"}},
        MatchCase{"hyphenatedName", "at Bethel", "at Beth-el", {"at=at", "Bethel=Beth-el"}},
        MatchCase{"ligature",
                  "named Aeneas",
                  "named \xC3\x86neas",
                  {"named=named", "Aeneas=\xC3\x86neas"}},
        // A word of one edition that the other has not, and two that differ: left out,
        // never matched to a neighbour by its place.
        MatchCase{"wordsOfOneEditionOnly",
                  "take you up every man",
                  "take ye up every one man",
                  {"take=take", "you=-", "up=up", "every=every", "man=man"}},
        MatchCase{"shortWordsAreNotRespelled",
                  "all his sins",
                  "all his sin",
                  {"all=all", "his=his", "sins=-"}},
        MatchCase{"nothingInCommon", "Jesus wept.", "And the men feared.", {"Jesus=-", "wept=-"}}),
    [](const testing::TestParamInfo<MatchCase>& p) { return std::string(p.param.name); });

ModuleVerse Edition(const std::string& osis) {
  OsisOptions o;
  o.spanned = {"w", "transChange", "q"};
  return {{1, 1, 1}, OsisToPlain(osis, o)};
}

// The tags as readable strings: "word=G25", "+added words", "J:words of Christ".
std::vector<std::string> Tags(const std::string& text, const VerseTags& t) {
  std::vector<std::string> out;
  auto piece = [&](const TextPiece& p) { return text.substr(p.start, p.length); };
  for (const NumberedWords& w : t.numbered) {
    std::string s = piece(w.piece) + "=";
    for (size_t i = 0; i < w.numbers.size(); ++i) s += (i ? "," : "") + StrongsText(w.numbers[i]);
    out.push_back(s);
  }
  for (const TextPiece& p : t.added) out.push_back("+" + piece(p));
  for (const TextPiece& p : t.christ) out.push_back("J:" + piece(p));
  return out;
}

TEST(TagVerse, CarriesNumbersAddedWordsAndWordsOfChrist) {
  const std::string ours = "For God so loved the world, that he gave his only begotten Son.";
  const ModuleVerse edition = Edition(
      "<q marker=\"\" who=\"Jesus\">\xC2\xB6 <w lemma=\"strong:G1063\">For</w> <w "
      "lemma=\"strong:G2316\">God</w> <w lemma=\"strong:G3779\">so</w> <w "
      "lemma=\"strong:G0025\">loved</w> <w lemma=\"strong:G2889\">the world</w>, that <w "
      "lemma=\"strong:G1325\">he gave</w> <transChange type=\"added\">his</transChange> <w "
      "lemma=\"strong:G3439\">only begotten</w> <w lemma=\"strong:G5207\">Son</w>.</q>");
  size_t unmatched = 99;
  const VerseTags t = TagVerse({{43, 3, 16}, ours}, edition, unmatched);
  EXPECT_EQ(unmatched, 0u);
  EXPECT_EQ(t.place, (VersePlace{43, 3, 16}));
  EXPECT_EQ(Tags(ours, t), (std::vector<std::string>{
                               "For=G1063", "God=G2316", "so=G3779", "loved=G25", "the world=G2889",
                               "he gave=G1325", "only begotten=G3439", "Son=G5207", "+his",
                               "J:For God so loved the world, that he gave his only "
                               "begotten Son"}));
}

TEST(TagVerse, TakesTheEditionsSpellingsAndDefectsInStride) {
  // The edition's stray USFM marker and unbalanced end tag, its split compound and its
  // spelling: every word of ours still gets its tag.
  const std::string ours = "by my name JEHOVAH cannot wear a cloak";
  const ModuleVerse edition = Edition(
      "by my <w lemma=\"strong:H8034\">name</w> \\nd <w lemma=\"strong:H3068\">JEHOVAH</w>"
      "</divineName> <w lemma=\"strong:H3201\">can</w> <w lemma=\"strong:H3808\">not</w> "
      "<w lemma=\"strong:H3847\">wear</w> a <w lemma=\"strong:H4598\">cloke</w>");
  size_t unmatched = 99;
  const VerseTags t = TagVerse({{2, 6, 3}, ours}, edition, unmatched);
  EXPECT_EQ(unmatched, 0u);
  EXPECT_EQ(Tags(ours, t),
            (std::vector<std::string>{"name=H8034", "JEHOVAH=H3068", "cannot=H3201,H3808",
                                      "wear=H3847", "cloak=H4598"}));
}

TEST(TagVerse, AWordThatMatchesNothingCarriesNoTag) {
  const std::string ours = "and take you up every man";
  const ModuleVerse edition = Edition(
      "and <w lemma=\"strong:H7311\">take ye up</w> <w lemma=\"strong:H0376\">every man</w>");
  size_t unmatched = 0;
  const VerseTags t = TagVerse({{6, 4, 5}, ours}, edition, unmatched);
  EXPECT_EQ(unmatched, 1u);
  // "you" parts the phrase: "take" and "up" are tagged, "you" is not.
  EXPECT_EQ(Tags(ours, t), (std::vector<std::string>{"take=H7311", "up=H7311", "every man=H376"}));
}

TEST(TagVerse, AVerseThatCannotBeMatchedHasNoTags) {
  size_t unmatched = 0;
  const VerseTags t = TagVerse({{1, 1, 1}, "Jesus wept."},
                               Edition("<w lemma=\"strong:H1\">Abba</w> father"), unmatched);
  EXPECT_EQ(unmatched, 2u);
  EXPECT_TRUE(t.numbered.empty() && t.added.empty() && t.christ.empty());
}

TEST(LemmaNumbers, TakesEveryNumberOfTheAttribute) {
  EXPECT_EQ(LemmaNumbers("strong:G1063"), (std::vector<StrongsNumber>{{'G', 1063}}));
  EXPECT_EQ(LemmaNumbers("strong:G2424 G5547"),
            (std::vector<StrongsNumber>{{'G', 2424}, {'G', 5547}}));
  EXPECT_EQ(LemmaNumbers("strong:H0430 lemma.TR:theos  strong:H0001"),
            (std::vector<StrongsNumber>{{'H', 430}, {'H', 1}}));
  EXPECT_TRUE(LemmaNumbers("lemma.TR:agape").empty());
}

}  // namespace
