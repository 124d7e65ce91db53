// The data files written by hand for Sorvel (users' guide, study guide help, starting
// configuration, sample study guides): the checks that keep them within what the program
// can show and compile, and the conversion of the users' guide into the document format.
//
// The sources in the repository are plain ASCII text with LF line ends; the data
// directory gets CR LF. The users' guide source has no marker column: the builder puts
// the blank marker in front of every line, and turns an empty line, which the document
// loader would drop, into a blank marker and character 255, which shows as an empty row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/builder/kjv_text.h"

constexpr int kMaxHelpLines = 24;  // the help viewer does not page: one screen above its prompt
constexpr int kMaxGuideTitle = 40;

// Splits a source file into lines (LF or CR LF ends); false with a message when it holds
// a character outside printable ASCII (tabs included) or a line longer than maxWidth.
bool SplitSourceLines(std::string_view content, int maxWidth, std::vector<std::string>& lines,
                      std::string& error);

// The users' guide in the document format, from its source lines.
std::vector<std::string> DocumentLines(const std::vector<std::string>& source);

// The verses that Sorvel's study guide compiler copies for one reference line of a guide
// ("JOH 3:16", "JOH 3:1-21", "PSA 23:1-"), following its rules: a single reference copies
// the first verse whose line begins with the reference text; a range copies from the
// first verse carrying the start up to the last of the verses carrying the stop
// reference (the start's chapter and colon followed by the text after "-") that come
// right after a carrier. Empty when the line's book code is unknown.
std::vector<VerseId> CompiledVerses(std::string_view reference, const std::vector<Verse>& verses);

// Checks one line of a guide source as the guide adder leaves it: a heading "[...]" of more
// than two characters, or a reference of a known book whose verses exist and which the
// compiler copies exactly as written (a single verse, "C:V-W" for verses V to W, "C:V-"
// for V to the end of the chapter). False with a message otherwise.
bool CheckGuideLine(std::string_view line, const std::vector<Verse>& verses, std::string& error);
