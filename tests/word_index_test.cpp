// The word index gives the same verses as reading the book files, for every kind of
// search; a book file changed after the index was built, or a damaged index, sends the
// search back to reading the files, with the same answers.
#include "navigation/word_index.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/file_services.h"
#include "find_fixture.h"
#include "navigation/book_picker.h"
#include "navigation/word_search.h"
#include "shell/globals.h"
#include "text/translation.h"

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
    ASSERT_TRUE(WriteWordIndex(DefaultTranslation(), error)) << error;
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
       {std::string(), std::string("SORVWDX3"), std::string("SORVWDX2") + std::string(4000, '\0'),
        std::string("NOTANIDX") + std::string(400, '\0')}) {
    Put(kWordIndexFile, bytes);
    SearchQuery query;
    ASSERT_TRUE(ParseSearch("water", query));
    std::vector<FoundVerse> indexed;
    EXPECT_FALSE(FindVersesByIndex(query, indexed));
    EXPECT_EQ(FindVerses(query).size(), 4u);
  }
  // A cut index: its word table runs past the end of the file.
  std::string error;
  ASSERT_TRUE(WriteWordIndex(DefaultTranslation(), error)) << error;
  const std::string whole = Get(std::string(DefaultTranslation().wordIndex));
  Put(std::string(DefaultTranslation().wordIndex), whole.substr(0, whole.size() / 2));
  SearchQuery query;
  ASSERT_TRUE(ParseSearch("water", query));
  std::vector<FoundVerse> indexed;
  EXPECT_FALSE(FindVersesByIndex(query, indexed));
  EXPECT_EQ(FindVerses(query).size(), 4u);
}

// Another translation is searched in its own books through its own index, its UTF-8
// read into the code page and its accents folded, so a word typed with or without them
// finds it alike.
TEST_F(WordIndexTest, ATranslationIsSearchedInItsOwnBooksWithoutAccents) {
  const Translation& rv = *FindTranslation("RV1909");
  Put("rv1909/JON.txt",
      DosLines({"\x1fJON 1:1 Y FU\xC3\x89 palabra de Jehov\xC3\xA1 \xC3\xA1 Jon\xC3\xA1s,",
                "\x1fJON 1:2 Lev\xC3\xA1ntate, y ve \xC3\xA1 N\xC3\xADnive, \xC2\xBFqu\xC3\xA9?",
                "\x1fJON 1:3 \xC3\x81NGEL del Se\xC3\xB1or"}));
  const std::string kjvIndex = Get(std::string(DefaultTranslation().wordIndex));
  std::string error;
  ASSERT_TRUE(WriteWordIndex(rv, error)) << error;
  EXPECT_TRUE(Has("rv1909/sorvel.wdx"));
  EXPECT_EQ(Get(std::string(DefaultTranslation().wordIndex)), kjvIndex);
  const struct {
    const char* search;  // as typed: in the code page
    std::vector<std::string> refs;
  } cases[] = {
      {"jehova", {"JON 1:1"}},
      {"Jehov\xA0", {"JON 1:1"}},
      {"fue jonas", {"JON 1:1"}},
      {"NINIVE", {"JON 1:2"}},
      {"que", {"JON 1:2"}},
      {"\xA0", {"JON 1:1", "JON 1:2"}},
      {"se\xA4or", {"JON 1:3"}},
      {"senor angel", {"JON 1:3"}},
      {"\"del senor\"", {"JON 1:3"}},
      {"jon*", {"JON 1:1"}},
      {"water", {}},
  };
  for (const auto& c : cases) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(c.search, query)) << c.search;
    query.translation = &rv;
    std::vector<FoundVerse> indexed;
    ASSERT_TRUE(FindVersesByIndex(query, indexed)) << c.search;
    const std::vector<FoundVerse> scanned = FindVersesByScan(query);
    std::vector<std::string> refs;
    for (const FoundVerse& v : indexed) refs.push_back(FoundReference(v));
    EXPECT_EQ(refs, c.refs) << c.search;
    ASSERT_EQ(scanned.size(), indexed.size()) << c.search;
    for (size_t i = 0; i < indexed.size(); ++i) EXPECT_EQ(scanned[i].lines, indexed[i].lines);
    EXPECT_EQ(CountFoundVerses(query), c.refs.size()) << c.search;
  }
  // The verses found are the code page's text, as the pager shows it.
  SearchQuery query;
  ASSERT_TRUE(ParseSearch("nInIvE", query));
  query.translation = &rv;
  const std::vector<FoundVerse> found = FindVerses(query);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(FoundVerseText(found[0]), "JON 1:2 Lev\xA0ntate, y ve \xA0 N\xA1nive, \xA8qu\x82?");
  // The KJV's books know none of it.
  query.translation = &DefaultTranslation();
  EXPECT_TRUE(FindVerses(query).empty());
}

