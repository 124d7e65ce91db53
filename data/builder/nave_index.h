// Sorvel's topical index, made from Nave's Topical Bible as Debian's sword-dict-naves holds
// it (the output of `mod2imp Nave`: a "$$$TOPIC" line, then the topic's entry with its
// references as <ref osisRef="John.3.16">, ranges "Exod.6.16-Exod.6.20" and whole
// chapters "Num.17").
//
// Which topics become index terms is chosen by hand (term_list.h). SelectIndexTerms below
// ranks Nave's topics by numbers, the rule that chose the terms before the list; the
// builder now uses it to show the list's reviewers which big topics the list leaves out.
// The rule: a topic counts by the number of different verses its references start at
// (verses that exist in the KJV text); topics named after a person, a people or a place
// are left out; the topics with the most verses are kept, the most-referenced first, ties
// by Nave's name. A name is taken as a proper name when its words, joined across hyphens
// ("BETH-EL"), include one that the KJV text always
// capitalises and never writes in lower case ("DAVID", "ISRAEL, PROPHECIES CONCERNING",
// "PHARISEES"). The one exception is the topic of Jesus Christ, the centre of a Bible
// index, whose name fails the test only because it is a name. Terms are shown in readable
// case, at most 25 characters, and must be unique without regard to case; a topic whose
// readable name is already taken by a better-referenced one is passed over.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/builder/kjv_text.h"

constexpr int kMaxIndexTerms = 300;
constexpr int kTermWidth = 25;

struct NaveTopic {
  std::string name;               // as Nave writes it, in upper case
  std::vector<std::string> refs;  // the osisRef values, in the order they appear
};

struct IndexTerm {
  std::string term;              // readable name, at most 25 characters
  std::vector<VerseId> entries;  // start verses, ascending, no duplicates
};

// How the KJV text writes each word (lower-cased key): seen in lower case, seen capitalised.
struct WordCase {
  bool lower = false;
  bool capital = false;
};
using WordCases = std::map<std::string, WordCase>;

// The verse that an osisRef starts at: "John.3.16", the start of "Exod.6.16-Exod.6.20"
// (also across books, "Gen.50.26-Exod.1.1"), verse 1 of a whole chapter "Num.17".
// Nothing for a book outside the 66 or a malformed reference.
std::optional<VerseId> ParseOsisStart(std::string_view osisRef);

// The topics of the dump in file order, each with every osisRef of its entry. In the books
// of one chapter the module's references name verse 1 and leave the verses behind the tag
// (<ref osisRef="Jude.1.1">Jude 1</ref>:14,15); those are read as the verses written there
// ("Jude.1.14", "Jude.1.15").
std::vector<NaveTopic> ParseNaveDump(std::string_view dump);

// Nave's upper-case name in readable case: "WORD OF GOD" gives "Word of God", "ANGEL (A
// SPIRIT)" "Angel (a Spirit)", "SELF-DENIAL" "Self-Denial"; blanks around it go.
std::string ReadableTopicName(std::string_view naveName);

// The readable name as an index term: a name longer than 25 characters is cut after its last whole
// word that fits, back to before an "and" in what is left ("AMUSEMENTS AND WORLDLY PLEASURES" gives
// "Amusements"), and a trailing connective word ("of", "the", ...) or punctuation is dropped with
// it.
std::string ReadableTermName(std::string_view naveName);

WordCases CollectWordCases(const std::vector<Verse>& verses);
bool IsProperName(std::string_view naveName, const WordCases& words);

// The distinct start verses of a topic that exist in the text, ascending.
std::vector<VerseId> TopicEntries(const NaveTopic& topic, const std::vector<Verse>& verses);

// The index terms by the rule above, sorted by term without regard to case (a term that
// begins another comes first, so the index search's prefix test on "index=" + term finds
// its own block before any longer term's).
std::vector<IndexTerm> SelectIndexTerms(const std::vector<NaveTopic>& topics,
                                        const std::vector<Verse>& verses, const WordCases& words,
                                        int maxTerms);

// Sorts terms by term without regard to case, for the term picker's alphabetical grid and
// for the index search: a term that begins another sorts before it, so the search's prefix
// test on "index=" + term meets the term's own block first.
void SortIndexTerms(std::vector<IndexTerm>& terms);

// One entry line of "sorvel.idx": book number, colon, blank, chapter, colon, blank, verse.
std::string IndexEntryLine(const VerseId& id);

// The lines of "sorvel.idx" for the terms, without line ends: per term "index=" + term,
// its entries and an empty line.
std::vector<std::string> IndexFileLines(const std::vector<IndexTerm>& terms);
