// A lexicon entry as a document of its own: the Strong's number's transliteration,
// pronunciation, definition and the KJV's renderings, shown by the pager like any
// document, where F finds every verse whose words carry the number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reader/held_documents.h"
#include "text/lexicon.h"
#include "text/strongs.h"

// The entry document is held in memory under kLexiconEntryFile (reader/held_documents.h).

// The id of an entry's document, as the history records documents ("LEX G25"): the
// kind, a blank and the number.
inline constexpr std::string_view kLexiconKind = "LEX";
std::string LexiconEntryId(StrongsNumber number);
// The number an id names, or nothing for another id.
std::optional<StrongsNumber> LexiconEntryOfId(std::string_view id);

// The entry's lines as the document shows them, in the screen's code page: the number
// and transliteration, the pronunciation, the definition and the renderings, wrapped to
// the page's width. The original Greek or Hebrew letters are left out (the code page
// has none of them; the transliteration stands for them).
std::string LexiconEntryText(const LexiconEntry& entry);

// Loads the number's entry in place of the document shown, PageStart on its first line,
// and returns true. When the lexicon has no entry for it the document stays, the bottom
// row says so, and it returns false. The configuration goes on naming the document read
// before, as with the search results.
bool OpenLexiconEntry(StrongsNumber number);
// The same for an entry already looked up.
void OpenLexiconEntry(const LexiconEntry& entry);

// The number of the entry shown, or nothing while the document is no lexicon entry.
std::optional<StrongsNumber> ShownLexiconEntry();
