// Arbitrary bytes as a translation's verse map, the KJV's word tags and the lexicon: each
// reader either refuses them or gives entries that its writer writes back to the same
// entries, and the lexicon finds each of its entries alone as the whole reading does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "text/lexicon.h"
#include "text/verse_map.h"
#include "text/word_tags.h"

int fuzz::FuzzWordStudy(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;

  std::vector<MapEntry> map, mapBack;
  if (ParseVerseMap(text, map, error)) {
    std::string written;
    for (const MapEntry& e : map) written += VerseMapLine(e) + "\r\n";
    if (!ParseVerseMap(written, mapBack, error) || mapBack != map)
      fuzz::Fail("a verse map does not read back as written");
  }

  std::vector<VerseTags> tags, tagsBack;
  if (ParseWordTags(text, tags, error)) {
    std::string written;
    for (const VerseTags& v : tags)
      for (const std::string& line : WordTagLines(v)) written += line + "\r\n";
    if (!ParseWordTags(written, tagsBack, error) || tagsBack != tags)
      fuzz::Fail("word tags do not read back as written");
    for (const VerseTags& v : tags)
      if (FindVerseTags(tags, v.place) != &v) fuzz::Fail("a verse's tags are not found");
  }

  std::vector<LexiconEntry> lexicon, lexiconBack;
  if (ParseLexicon(text, lexicon, error)) {
    std::string written;
    for (const LexiconEntry& e : lexicon) {
      for (const std::string& line : LexiconLines(e)) written += line + "\r\n";
      written += "\r\n";
    }
    if (!ParseLexicon(written, lexiconBack, error) || lexiconBack != lexicon)
      fuzz::Fail("a lexicon does not read back as written");
    for (const LexiconEntry& e : lexicon)
      if (FindLexiconEntry(text, e.number) != e) fuzz::Fail("a lexicon entry found alone differs");
  }
  return 0;
}