// Where the parts of the index file stand, as the format lays them out: a test of damage
// to each needs its place.
struct IndexLayout {
  static constexpr size_t kVerseCountAt = 8 + 24 * (kBookCount + 1);
  size_t verses, wordCountAt, tableAt, tableSize, postingsAt;
  explicit IndexLayout(const std::string& bytes) {
    verses = U32(bytes, kVerseCountAt);
    wordCountAt = kVerseCountAt + 4 + verses * 8;
    tableAt = wordCountAt + 8;
    tableSize = U32(bytes, wordCountAt + 4);
    postingsAt = tableAt + tableSize + 8;
  }
  static uint32_t U32(const std::string& bytes, size_t at) {
    uint32_t v;
    memcpy(&v, bytes.data() + at, 4);
    return v;
  }
  static void SetU32(std::string& bytes, size_t at, uint32_t v) {
    memcpy(bytes.data() + at, &v, 4);
  }
  // Where a word's first posting and its count stand in the word table.
  size_t EntryOf(const std::string& bytes, const std::string& word) const {
    for (size_t p = tableAt; p < tableAt + tableSize;) {
      const size_t n = static_cast<unsigned char>(bytes[p]);
      if (bytes.compare(p + 1, n, word) == 0) return p + 1 + n;
      p += 1 + n + 12;
    }
    return 0;
  }
};

// Damage of every kind that a disk, a cut copy or a stray write can do to the index, each
// of which once crashed the search, took all memory or lost or misplaced verses: the
// index is passed over and the search reads the books, with their answer, for listings
// and counts alike. The damage to counts and order is also tried with the checksums set
// again to fit, so that the checks of the numbers themselves are shown to hold.
TEST_F(WordIndexTest, ADamagedIndexIsNotUsedAndTheAnswersStayTheBooks) {
  const std::string built = Get(kWordIndexFile);
  const IndexLayout at(built);
  const size_t water = at.EntryOf(built, "water");
  ASSERT_NE(water, 0u);
  ASSERT_GE(IndexLayout::U32(built, water + 4), 3u);
  const size_t waterPostings = at.postingsAt + 4 * size_t{IndexLayout::U32(built, water)};
  struct Damage {
    const char* what;
    bool numbers;  // a damage of the numbers, which their own checks find
    std::function<void(std::string&)> make;
  };
  const Damage damages[] = {
      {"a verse count of 0x7fffffff", true,
       [](std::string& b) { IndexLayout::SetU32(b, IndexLayout::kVerseCountAt, 0x7fffffff); }},
      {"a verse count of 0xffffffff", true,
       [](std::string& b) { IndexLayout::SetU32(b, IndexLayout::kVerseCountAt, 0xffffffff); }},
      {"a word count of 0xffffffff", true,
       [&](std::string& b) { IndexLayout::SetU32(b, at.wordCountAt, 0xffffffff); }},
      {"a word table past the file", true,
       [&](std::string& b) { IndexLayout::SetU32(b, at.wordCountAt + 4, 0x7fffffff); }},
      {"a word with 0x7fffffff postings", true,
       [&](std::string& b) { IndexLayout::SetU32(b, water + 4, 0x7fffffff); }},
      {"a word's postings out of order", true,
       [&](std::string& b) {
         std::swap_ranges(b.begin() + waterPostings, b.begin() + waterPostings + 4,
                          b.begin() + waterPostings + 4);
       }},
      {"a posting past the last verse", true,
       [&](std::string& b) { IndexLayout::SetU32(b, waterPostings + 4, 0xfffffff0); }},
      {"a verse in another book", true,
       [](std::string& b) { b[IndexLayout::kVerseCountAt + 4] ^= 3; }},
      {"a verse past its book's end", true,
       [](std::string& b) { IndexLayout::SetU32(b, IndexLayout::kVerseCountAt + 8, 0x00ffffff); }},
      {"a book's recorded size", false, [](std::string& b) { b[8 + 24] ^= 1; }},
      {"a posting that still rises, one verse lost", false,
       [&](std::string& b) { b[waterPostings + 8] ^= 1; }},
      {"a word's postings given to another", false, [&](std::string& b) { b[water - 1] ^= 1; }},
      {"the head's checksum", false, [&](std::string& b) { b[at.tableAt + at.tableSize] ^= 1; }},
      {"cut by a byte", false, [](std::string& b) { b.pop_back(); }},
      {"a byte more", false, [](std::string& b) { b.push_back('\0'); }},
  };
  // Each reads the postings of "water", where some of the damage lies.
  for (const char* text : {"water", "\"living water\"", "water -living", "living water in jer"}) {
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(text, query));
    std::vector<FoundVerse> indexed;
    ASSERT_TRUE(FindVersesByIndex(query, indexed)) << text;  // the index as built serves
    const std::vector<std::string> read = Refs(FindVersesByScan(query));
    for (const Damage& damage : damages) {
      for (bool sealed : {false, true}) {
        if (sealed && !damage.numbers) continue;
        SCOPED_TRACE(std::string(damage.what) + (sealed ? ", checksums set again" : "") + ": " +
                     text);
        std::string bytes = built;
        damage.make(bytes);
        if (sealed) SealWordIndex(bytes);
        Put(kWordIndexFile, bytes);
        EXPECT_FALSE(FindVersesByIndex(query, indexed));
        EXPECT_EQ(Refs(FindVerses(query)), read);
        EXPECT_EQ(CountFoundVerses(query), read.size());
      }
    }
    Put(kWordIndexFile, built);
  }
}

