// The word index gives the same verses as reading the book files, for every kind of
// search; a book file changed after the index was built, or a damaged index, sends the
// search back to reading the files.
#include "navigation/word_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find_fixture.h"
#include "navigation/book_picker.h"
#include "navigation/word_search.h"

namespace {

class WordIndexTest : public FindScenario {
 protected:
  void SetUp() override {
    FindScenario::SetUp();
    // A verse with a possessive and mixed case, and a heading line before the first verse.
    Put("kjv/PSA.txt",
        DosLines({" THE PSALMS", "\x1fPSA 23:1 The LORD is my shepherd;", " I shall not want.",
                  "\x1fPSA 27:4 the LORD's house, Living", " Water and faithfulness"}));
    LoadBookList();
    std::string error;
    ASSERT_TRUE(WriteWordIndex(error)) << error;
  }

  static std::vector<std::string> Refs(const std::vector<FoundVerse>& found) {
    std::vector<std::string> refs;
    for (const FoundVerse& v : found) refs.push_back(FoundReference(v) + "|" + FoundVerseText(v));
    return refs;
  }
};

TEST_F(WordIndexTest, SameVersesAsReadingTheBooks) {
  const char* searches[] = {
      "water",
      "WATER",
      "\"living water\"",
      "living -\"living water\"",
      "faith*",
      "lord",
      "lord's house",
      "\"lord house\"",
      "text in gen 2",
      "text in rev-gen",
      "text -1 in exo",
      "shepherd want",
      "the*",
      "t*",
      "text in gen 1:29-2:2",
      "jesus drink water",
      "zebra",
      "water -living",
      "\"shall not want\"",
      "psalms",
  };
  for (const char* text : searches) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(text, query)) << text;
    std::vector<FoundVerse> indexed;
    ASSERT_TRUE(FindVersesByIndex(query, indexed)) << text;
    EXPECT_EQ(Refs(indexed), Refs(FindVersesByScan(query))) << text;
  }
  // The cases above are not all empty: the index does find verses.
  SearchQuery query;
  ASSERT_TRUE(ParseSearch("\"living water\"", query));
  std::vector<FoundVerse> indexed;
  ASSERT_TRUE(FindVersesByIndex(query, indexed));
  EXPECT_EQ(Refs(indexed).size(), 3u);  // PSA 27:4, JOH 4:10, JOH 7:38
}

TEST_F(WordIndexTest, OnlyExcludedWordsAreLeftToTheScan) {
  SearchQuery query;
  ASSERT_TRUE(ParseSearch("-water", query));
  std::vector<FoundVerse> indexed;
  EXPECT_FALSE(FindVersesByIndex(query, indexed));
  EXPECT_FALSE(FindVerses(query).empty());
}

TEST_F(WordIndexTest, AChangedBookFileIsReadInstead) {
  // The verse moves within the file and the file's size changes: offsets in the index
  // are wrong now, so the index must not be used.
  Put("kjv/JER.txt", DosLines({"\x1fJER 1:1 The words of Jeremiah", "\x1fJER 2:13 living water"}));
  SearchQuery query;
  ASSERT_TRUE(ParseSearch("\"living water\"", query));
  std::vector<FoundVerse> indexed;
  EXPECT_FALSE(FindVersesByIndex(query, indexed));
  const std::vector<std::string> refs = Refs(FindVerses(query));
  ASSERT_EQ(refs.size(), 4u);
  EXPECT_EQ(refs[1], "JER 2:13|JER 2:13 living water");
}

TEST_F(WordIndexTest, ADamagedOrMissingIndexIsPassedOver) {
  for (const std::string& bytes :
       {std::string(), std::string("SORVWDX1"), std::string("NOTANIDX") + std::string(400, '\0')}) {
    Put(kWordIndexFile, bytes);
    SearchQuery query;
    ASSERT_TRUE(ParseSearch("water", query));
    std::vector<FoundVerse> indexed;
    EXPECT_FALSE(FindVersesByIndex(query, indexed));
    EXPECT_EQ(FindVerses(query).size(), 4u);
  }
  // A cut index: its word table runs past the end of the file.
  std::string error;
  ASSERT_TRUE(WriteWordIndex(error)) << error;
  const std::string whole = Get(kWordIndexFile);
  Put(kWordIndexFile, whole.substr(0, whole.size() / 2));
  SearchQuery query;
  ASSERT_TRUE(ParseSearch("water", query));
  std::vector<FoundVerse> indexed;
  EXPECT_FALSE(FindVersesByIndex(query, indexed));
  EXPECT_EQ(FindVerses(query).size(), 4u);
}

}  // namespace
