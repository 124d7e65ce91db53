// A Bible module's verses in plain text: the records of a SWORD Bible (ReadModule) whose
// keys name a verse of the 66 books, with their markup made plain (OsisToPlain). Keys of
// chapter 0 or verse 0 (introductions, headings) and of other books (the deuterocanon of
// the World English Bible) are left out. The modules read here are keyed in the KJV's
// scheme, so a verse's key is a KJV reference, whatever text the module puts there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/builder/kjv_text.h"
#include "data/builder/osis_text.h"
#include "data/builder/sword_module.h"
#include "text/strongs.h"

struct ModuleVerse {
  VerseId id;
  OsisPlain plain;
};

// The verse records in the module's order, which must be the order of the verses (a
// ModuleError otherwise, naming the module). A book end's milestone ends a verse's text:
// what the module appends after the last verse of a book (the World English Bible's
// glossary after Revelation 22:21) is no verse's.
std::vector<ModuleVerse> BibleVerses(const std::vector<SwordRecord>& records,
                                     const OsisOptions& options, const std::string& module);

// The numbers of an OSIS lemma attribute: "strong:G1063", "strong:G2424 G5547",
// "strong:H0430 lemma.TR:theos". Tokens that are no Strong's number are passed over.
std::vector<StrongsNumber> LemmaNumbers(std::string_view lemma);

// The Strong's numbers a <w> span carries.
std::vector<StrongsNumber> SpanNumbers(const OsisSpan& span);
