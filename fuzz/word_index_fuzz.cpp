// A damaged word index. Two small books are written and their index built as `make data`
// builds it; then the input damages it. Its first byte says how: the input's own bytes
// as the index, or the built index with the input's edits (each five bytes a place and
// a byte to mix in there) and cut at a length the input gives; and whether the
// checksums are then set again to fit, so that the checks behind them are reached.
// Whatever the index holds, every search must end (no crash, no memory exhausted) with
// verses in Bible order, each once; and for edits of the built index whose checksums
// were not set again, with exactly the verses that reading the books gives, counts
// included. (Bytes of the input's own, checksums and all, may make an index that holds
// together and lies: nothing can tell it from a true one.)
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "navigation/word_index.h"
#include "navigation/word_search.h"
#include "shell/globals.h"

namespace {

void PutBooks() {
  BookTable[1] = {"GEN", "Genesis"};
  BookTable[2] = {"EXO", "Exodus"};
  std::string gen;
  for (int v = 1; v <= 9; ++v)
    gen += "\x1fGEN 1:" + std::to_string(v) + " Text " + (v % 3 == 0 ? "living water" : "water") +
           (v % 2 == 0 ? " of life.\r\n  The second line.\r\n" : ".\r\n");
  fuzz::Put("kjv/GEN.txt", " THE FIRST BOOK\r\n" + gen);
  fuzz::Put("kjv/EXO.txt",
            "\x1f"
            "EXO 1:1 Living water, the text.\r\n\x1f"
            "EXO 1:2 Names of the living.\r\n\x1f"
            "EXO 2:1 Water again; water.\r\n");
}

std::string Damaged(const std::string& built, const std::string& input) {
  const int mode = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  std::string index;
  size_t at = 1;
  if (mode & 2) {
    index = input.substr(1);
  } else {
    index = built;
    if (input.size() >= 3) {
      const size_t cut = static_cast<unsigned char>(input[1]) | static_cast<unsigned char>(input[2])
                                                                    << 8;
      if (cut & 0x8000) index.resize((cut & 0x7fff) % (index.size() + 1));
      at = 3;
    }
    for (; at + 5 <= input.size() && !index.empty(); at += 5) {
      uint32_t place;
      memcpy(&place, input.data() + at, 4);
      index[place % index.size()] ^= input[at + 4];
    }
  }
  if (mode & 1) SealWordIndex(index);
  return index;
}

std::vector<VersePlace> Places(const std::vector<FoundVerse>& found) {
  std::vector<VersePlace> places;
  for (const FoundVerse& verse : found) places.push_back(verse.place);
  return places;
}

}  // namespace

int fuzz::FuzzWordIndex(const uint8_t* data, size_t size) {
  fuzz::FreshRun();
  const std::string input(reinterpret_cast<const char*>(data), size);
  PutBooks();
  std::string error;
  if (!WriteWordIndex(DefaultTranslation(), error))
    fuzz::Fail("the index was not written: " + error);
  const bool damaged = input.empty() || (input[0] & 3) == 0;
  fuzz::Put(kWordIndexFile, Damaged(fuzz::Get(kWordIndexFile), input));
  for (const char* text : {"water", "living water", "\"living water\"", "t*", "water -living",
                           "text in exo", "names", "life"}) {
    SearchQuery query;
    if (!ParseSearch(text, query)) fuzz::Fail(std::string("no search: ") + text);
    std::vector<VersePlace> found, read;
    size_t counted = 0;
    if (!fuzz::Call([&] { found = Places(FindVerses(query)); }) ||
        !fuzz::Call([&] { read = Places(FindVersesByScan(query)); }) ||
        !fuzz::Call([&] { counted = CountFoundVerses(query); }))
      fuzz::Fail(std::string("the search stopped: ") + text);
    for (size_t i = 1; i < found.size(); ++i)
      if (!(found[i - 1] < found[i])) fuzz::Fail(std::string("out of order or twice: ") + text);
    if (damaged && (found != read || counted != read.size()))
      fuzz::Fail(std::string("a damaged index changed the answer: ") + text);
  }
  return 0;
}
