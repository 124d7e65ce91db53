// The lexicon: its entries written and read back, one entry found by its number, the
// entries made from the dictionaries' records, and the KJV's renderings counted over the
// word tags.
#include "text/lexicon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "data/builder/lexicon_source.h"

namespace {

// The sample entry most tests share. Its definition is too long for one file line, while the other
// fields fit, so writing it exercises the wrapping. The Greek and the accented letters are UTF-8
// bytes and must come back from the file unchanged.
const LexiconEntry kAgapao = {
    {'G', 25},
    "\xE1\xBC\x80\xCE\xB3\xCE\xB1\xCF\x80\xCE\xAC\xCF\x89",
    "agap\xC3\xA1\xC5\x8D",
    "ag-ap-ah'-o",
    "perhaps from \xE1\xBC\x84\xCE\xB3\xCE\xB1\xCE\xBD \xC3\xA1gan (much) [or compare H5689]; to "
    "love (in a social or moral sense):--(be-)love(-ed). Compare G5368.",
    "love 51, loved 29, loveth 20"};

// An entry with nothing but a definition: its empty fields must read back as empty strings and not
// take over the values of the entry before it.
const LexiconEntry kNotUsed = {{'G', 2717}, "", "", "", "Not Used", ""};

// Builds a whole lexicon text in the form the parser must accept: a leading comment line, CRLF
// line ends and a blank line after each entry. The comment and the blank lines carry no data, so a
// parser that took them for fields would fail every test built on this.
std::string FileOf(const std::vector<LexiconEntry>& entries) {
  std::string text = "; the lexicon\r\n\r\n";
  for (const LexiconEntry& e : entries) {
    for (const std::string& l : LexiconLines(e)) text += l + "\r\n";
    text += "\r\n";
  }
  return text;
}

TEST(Lexicon, EntriesReadBackAsWrittenInShortLines) {
  const LexiconEntry hebrew = {{'H', 7225},
                               "\xD7\xA8\xD7\x90\xD7\xA9\xD7\x81\xD7\x99\xD7\xAA",
                               "r\xC3\xAA'sh\xC3\xAEyth",
                               "ray-sheeth'",
                               "From H7218; the first.",
                               "beginning 18, firstfruits 10"};
  const std::vector<std::string> lines = LexiconLines(kAgapao);
  // Seven lines: the entry line, four fields of one line each, and the definition on two, at
  // indexes 4 and 5.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "entry G25");
  EXPECT_EQ(lines[4],
            "def perhaps from \xE1\xBC\x84\xCE\xB3\xCE\xB1\xCE\xBD \xC3\xA1gan (much) [or "
            "compare H5689]; to love (in a social or");
  // A continuation line has no field name, only a leading blank. That blank is the one that stood
  // between "or" and "moral", so the definition can be put together again exactly.
  EXPECT_EQ(lines[5], " moral sense):--(be-)love(-ed). Compare G5368.");
  const std::string text = FileOf({kAgapao, kNotUsed, hebrew});
  std::vector<LexiconEntry> back;
  std::string error;
  ASSERT_TRUE(ParseLexicon(text, back, error)) << error;
  EXPECT_EQ(back, (std::vector<LexiconEntry>{kAgapao, kNotUsed, hebrew}));
  // One entry found alone, whatever padding the number was asked with.
  EXPECT_EQ(FindLexiconEntry(text, *ParseStrongsNumber("G00025")), kAgapao);
  EXPECT_EQ(FindLexiconEntry(text, *ParseStrongsNumber("h7225")), hebrew);
  EXPECT_EQ(FindLexiconEntry(text, {'G', 2}), std::nullopt);
  // "G2" must not find "entry G25", nor "G271" "entry G2717"; a padded number in the
  // file is found too.
  EXPECT_EQ(FindLexiconEntry(text, {'G', 271}), std::nullopt);
  // Here the file pads the number and the question does not. The text also ends without the blank
  // line that FileOf writes, so an entry has to be complete at the end of the text too.
  EXPECT_EQ(FindLexiconEntry("entry G0271\r\ndef x\r\n", {'G', 271})->definition, "x");
}

TEST(LexiconLookUp, FindsEachEntryAsTheWholeTextDoes) {
  // Entries of both languages, short and long, over several blocks of the disk.
  std::vector<LexiconEntry> entries;
  // The step is 2 once and 4 from then on: 1, 3, 7, 11 and so on to 399, which makes 101 entries.
  // The gaps leave numbers that can be asked for in vain, and multiples of three go to Hebrew.
  for (int n = 1; n <= 400; n += 1 + n % 4) {
    LexiconEntry e = kAgapao;
    e.number = {n % 3 == 0 ? 'H' : 'G', n};
    e.renderings = "word " + std::to_string(n);
    // Numbers ending in 1 get a definition of 600 letters without a blank, so entry lengths differ
    // widely and there is no word break to wrap at.
    if (n % 10 == 1) e.definition = std::string(600, 'd');
    entries.push_back(std::move(e));
  }
  // The loop mixes the languages (G1, H3, G7), so the entries are put in the order of their
  // numbers before they are written.
  std::sort(entries.begin(), entries.end(),
            [](const LexiconEntry& a, const LexiconEntry& b) { return a.number < b.number; });
  const std::string text = FileOf(entries);
  // Guards the test itself: with a short text the look-up would not have to cross from one piece
  // to another.
  ASSERT_GT(text.size(), 20000u);
  std::vector<LexiconEntry> parsed;
  std::string error;
  ASSERT_TRUE(ParseLexicon(text, parsed, error)) << error;
  MemoryPieces pieces(text);
  // The expected entries are those the full parse gave, not the ones generated above, so the two
  // ways of reading the same text are held against each other.
  for (const LexiconEntry& e : parsed) {
    const std::optional<LexiconEntry> found = LookUpLexiconEntry(pieces, e.number);
    ASSERT_TRUE(found.has_value()) << StrongsText(e.number);
    EXPECT_EQ(*found, e);
  }
  // Numbers absent in different places: G2 lies in the gap between G1 and G7, H1 comes before the
  // first Hebrew entry, H3, and the other two are beyond the last number of their language.
  for (const StrongsNumber none : {StrongsNumber{'G', 2}, StrongsNumber{'H', 1},
                                   StrongsNumber{'H', 8674}, StrongsNumber{'G', 5624}})
    EXPECT_EQ(LookUpLexiconEntry(pieces, none), std::nullopt) << StrongsText(none);
  MemoryPieces empty("");
  EXPECT_EQ(LookUpLexiconEntry(empty, {'G', 25}), std::nullopt);
}

TEST(Lexicon, RefusesBrokenFiles) {
  const std::string good = FileOf({kAgapao});
  std::vector<LexiconEntry> entries;
  std::string error;
  EXPECT_FALSE(ParseLexicon("word without an entry\r\n", entries, error));
  EXPECT_FALSE(ParseLexicon("entry G25\r\nsense unknown field\r\n", entries, error));
  EXPECT_FALSE(ParseLexicon("entry X25\r\n", entries, error));
  // A continuation right after the entry line has no field to continue, so it is refused rather
  // than attached to something.
  EXPECT_FALSE(ParseLexicon("entry G25\r\n continued nothing\r\n", entries, error));
  // The same text twice holds G25 twice; a number may have only one entry in a file.
  EXPECT_FALSE(ParseLexicon(good + good, entries, error));
  EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
}

TEST(LexiconSource, MakesEntriesOfTheDictionariesRecords) {
  // The first record has both kinds of markup to sort out: the orth elements of type "writing" are
  // dropped, at the head as well as inside the definition, while the text of a ref stays. Line
  // breaks and runs of blanks shrink to single blanks.
  const std::vector<SwordRecord> greek = {
      {"00025",
       "<entryFree n=\"00025\">     "
       "<orth>\xE1\xBC\x80\xCE\xB3\xCE\xB1\xCF\x80\xCE\xAC\xCF\x89</orth> "
       "<orth type=\"writing\">A)GAPA/W</orth>   <orth rend=\"bold\" "
       "type=\"trans\">agap\xC3\xA1\xC5\x8D</orth>    <pron "
       "rend=\"italic\">ag-ap-ah'-o</pron><lb/> "
       "<lb/> perhaps from  <orth>\xE1\xBC\x84\xCE\xB3\xCE\xB1\xCE\xBD</orth> <orth "
       "type=\"writing\">A)/GAN</orth>   <orth rend=\"bold\" type=\"trans\">\xC3\xA1gan</orth> "
       "(much) "
       "[or compare <ref target=\"StrongsGreek:5689\">H5689</ref>];<lb/> <def>to love (in a social "
       "or moral sense):--(be-)love(-ed). Compare <ref target=\"StrongsGreek:5368\">G5368</ref>. "
       "</def> </entryFree>"},
      {"02717", "<entryFree n=\"02717\">   <def>Not Used </def> </entryFree>"}};
  LexiconEntry expected = kAgapao;
  // The records hold no King James renderings; those are counted separately by Renderings, so this
  // field stays empty here.
  expected.renderings.clear();
  EXPECT_EQ(LexiconEntries(greek, 'G', "StrongsGreek"),
            (std::vector<LexiconEntry>{expected, kNotUsed}));

  const std::vector<SwordRecord> hebrew = {
      {"07225",
       "<entryFree n=\"7225\"> \t\t<orth>X</orth><lb/> \t\t<orth rend=\"bold\" "
       "type=\"trans\">r<hi rend=\"super\">e</hi>'shiyth</orth> \t\t<pron "
       "rend=\"italic\">{ray-sheeth'} ray</pron><lb/> \t\t<def>From <ref "
       "target=\"StrongsHebrew:7218\">H7218</ref>; the <hi rend=\"italic\">{first}</hi> in "
       "{place} {time} order: - {beginning} chief ({-est}) first ({-fruits} {part} {time}) "
       "principal thing.</def> \t</entryFree>"},
      {"07225", "twice, but not the same"}};
  // Two records under one number with different texts leave no way to tell which one counts, so
  // the whole conversion throws. The same record repeated, as in the next call, is harmless and
  // gives one entry.
  EXPECT_THROW(LexiconEntries(hebrew, 'H', "StrongsHebrew"), ModuleError);
  const std::vector<LexiconEntry> once =
      LexiconEntries({hebrew[0], hebrew[0]}, 'H', "StrongsHebrew");
  ASSERT_EQ(once.size(), 1u);
  // The raised "e" sits in its own element inside the word; removing the tags must not put a blank
  // in its place.
  EXPECT_EQ(once[0].transliteration, "re'shiyth");
  EXPECT_EQ(once[0].pronunciation, "ray-sheeth', ray");
  EXPECT_EQ(once[0].definition,
            "From H7218; the first, in place, time, order: - beginning, chief (-est), first "
            "(-fruits, part, time), principal thing.");
  // A record key has to be a plain number, since the entry's number is made from it.
  EXPECT_THROW(LexiconEntries({{"x1", "<def>d</def>"}}, 'G', "StrongsGreek"), ModuleError);
}

struct BraceCase {
  std::string text, expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BraceCase. With it, a failing case is shown by its text.
void PrintTo(const BraceCase& c, std::ostream* os) {
  *os << c.text;
}

class UnbraceTest : public testing::TestWithParam<BraceCase> {};

TEST_P(UnbraceTest, MakesTheBracesCommas) {
  EXPECT_EQ(UnbraceHebrew(GetParam().text), GetParam().expected);
}

// A closed brace group gets a comma when another word follows, and the comma goes after a closing
// bracket, as in "(-undance, -ant), more". None is added before a full stop, at the end of the
// text, or after a plain word that precedes a group, as in "that is, increase."
INSTANTIATE_TEST_SUITE_P(
    Cases, UnbraceTest,
    testing::Values(BraceCase{"{captain} {chief} stout.", "captain, chief, stout."},
                    BraceCase{"abound ({-undance} {-ant}) more", "abound (-undance, -ant), more"},
                    BraceCase{"process [of {time]} sore", "process [of time], sore"},
                    BraceCase{"{Rabbah} Rabbath.", "Rabbah, Rabbath."},
                    BraceCase{"that {is} {increase}.", "that is, increase."},
                    BraceCase{"ends so {here}", "ends so here"},
                    BraceCase{"no braces, none", "no braces, none"}));

// Verses and their word tags, as the overlay gives them, and the renderings line
// counted over them.
TEST(Renderings, CountEachWritingOfTheTaggedWords) {
  const std::vector<Verse> verses = {
      {{43, 3, 16}, "For God so loved the world"},
      {{43, 3, 35}, "The Father loveth the Son"},
      {{43, 13, 34}, "That ye love one another; as I have loved you, that ye also love"},
      {{62, 4, 7}, "Beloved, let us love one another: for love is of God"},
  };
  // Each tag gives the start and length of its words in the verse, counted from 0, then their
  // Strong's numbers. In the first verse {4, 3} is "God" and {11, 5} is "loved". Editing a verse
  // above means recounting these.
  const std::vector<VerseTags> tags = {
      {{43, 3, 16}, {{{4, 3}, {{'G', 2316}}}, {{11, 5}, {{'G', 25}}}}, {}, {}},
      {{43, 3, 35}, {{{11, 6}, {{'G', 25}}}}, {}, {}},
      {{43, 13, 34},
       {{{5, 7}, {{'G', 25}}}, {{29, 12}, {{'G', 25}}}, {{60, 4}, {{'G', 25}}}},
       {},
       {}},
      {{62, 4, 7},
       {{{16, 4}, {{'G', 25}}}, {{38, 4}, {{'G', 26}}}, {{49, 3}, {{'G', 2316}}}},
       {},
       {}},
      // A verse the text has not is passed over.
      {{66, 22, 22}, {{{0, 4}, {{'G', 25}}}}, {}, {}},
  };
  const std::map<StrongsNumber, std::string> r = Renderings(verses, tags);
  // Tagged words are counted as they are written, so "love", "ye love" and "loved" stay apart. The
  // plain "love" comes from 13:34 at 60 and 4:7 at 16, which makes 2 and puts it first; the ties
  // at 1 follow in alphabetical order.
  EXPECT_EQ(r.at({'G', 25}), "love 2, I have loved 1, loved 1, loveth 1, ye love 1");
  EXPECT_EQ(r.at({'G', 26}), "love 1");
  EXPECT_EQ(r.at({'G', 2316}), "God 2");
  EXPECT_EQ(r.count({'G', 1}), 0u);
}

}  // namespace
