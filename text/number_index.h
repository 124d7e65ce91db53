// The index of Strong's numbers, the file "sorvel.sdx" that `make data` writes beside the
// word tags: for every number, the verses where a word carries it. A search for a number
// reads a few KiB of it instead of passing over the whole tag file (4.6 MB).
//
// The file is binary, its integers little-endian:
//
//   "SORVSDX1"                 8 bytes
//   tag file size              uint64: the size of the sorvel.tag it was made from
//   number count N             uint32
//   numbers                    N x { uint32 StrongsKey, uint32 first posting, uint32 count },
//                              in the order of the keys
//   postings                   uint32 per verse: book << 20 | chapter << 10 | verse, each
//                              number's verses in Bible order
//
// The index is used only while the tag file has the size it records; otherwise, and
// without the index, the verses come from a pass over the tag file (VersesWithNumber),
// with the same answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/reference.h"
#include "text/strongs.h"
#include "text/text_pieces.h"
#include "text/word_tags.h"

inline constexpr const char* kNumberIndexFile = "sorvel.sdx";

// The index of the verses' tags, as the bytes of the file, for a tag file of that size.
std::string NumberIndexBytes(const std::vector<VerseTags>& verses, uint64_t tagFileSize);

// The number's verses from an index, in Bible order; nothing when the index is not one,
// is damaged where the number's verses are, or was made from a tag file of another size
// (a number it does not list has no verses).
std::optional<std::vector<VersePlace>> IndexedVersesWithNumber(TextPieces& index,
                                                               uint64_t tagFileSize,
                                                               StrongsNumber number);

// The number's verses in the data directory: from the index while it fits the tag file,
// else from the tag file itself.
std::vector<VersePlace> VersesOfNumber(StrongsNumber number);
