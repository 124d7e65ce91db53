// Arbitrary bytes as a translation's verse map, the KJV's word tags and the lexicon: each
// reader either refuses them or gives entries that its writer writes back to the same
// entries, the lexicon finds each of its entries alone as the whole reading does, and the
// lookups that read pieces of the files find each verse and entry as the whole reading.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "text/lexicon.h"
#include "text/number_index.h"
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
    MemoryPieces pieces(text);
    const std::string indexBytes = NumberIndexBytes(tags, text.size());
    MemoryPieces index(indexBytes);
    uint64_t from = 0;
    for (const VerseTags& v : tags) {
      if (FindVerseTags(tags, v.place) != &v) fuzz::Fail("a verse's tags are not found");
      if (LookUpVerseTags(pieces, v.place) != v) fuzz::Fail("a verse's tags looked up differ");
      if (LookUpVerseTags(pieces, v.place, from) != v)
        fuzz::Fail("a verse's tags looked up in order differ");
      for (const NumberedWords& w : v.numbered)
        for (const StrongsNumber n : w.numbers) {
          const std::vector<VersePlace> found = VersesWithNumber(pieces, n);
          if (!std::binary_search(found.begin(), found.end(), v.place))
            fuzz::Fail("a verse is not among its number's verses");
          if (IndexedVersesWithNumber(index, text.size(), n) != found)
            fuzz::Fail("the index of numbers differs from a pass over the tags");
        }
    }
  } else {
    // Whatever the bytes, the lookups answer without reading outside them, also when
    // the bytes stand for an index of numbers.
    MemoryPieces pieces(text);
    LookUpVerseTags(pieces, {43, 3, 16});
    VersesWithNumber(pieces, {'G', 25});
    if (size >= 16) {
      uint64_t recorded = 0;
      for (int i = 7; i >= 0; --i) recorded = recorded << 8 | data[8 + i];
      IndexedVersesWithNumber(pieces, recorded, {'G', 25});
    }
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
    MemoryPieces pieces(text);
    for (const LexiconEntry& e : lexicon) {
      if (FindLexiconEntry(text, e.number) != e) fuzz::Fail("a lexicon entry found alone differs");
      if (LookUpLexiconEntry(pieces, e.number) != e)
        fuzz::Fail("a lexicon entry looked up differs");
    }
  } else {
    MemoryPieces pieces(text);
    LookUpLexiconEntry(pieces, {'G', 25});
  }
  return 0;
}
