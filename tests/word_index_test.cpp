// The word index gives the same verses as reading the book files, for every kind of
// search; a book file changed after the index was built, or a damaged index, sends the
// search back to reading the files.
#include "navigation/word_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/file_services.h"
#include "find_fixture.h"
#include "navigation/book_picker.h"
#include "navigation/word_search.h"
#include "shell/globals.h"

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

// A count holds no verse: for one word (or one prefix) over whole books the index's
// numbers are the answer, and no book file is opened for it.
TEST_F(WordIndexTest, ACountOfOneWordReadsNoBook) {
  for (const char* text : {"water", "WATER", "faith*", "the", "text in gen-exo", "zebra"}) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(text, query)) << text;
    const size_t scanned = FindVersesByScan(query).size();
    ResetFileServices();
    EXPECT_EQ(CountFoundVerses(query), scanned) << text;
    EXPECT_EQ(FileOperations(), 0) << text;
  }
  // Other searches are counted by reading, with the same numbers.
  for (const char* text : {"\"living water\"", "water -living", "text in gen 2", "-text"}) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(text, query)) << text;
    EXPECT_EQ(CountFoundVerses(query), FindVersesByScan(query).size()) << text;
  }
}

TEST_F(WordIndexTest, ACountReadsTheBooksThatChanged) {
  Put("kjv/JER.txt", DosLines({"\x1fJER 1:1 water", "\x1fJER 2:13 living water, water"}));
  Remove("kjv/JOH.txt");
  SearchQuery query;
  ASSERT_TRUE(ParseSearch("water", query));
  EXPECT_EQ(CountFoundVerses(query), 3u);  // JER 1:1, 2:13 and PSA 27:4
  EXPECT_EQ(FindVerses(query).size(), 3u);
}

TEST_F(WordIndexTest, OnlyExcludedWordsAreLeftToTheScan) {
  SearchQuery query;
  ASSERT_TRUE(ParseSearch("-water", query));
  std::vector<FoundVerse> indexed;
  EXPECT_FALSE(FindVersesByIndex(query, indexed));
  EXPECT_FALSE(FindVerses(query).empty());
}

// A book file edited after the index was built: the offsets in the index may be wrong
// now, so the index must not be used. The last two edits each defeat one of its two
// checks alone: a verse added at the end leaves every indexed verse where it was but
// changes the size; an edit of the same size moves the verse off the place the index
// gives for it.
TEST_F(WordIndexTest, AnEditedBookIsNoticedAndTheBooksAreRead) {
  const std::string jer = Get("kjv/JER.txt");
  const std::string movedVerse =
      "JER 2:13 For my people have committed two evils; they have forsaken me the fountain of "
      "living water, and hewed them out cisterns, broken cisterns, that can hold water.";
  const std::string moved = DosLines({" X", "\x1f" + movedVerse});
  ASSERT_EQ(moved.size(), jer.size());
  struct Edit {
    const char* what;
    std::string bytes;
    std::string found;  // the second verse found, which the index knows nothing of
  };
  const Edit edits[] = {
      {"the verse moved and the size changed",
       DosLines({"\x1fJER 1:1 The words of Jeremiah", "\x1fJER 2:13 living water"}),
       "JER 2:13|JER 2:13 living water"},
      {"a verse added at the end", jer + DosLines({"\x1fJER 3:1 living water"}),
       "JER 3:1|JER 3:1 living water"},
      {"the same size, the verse moved", moved, "JER 2:13|" + movedVerse},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    Put("kjv/JER.txt", edit.bytes);
    SearchQuery query;
    ASSERT_TRUE(ParseSearch("\"living water\"", query));
    std::vector<FoundVerse> indexed;
    EXPECT_FALSE(FindVersesByIndex(query, indexed));
    const std::vector<std::string> refs = Refs(FindVerses(query));
    ASSERT_EQ(refs.size(), 4u);
    EXPECT_EQ(refs[1], edit.found);
  }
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

// The whole Bible as `make data` built it, with the index built there: a table of
// searches of every kind gives the same verses both ways, and the counts that Debian's
// `bible` gives for its whole-word concordance where it has one.
TEST(WordIndexRealData, SameVersesAsReadingTheBooks) {
  const std::string data = std::string(SORVEL_BUILD_DIR) + "/data";
  ASSERT_TRUE(std::filesystem::exists(data + "/" + kWordIndexFile)) << "make data wrote no index";
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(data.c_str()), 0);
  ResetGlobals();
  LoadBookList();
  struct Case {
    const char* search;
    int count;  // -1: not checked
  };
  const Case cases[] = {
      {"faith", 231},
      {"\"living water\"", 3},
      {"love in 1jn", -1},
      {"grace in rom-jude", -1},
      {"lord", -1},
      {"\"the lord\" -god", -1},
      {"faith*", -1},
      {"beth*", -1},
      {"god love", -1},
      {"zebra", 0},
      {"lord's house", -1},
      {"\"jesus wept\"", 1},
      // The counts of a plain scan of the verses' text by regular expressions.
      {"=LORD", 5621},
      {"=Lord", 1004},
      {"God's", 25},
      {"god", 3892},
      {"lovingkindness", 26},
      {"loving-kindness", 26},
      {"faith | hope", 344},
      {"bethel", 59},
  };
  for (const Case& c : cases) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(c.search, query)) << c.search;
    std::vector<FoundVerse> indexed;
    ASSERT_TRUE(FindVersesByIndex(query, indexed)) << c.search;
    const std::vector<FoundVerse> scanned = FindVersesByScan(query);
    ASSERT_EQ(indexed.size(), scanned.size()) << c.search;
    for (size_t i = 0; i < indexed.size(); ++i)
      EXPECT_EQ(indexed[i].lines, scanned[i].lines) << c.search << " verse " << i;
    if (c.count >= 0) {
      EXPECT_EQ(static_cast<int>(indexed.size()), c.count) << c.search;
    }
  }
  ResetGlobals();
  ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
