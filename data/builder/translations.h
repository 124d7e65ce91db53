// The translations beside the KJV, made from Debian's SWORD modules: the World English
// Bible (engWEB2015eb, package sword-text-web) and the Reina-Valera 1909 (spaRV1909eb,
// sword-text-sparv). Each gets a book directory in the KJV's form (one file per book,
// "web/GEN.txt", a line per verse starting with character 31 and its reference, UTF-8
// kept) written in the KJV's numbering, and a verse map beside it (text/verse_map.h) saying
// where each verse's text stands in the translation where that is not under the same
// number, and which verses it lacks. Where the text stands is found by matching it to the
// KJV edition with Strong's numbers (verse_alignment.h).
#pragma once

#include <string>
#include <vector>

#include "data/builder/bible_module.h"
#include "data/builder/kjv_text.h"
#include "data/builder/verse_alignment.h"
#include "text/verse_map.h"

struct TranslationSource {
  const char* id;         // as the reader names it: "WEB"
  const char* directory;  // its book directory in the data directory: "web"
  const char* module;     // the SWORD module
  const char* packages;   // the Debian package it comes with
};

inline constexpr TranslationSource kTranslationSources[] = {
    {"WEB", "web", "engWEB2015eb", "sword-text-web"},
    {"RV1909", "rv1909", "spaRV1909eb", "sword-text-sparv"},
};

inline constexpr const char* kVerseMapName = "verses.map";

// A mapped verse whose text is less like the KJV verse than this stops the build: the
// matching went wrong there (or the module changed) and needs a look.
constexpr double kDoubtfulLikeness = 0.4;

// The KJV edition with Strong's numbers, as compared: its verse for each of the KJV text's
// verses, which must be the same verses (ModuleError otherwise).
std::vector<KjvVerse> KjvFeatures(const std::vector<Verse>& kjv,
                                  const std::vector<ModuleVerse>& edition, WordKeys& words);

struct TranslationFiles {
  std::vector<std::vector<std::string>> books;  // the lines of each of the 66 book files
  std::vector<MapEntry> map;                    // the verse map's entries, in Bible order
  std::vector<std::string> mapLines;            // the map file's lines
  std::vector<std::string> report;              // what the builder tells about it
};

// The book files and the verse map of a translation. Checks what it makes, throwing a
// ModuleError naming the translation: a book without any text, a mapped verse whose text
// is doubtful, any of the translation's text left out or used twice, a map that does not
// read back as written.
TranslationFiles MakeTranslation(const TranslationSource& source, const std::vector<KjvVerse>& kjv,
                                 const std::vector<ModuleVerse>& translation, WordKeys& words);