// A book edited at the same size, its verses where they were: a new word in it is found.
// A copy of the books (the same bytes, a new modification time) keeps the index in use.
TEST_F(WordIndexTest, ABookChangedAtItsSizeIsReadAndACopyOfItIsNot) {
  const std::string jer = Get("kjv/JER.txt");
  std::string edited = jer;
  const size_t at = edited.find("hold no water");
  ASSERT_NE(at, std::string::npos);
  edited.replace(at, 13, "hold no zebra");
  const auto later = [this] {
    struct stat st;
    ASSERT_EQ(stat(Path("kjv/JER.txt").c_str(), &st), 0);
    const struct timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 60, st.st_mtim.tv_nsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("kjv/JER.txt").c_str(), times, 0), 0);
  };
  SearchQuery zebra, water;
  ASSERT_TRUE(ParseSearch("zebra", zebra));
  ASSERT_TRUE(ParseSearch("water", water));
  const size_t waters = FindVersesByScan(water).size();

  Put("kjv/JER.txt", jer);
  later();
  std::vector<FoundVerse> indexed;
  EXPECT_TRUE(FindVersesByIndex(water, indexed));
  EXPECT_EQ(indexed.size(), waters);
  EXPECT_EQ(CountFoundVerses(water), waters);

  Put("kjv/JER.txt", edited);
  later();
  EXPECT_EQ(Refs(FindVerses(zebra)), Refs(FindVersesByScan(zebra)));
  ASSERT_EQ(FindVerses(zebra).size(), 1u);
  EXPECT_EQ(CountFoundVerses(zebra), 1u);
  EXPECT_EQ(CountFoundVerses(water), waters - 1);
  EXPECT_EQ(FindVerses(water).size(), waters - 1);
}

// The whole Bible as `make data` built it, with the index built there: a table of
// searches of every kind gives the same verses both ways, and the counts that Debian's
// `bible` gives for its whole-word concordance where it has one.
TEST(WordIndexRealData, SameVersesAsReadingTheBooks) {
  const std::string data = std::string(SORVEL_BUILD_DIR) + "/data";
  ASSERT_TRUE(std::filesystem::exists(data + "/" + std::string(DefaultTranslation().wordIndex)))
      << "make data wrote no index";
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

// The other translations of the built data set, each with the index `make data` wrote
// in its directory: the same verses both ways, and a word found with and without its
// accents alike.
TEST(WordIndexRealData, TheOtherTranslationsSameVersesAsReadingTheirBooks) {
  const std::string data = std::string(SORVEL_BUILD_DIR) + "/data";
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(data.c_str()), 0);
  ResetGlobals();
  LoadBookList();
  const struct {
    const char* translation;
    const char* search;
    const char* sameAs;  // a search that must find the same verses, or null
  } cases[] = {
      {"WEB", "love", nullptr},
      {"WEB", "\"only born son\"", nullptr},
      {"WEB", "yahweh's", nullptr},  // the possessive alone
      {"WEB", "don't", nullptr},
      {"RV1909", "se\xA4or", "senor"},
      {"RV1909", "jehova", "JEHOV\xA0"},
      {"RV1909", "\"gran pez\"", nullptr},
      {"RV1909", "\xA8qui\x82n", "quien"},
      {"RV1909", "amor in 1jn", nullptr},
  };
  for (const auto& c : cases) {
    const Translation* t = FindTranslation(c.translation);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(std::filesystem::exists(data + "/" + std::string(t->directory) + "/sorvel.wdx"))
        << "make data wrote no index for " << c.translation;
    SearchQuery query;
    ASSERT_TRUE(ParseSearch(c.search, query)) << c.search;
    query.translation = t;
    std::vector<FoundVerse> indexed;
    ASSERT_TRUE(FindVersesByIndex(query, indexed)) << c.search;
    EXPECT_FALSE(indexed.empty()) << c.translation << " " << c.search;
    const std::vector<FoundVerse> scanned = FindVersesByScan(query);
    ASSERT_EQ(indexed.size(), scanned.size()) << c.search;
    for (size_t i = 0; i < indexed.size(); ++i)
      EXPECT_EQ(indexed[i].lines, scanned[i].lines) << c.search << " verse " << i;
    if (c.sameAs == nullptr) continue;
    SearchQuery other;
    ASSERT_TRUE(ParseSearch(c.sameAs, other));
    other.translation = t;
    EXPECT_EQ(FindVerses(other).size(), indexed.size()) << c.search << " / " << c.sameAs;
  }
  ResetGlobals();
  ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
