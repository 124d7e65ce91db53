// The lexicon's entries made from Debian's Strong's dictionaries, StrongsGreek
// (sword-dict-strongs-greek) and StrongsHebrew (sword-dict-strongs-hebrew), read with
// mod2imp: each record is keyed by the number, padded to five digits ("00025"), and
// holds a TEI entry (<orth> the word, <orth type="trans"> its transliteration, <pron>
// its pronunciation, then the derivation and <def> the definition). The definition is
// everything after the pronunciation in plain text, without the Greek's beta-code
// spellings (<orth type="writing">). The Hebrew dictionary's text writes a comma as a
// pair of braces around the word before it ("{beginning} chief ({-est})"): they are made
// commas again ("beginning, chief (-est),"). The KJV's renderings are counted over the
// word tags (text/word_tags.h).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/builder/kjv_text.h"
#include "data/builder/sword_module.h"
#include "text/lexicon.h"
#include "text/word_tags.h"

// The entries of one dictionary's records (language 'G' or 'H'), in the order of their
// numbers, a number given twice with the same entry taken once; a record whose key is
// no number, or a number with two different entries, is a ModuleError naming the
// dictionary.
std::vector<LexiconEntry> LexiconEntries(const std::vector<SwordRecord>& records, char language,
                                         const std::string& module);

// The Hebrew dictionary's braces made commas again.
std::string UnbraceHebrew(std::string_view text);

// For each number the KJV text tags, how it renders it: each way of writing the tagged
// words (a word, or a phrase tagged as one) with the number of times, the most first
// ("love 51, loved 29, loveth 20"), told apart without regard to case and shown as most
// often written. verses are the KJV text's, tags its word tags.
std::map<StrongsNumber, std::string> Renderings(const std::vector<Verse>& verses,
                                                const std::vector<VerseTags>& tags);
