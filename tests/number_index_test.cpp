// The index of Strong's numbers: what it answers against a pass over the tag file it was
// made from, and that a damaged index or one made from another tag file is not believed.
#include "text/number_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/data_dir.h"

namespace {

// Verses of several books with numbers of both languages, some on several words of a
// verse or together on one word.
std::vector<VerseTags> SomeVerses() {
  std::vector<VerseTags> verses;
  for (int book : {1, 19, 43, 66})
    for (int c = 1; c <= 12; ++c)
      for (int v = 1; v <= 9; v += c % 3 + 1) {
        const char language = book < 40 ? 'H' : 'G';
        VerseTags t{{book, c, v}, {}, {}, {}};
        t.numbered.push_back({{0, 3}, {{language, c}}});
        t.numbered.push_back({{4, 3}, {{language, 100 + v}, {language, c}}});
        if ((c + v) % 4 == 0) t.numbered.push_back({{8, 3}, {{language, 5624}}});
        verses.push_back(std::move(t));
      }
  return verses;
}

std::string TagText(const std::vector<VerseTags>& verses) {
  std::string text;
  for (const VerseTags& v : verses)
    for (const std::string& l : WordTagLines(v)) text += l + "\r\n";
  return text;
}

const StrongsNumber kAsked[] = {{'H', 1},    {'H', 7},    {'H', 105}, {'G', 12},   {'G', 109},
                                {'G', 5624}, {'H', 5624}, {'G', 13},  {'H', 8674}, {'G', 1}};

TEST(NumberIndex, AnswersAsAPassOverTheTagFile) {
  const std::vector<VerseTags> verses = SomeVerses();
  const std::string tags = TagText(verses);
  const std::string bytes = NumberIndexBytes(verses, tags.size());
  MemoryPieces tagPieces(tags), index(bytes);
  for (const StrongsNumber n : kAsked) {
    const std::optional<std::vector<VersePlace>> found =
        IndexedVersesWithNumber(index, tags.size(), n);
    ASSERT_TRUE(found.has_value()) << StrongsText(n);
    EXPECT_EQ(*found, VersesWithNumber(tagPieces, n)) << StrongsText(n);
  }
  EXPECT_FALSE(IndexedVersesWithNumber(index, tags.size(), {'G', 12})->empty());
  EXPECT_TRUE(IndexedVersesWithNumber(index, tags.size(), {'G', 13})->empty());
}

TEST(NumberIndex, IsNotBelievedForAnotherTagFileOrWhenDamaged) {
  const std::vector<VerseTags> verses = SomeVerses();
  const std::string bytes = NumberIndexBytes(verses, 5000);
  MemoryPieces index(bytes);
  EXPECT_EQ(IndexedVersesWithNumber(index, 5001, {'G', 12}), std::nullopt);
  EXPECT_EQ(IndexedVersesWithNumber(index, (uint64_t{1} << 32) + 5000, {'G', 12}), std::nullopt);
  std::string other = bytes;
  other[3] = 'X';
  MemoryPieces notOne(other);
  EXPECT_EQ(IndexedVersesWithNumber(notOne, 5000, {'G', 12}), std::nullopt);
  // Cut anywhere, it gives the whole answer or none, and reads nothing beyond its end.
  const std::vector<VersePlace> whole = *IndexedVersesWithNumber(index, 5000, {'G', 12});
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    MemoryPieces shorter(std::string_view(bytes).substr(0, cut));
    const std::optional<std::vector<VersePlace>> found =
        IndexedVersesWithNumber(shorter, 5000, {'G', 12});
    if (found && !found->empty()) {
      EXPECT_EQ(*found, whole) << cut;
    }
  }
  // Postings out of Bible order are a damaged index.
  std::string swapped = bytes;
  const size_t postings = bytes.size() - 8;
  std::swap_ranges(swapped.begin() + static_cast<long>(postings),
                   swapped.begin() + static_cast<long>(postings + 4),
                   swapped.begin() + static_cast<long>(postings + 4));
  MemoryPieces disordered(swapped);
  EXPECT_EQ(IndexedVersesWithNumber(disordered, 5000, {'H', 5624}), std::nullopt);
}

// In the data directory: the index while it fits the tag file, else the tag file.
TEST(NumberIndex, TheDataDirectoryFallsBackToTheTagFile) {
  ScratchDir dir("numbers");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::vector<VerseTags> verses = SomeVerses();
  const std::string tags = TagText(verses);
  MemoryPieces tagPieces(tags);
  const std::vector<VersePlace> g12 = VersesWithNumber(tagPieces, {'G', 12});
  ASSERT_EQ(g12.size(), 18u);
  ASSERT_TRUE(WriteFile(dir / kWordTagsFile, tags));
  EXPECT_EQ(VersesOfNumber({'G', 12}), g12);
  // An index that says otherwise (made from other verses) is believed while it fits.
  const std::vector<VerseTags> fewer(verses.begin(), verses.begin() + 2);
  ASSERT_TRUE(WriteFile(dir / kNumberIndexFile, NumberIndexBytes(fewer, tags.size())));
  EXPECT_TRUE(VersesOfNumber({'G', 12}).empty());
  EXPECT_EQ(VersesOfNumber({'H', 1}), (std::vector<VersePlace>{{1, 1, 1}, {1, 1, 3}}));
  // Once the tag file changes, the index no longer fits.
  ASSERT_TRUE(WriteFile(dir / kWordTagsFile, tags + "; changed\r\n"));
  EXPECT_EQ(VersesOfNumber({'G', 12}), g12);
  std::filesystem::current_path(old);
}

}  // namespace
