// The topical index's terms as chosen by hand: the list in data/files/index_terms.txt,
// one Nave's topic a line, and the index terms the builder makes from it.
//
// A line of the list is Nave's topic name exactly as the dump writes it ("GRACE OF GOD"),
// optionally followed by "=" and the name to show for it ("JESUS, THE CHRIST = Jesus
// Christ"); blanks around either part do not count. Without a shown name the term is
// Nave's name in readable case ("Grace of God"), which must then fit the 25 characters of
// the term table: a longer Nave's name needs its shorter name on the line, because a name
// cut by rule reads badly. Empty lines and lines that begin with "#" (the list's headings
// and notes) are skipped.
#pragma once

#include <string>
#include <vector>

#include "data/builder/kjv_text.h"
#include "data/builder/nave_index.h"

struct TermChoice {
  std::string topic;  // Nave's name, as the dump writes it
  std::string term;   // the name shown in the term picker and written after "index="
  int line = 0;       // the line of the list, for messages
};

// The choices of the list's lines (as SplitSourceLines gives them), in list order. False
// with a message naming the line when a line has an empty topic or shown name, a shown
// name longer than 25 characters, or a Nave's name too long to show without one.
bool ParseTermList(const std::vector<std::string>& lines, std::vector<TermChoice>& choices,
                   std::string& error);

// The index terms of the choices, sorted for the index search (SortIndexTerms), each with
// the start verses of its Nave's topic. Where Nave's uses one name for several topics (the
// wilderness of Sin and sin), the name stands for the one with the most verses. False with
// a message naming the line, and no terms, when the list holds more than maxTerms terms, a
// topic or a shown name (in any case) twice, or a topic that the dump does not hold or
// that lists no verse of the text. report gets one line per term, in the terms' order:
// the term, its entry count and, where it differs from the term, Nave's name.
bool IndexTermsFromList(const std::vector<TermChoice>& choices,
                        const std::vector<NaveTopic>& topics, const std::vector<Verse>& verses,
                        int maxTerms, std::vector<IndexTerm>& terms,
                        std::vector<std::string>& report, std::string& error);

// For whoever reviews the list: the common topics (not persons or places) that rank
// highest by verses by SelectIndexTerms and that no choice takes, at most count of them,
// as "Name (verses), ...", the highest first.
std::string LeftOffTopics(const std::vector<NaveTopic>& topics, const std::vector<Verse>& verses,
                          const std::vector<TermChoice>& choices, size_t count);

// The line of the users' guide source that stands for the table of the index terms.
constexpr char kTermTableMarker[] = "@INDEX_TERMS@";

// The terms as a table for the users' guide, in their order, row by row: as many columns
// as fit in width characters, each as wide as the longest term and two blanks more (the
// last without its blanks), lines without trailing blanks.
std::vector<std::string> TermTableLines(const std::vector<IndexTerm>& terms, int width);

// The source lines with the marker line replaced by the table; false when the source
// holds the marker not exactly once.
bool PutTermTable(std::vector<std::string>& source, const std::vector<IndexTerm>& terms, int width);
