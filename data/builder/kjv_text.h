// The KJV verse text as the data builder reads it from Debian's bible-kjv (the output of
// `bible -f -l0 gen1:1-rev22:21`, one verse a line such as "Ge1:1 In the beginning ...")
// and the book files it writes from it: one line per verse that starts with character 31
// and the reference, wrapped between words into further lines of at most 79 displayed
// characters whose marker is a blank.
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_wrap.h"

struct VerseId {
  int book = 0;  // 1 to 66
  int chapter = 0;
  int verse = 0;
  auto operator<=>(const VerseId&) const = default;
};

struct Verse {
  VerseId id;
  std::string text;
};

constexpr char kVerseMarker = 31;
constexpr int kDisplayWidth = 79;

// Reads the verses of bible's output, in order. Books are told apart by the abbreviation
// in front of the chapter number, numbered in the order they first appear; the output must
// hold exactly 66 of them, each in one run, with ascending chapters and verses. Returns
// false with a message in error when the text does not have that shape.
bool ParseBibleOutput(std::string_view output, std::vector<Verse>& verses, std::string& error);

// The reference as book files and study guides write it: "JOH 3:16".
std::string VerseReference(const VerseId& id);

// The lines of one verse in a book file, without line ends: the first is character 31,
// the reference, a blank and the start of the text; any further ones a blank and more.
// A verse without text is its reference alone, without the blank.
std::vector<std::string> VerseLines(const Verse& verse);

// True when the verses (sorted, as ParseBibleOutput gives them) hold this one.
bool VerseExists(const std::vector<Verse>& verses, const VerseId& id);
