// F in the pager as the user meets it: the prompt on row 25, the results document (its
// heading, its verses in Bible order, its top bar), its export, the page kept when
// nothing is found, the results never reopened at the next start nor a leftover results
// file read, and the last search kept as a study guide.
#include "reader/find_results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/file_services.h"
#include "console/helpers.h"
#include "find_fixture.h"
#include "guides/kept_search.h"
#include "shell/globals.h"

namespace {

// Keeps what row 25 showed at each pause, where a message stands while the user reads
// it.
class WatchingConsole : public HeadlessConsole {
 public:
  void Pause(std::chrono::milliseconds ms) override {
    pausedRow25.push_back(Row(25));
    pausedAttr.push_back(AttrAt(40, 25));
    HeadlessConsole::Pause(ms);
  }
  std::vector<std::string> pausedRow25;
  std::vector<uint8_t> pausedAttr;
};

class FindResultsTest : public FindScenario {
 protected:
  void SetUp() override {
    FindScenario::SetUp();
    auto watching = std::make_unique<WatchingConsole>();
    watch = watching.get();
    con = std::move(watching);
    UseBackend(con.get());
  }

  // A fresh data set, program state and console for the next run of a table of cases.
  void Fresh() {
    TearDown();
    SetUp();
  }

  WatchingConsole* watch = nullptr;
};

const char kHeading[] = "    [Sorvel Find: \"living water\" -- 2 verses found]";

TEST_F(FindResultsTest, LivingWaterOpensTheResultsDocument) {
  RunToPrompt("F\"living water\"<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Find: \"living water\"");
  const std::vector<std::string> expected = {
      kHeading,
      "    TOP OF FILE",
      "\xFF",
      "JOH 4:10 Jesus answered and said unto her, If thou knewest the gift of",
      "God, and who it is that saith to thee, Give me to drink; thou wouldest",
      "have asked of him, and he would have given thee living",
      "water.",
      "JOH 7:38 He that believeth on me, as the scripture hath said, out of",
      "his belly shall flow rivers of living water.",
      "\xFF",
      "    END OF FILE",
      kHeading,
  };
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Row(2 + static_cast<int>(i)), expected[i]);
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(con->ErrorBeeps(), 0);
  // The document read before the search is still the one the configuration names.
  EXPECT_EQ(LastFileRead, "KJV 1");
  EXPECT_EQ(CurrentBook, 0);
}

TEST_F(FindResultsTest, TheResultsHoldTheVersesAsTheBookFilesDoInMemoryOnly) {
  RunToPrompt("Fwater<Enter>");
  const std::string heading = "     [Sorvel Find: water -- 3 verses found]";
  // Nothing goes to the disk, where another run in the same directory would meet it.
  EXPECT_FALSE(Has(std::string(kResultsFile)));
  ASSERT_NE(HeldText(kResultsFile), nullptr);
  EXPECT_EQ(*HeldText(kResultsFile),
            DosLines({heading, "     TOP OF FILE", " \xFF",
                      "\x1fJER 2:13 For my people have committed two evils; they have forsaken "
                      "me the fountain of living waters, and hewed them out cisterns, broken "
                      "cisterns, that can hold no water.",
                      "\x1fJOH 4:10 Jesus answered and said unto her, If thou knewest the gift of",
                      " God, and who it is that saith to thee, Give me to drink; thou wouldest",
                      " have asked of him, and he would have given thee living", " water.",
                      "\x1fJOH 7:38 He that believeth on me, as the scripture hath said, out of",
                      " his belly shall flow rivers of living water.", " \xFF", "     END OF FILE",
                      heading}));
}

TEST_F(FindResultsTest, OneVerseFoundIsSaidSo) {
  RunToPrompt("Fsamaria<Enter>");
  EXPECT_EQ(Row(2), "    [Sorvel Find: samaria -- 1 verse found]");
}

TEST_F(FindResultsTest, ALongSearchKeepsTheEndOfItsHeading) {
  // 40 characters, the most the field takes, finding 1000 verses: with the program's name
  // the heading would run past the row's 79 characters.
  Put("kjv/PSA.txt", BookFile("PSA", {1000}));
  const std::string search = "text -zebra -lions -ox -goat -ass in psa";
  ASSERT_EQ(search.size(), 40u);
  RunToPrompt("F" + search + "<Enter>");
  EXPECT_EQ(Row(2), "    [Find: " + search + " -- 1000 verses found]");
  EXPECT_EQ(Row(3), "    TOP OF FILE");
}

TEST_F(FindResultsTest, EveryFindKeyOpensThePrompt) {
  for (const char* key : {"F", "f", "/"}) {
    Fresh();
    RunToPrompt(key);
    EXPECT_EQ(Row(25).substr(0, 7), " Find: ") << key;
    EXPECT_NE(Row(25).find("Enter=Find, Esc=Back"), std::string::npos) << key;
    EXPECT_EQ(con->EditBeeps() + con->ErrorBeeps(), 0) << key;
  }
}

TEST_F(FindResultsTest, TheLastSearchIsOfferedAgain) {
  RunToPrompt("Fzebra<Enter>F");
  EXPECT_EQ(Row(25).substr(0, 13), " Find: zebra ");
  // Enter takes it as it stands; a typed key replaces it whole.
  Fresh();
  RunToPrompt("Fzebra<Enter>F<Enter>");
  EXPECT_EQ(con->ErrorBeeps(), 2);
  Fresh();
  RunToPrompt("Fzebra<Enter>Fsamaria<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Find: samaria");
}

TEST_F(FindResultsTest, NothingFoundOrNoSuchRangeBlinksBeepsAndBringsThePageBack) {
  const struct {
    const char* search;
    const char* message;
  } cases[] = {
      {"zebra", "*** NOT FOUND ***"},
      // A range that reads as references but names no verse is a mistake, not a search
      // that finds nothing.
      {"water in jer 3", "*** NO SUCH REFERENCE ***"},
      {"water in joh 4, gen 51", "*** NO SUCH REFERENCE ***"},
  };
  for (const auto& c : cases) {
    Fresh();
    RunToPrompt(std::string("<PgDn>F") + c.search + "<Enter>");
    // The message stands through the pauses of the beep and of the reading.
    ASSERT_FALSE(watch->pausedRow25.empty()) << c.search;
    EXPECT_EQ(TrimRight(watch->pausedRow25.back()), CenterText(c.message, 80)) << c.search;
    EXPECT_NE(watch->pausedAttr.back() & 0x80, 0) << c.search;
    EXPECT_EQ(con->ErrorBeeps(), 1) << c.search;
    EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis") << c.search;
    EXPECT_EQ(Row(2).substr(0, 9), "GEN 1:23 ") << c.search;
    EXPECT_EQ(Row(25).find("Find"), std::string::npos) << c.search;
    EXPECT_EQ(DocPath, "kjv\\GEN.txt") << c.search;
    EXPECT_FALSE(Has(std::string(kResultsFile))) << c.search;
  }
}

TEST_F(FindResultsTest, APlaceThatIsNoBookIsSearchedAsWordsAndSaidSo) {
  Put("kjv/ACT.txt", DosLines({"\x1f"
                               "ACT 18:23 And after he had spent some time there, he "
                               "departed, and went over all the country of Galatia and Phrygia "
                               "in order, strengthening all the disciples."}));
  RunToPrompt("Fcountry in galatia<Enter>");
  EXPECT_EQ(Row(2), "    [Sorvel Find: country in galatia -- 1 verse found]");
  EXPECT_EQ(Row(3), "    \"galatia\" is not a book: searched as words");
  EXPECT_EQ(Row(4), "    TOP OF FILE");
  EXPECT_EQ(Row(6).substr(0, 10), "ACT 18:23 ");
}

TEST_F(FindResultsTest, WhateverStandsUnderTheResultsNameOnTheDiskIsLeftAlone) {
  // A directory in the results' place, which no file could be written over.
  std::filesystem::create_directory(Path(std::string(kResultsFile)));
  RunToPrompt("Fwater<Enter>");
  EXPECT_EQ(con->ErrorBeeps(), 0);
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Find: water");
  EXPECT_TRUE(std::filesystem::is_directory(Path(std::string(kResultsFile))));
  EXPECT_FALSE(LastFoundRefs.empty());
}

TEST_F(FindResultsTest, TextsThatAskForNothingFindNothing) {
  RunToPrompt("F\"\"<Enter>");
  EXPECT_EQ(con->ErrorBeeps(), 1);
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
}

TEST_F(FindResultsTest, EscAndAnEmptyFieldLeaveThePageAsItWas) {
  struct Case {
    const char* keys;
    const char* top;  // the start of row 2
  };
  // Down moves the page by a line, which no page start records: the page must come
  // back where it stood, not where the last page key left it.
  const Case cases[] = {{"<PgDn>Fwater<Esc>", "GEN 1:23 "},
                        {"<PgDn>F<Enter>", "GEN 1:23 "},
                        {"<PgDn><Down>Fwater<Esc>", "GEN 1:24 "}};
  for (const auto& [keys, top] : cases) {
    Fresh();
    RunToPrompt(keys);
    EXPECT_EQ(Row(2).substr(0, 9), top) << keys;
    EXPECT_EQ(con->ErrorBeeps(), 0) << keys;
    EXPECT_FALSE(Has(std::string(kResultsFile))) << keys;
    EXPECT_EQ(LastSearch, "") << keys;
  }
}

TEST_F(FindResultsTest, TheResultsExportLikeAnyDocument) {
  RunToPrompt("Fsamaria<Enter>Wfound.txt<Enter>");
  EXPECT_EQ(Get("FOUND.TXT"),
            DosLines({"    [Sorvel Find: samaria -- 1 verse found]", "    TOP OF FILE", "\xFF",
                      "JOH 4:9 Then saith the woman of Samaria unto him,", "\xFF",
                      "    END OF FILE", "    [Sorvel Find: samaria -- 1 verse found]"}));
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Find: samaria");
}

TEST_F(FindResultsTest, TheResultsAreNotReopenedAtTheNextStart) {
  // Read Exodus, search, leave: the configuration names Exodus, which the next start
  // opens.
  EXPECT_EQ(Run("<Esc><Down><Enter>Fwater<Enter><Alt-X>"), 0);
  EXPECT_NE(Get("sorvel.cfg").find("Last_File_Read = KJV 2\r\n"), std::string::npos);
  // Nor are they left behind in the data directory.
  EXPECT_FALSE(Has(std::string(kResultsFile)));
  ResetGlobals();
  RunToPrompt("");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Exodus");
}

TEST_F(FindResultsTest, TheLineRecordedIsTheOneReadBeforeTheSearch) {
  // Genesis from its 23rd line, then two searches, the second over the first's results:
  // the exit records line 23 of Genesis, which the next start opens.
  EXPECT_EQ(Run("<PgDn>Fwater<Enter><PgDn>Fsamaria<Enter><Alt-X>"), 0);
  const std::string config = Get("sorvel.cfg");
  EXPECT_NE(config.find("Last_File_Read = KJV 1\r\n"), std::string::npos) << config;
  EXPECT_NE(config.find("Last_Line_Read = 23\r\n"), std::string::npos) << config;
  ResetGlobals();
  RunToPrompt("");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  EXPECT_EQ(Row(2).substr(0, 9), "GEN 1:23 ");
}

TEST_F(FindResultsTest, GOpensTheVerseOfTheTopRowInItsBook) {
  // The results open on their heading: the go-to offers the first verse below it.
  RunToPrompt("F\"living water\"<Enter>G");
  EXPECT_NE(Row(25).find("John 4:10"), std::string::npos) << Row(25);
  Fresh();
  RunToPrompt("F\"living water\"<Enter>G<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 John");
  EXPECT_EQ(Row(2).substr(0, 9), "JOH 4:10 ");
  EXPECT_EQ(CurrentBook, 43);
  // Scrolled down to the second verse found (below the heading, TOP OF FILE, the
  // separator and GEN 3:1), G goes there.
  Fresh();
  RunToPrompt("Ftext in gen 3<Enter><Down><Down><Down><Down>G<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  EXPECT_EQ(Row(2).substr(0, 8), "GEN 3:2 ");
}

// Results written to the disk by an earlier version: never read, and gone at the start.
TEST_F(FindResultsTest, ALeftoverResultsFileIsNeverReadAndGoesAtTheStart) {
  Put(std::string(kResultsFile),
      DosLines({"     [Sorvel Find: old -- 1 verse found]", "\x1fJUNK 1:1 left over"}));
  RunToPrompt("");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  EXPECT_FALSE(Has(std::string(kResultsFile)));
  Put(std::string(kResultsFile),
      DosLines({"     [Sorvel Find: old -- 1 verse found]", "\x1fJUNK 1:1 left over"}));
  ResetGlobals();
  RunToPrompt("Fsamaria<Enter>");
  EXPECT_EQ(Row(3), "    TOP OF FILE");
  EXPECT_EQ(Row(5), "JOH 4:9 Then saith the woman of Samaria unto him,");
}

TEST_F(FindResultsTest, EscFromTheResultsGoesToTheBookPickerAndABookLoads) {
  // No book is current while the results are read, so the book chosen loads even when
  // it is the one read before the search.
  RunToPrompt("Fwater<Enter><Esc><Home><Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  EXPECT_EQ(CurrentBook, 1);
  // Esc in the book picker comes back to the results.
  Fresh();
  RunToPrompt("Fwater<Enter><Esc><Esc>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Find: water");
}

// The last search kept as a study guide.
TEST_F(FindResultsTest, FInTheGuideMenuAddsTheLastSearchAsAGuide) {
  RunToPrompt("F\"living water\"<Enter>S");
  EXPECT_EQ(Row(17), CenterText("F=Keep the last search as a guide", 80));
  Fresh();
  RunToPrompt("F\"living water\"<Enter>SF");
  // The add dialogue, with the kept search's file in its field.
  EXPECT_EQ(TrimRight(Row(18).substr(19)), "Load from : ~found~.sgf");
  Fresh();
  RunToPrompt("F\"living water\"<Enter>SF<Enter>");
  EXPECT_EQ(GuideCount, 1);
  EXPECT_EQ(GuideTable[1], "\"living water\"");
  EXPECT_EQ(CurrentGuide, 1);
  EXPECT_EQ(Get("1.sgl"), DosLines({"JOH 4:10", "JOH 7:38"}));
  EXPECT_FALSE(Has(std::string(kKeptSearchFile)));
  EXPECT_EQ(LoadFromName, "");  // the A dialogue's own name is not touched
  // Opened like any guide: compiled from the book files.
  Fresh();
  RunToPrompt("F\"living water\"<Enter>SF<Enter><Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 \"living water\"");
  EXPECT_EQ(Row(5), "JOH 4:10 Jesus answered and said unto her, If thou knewest the gift of");
  EXPECT_EQ(Row(9), "JOH 7:38 He that believeth on me, as the scripture hath said, out of");
}

TEST_F(FindResultsTest, FollowingVersesAreKeptAsOneRange) {
  RunToPrompt("Ftext in gen 1:29-2:2<Enter>SF<Enter>");
  EXPECT_EQ(Get("1.sgl"), DosLines({"GEN 1:29-31", "GEN 2:1-2"}));
  EXPECT_EQ(GuideTable[1], "text in gen 1:29-2:2");
}

// A title line that begins with ";" is a comment of the guide file, and " ;" starts a
// trailing one: the title keeps the search's words all the same, a blank before a ";"
// being the code page's other blank (255).
TEST_F(FindResultsTest, AKeptSearchKeepsItsWordsAsItsTitle) {
  struct Case {
    const char* search;
    const char* title;
  };
  const Case cases[] = {{"samaria", "samaria"},
                        {";samaria", "Find:\xFF;samaria"},
                        {"samaria ;woman ;", "samaria\xFF;woman\xFF;"}};
  for (const Case& c : cases) {
    Fresh();
    RunToPrompt(std::string("F") + c.search + "<Enter>SF<Enter>");
    EXPECT_EQ(GuideCount, 1) << c.search;
    EXPECT_EQ(GuideTable[1], c.title) << c.search;
    EXPECT_EQ(Get("sorvel.sgl"), DosLines({c.title})) << c.search;
    EXPECT_EQ(Get("1.sgl"), DosLines({"JOH 4:9"})) << c.search;
  }
}

// The kept search's guide file is held in memory while the add dialogue runs: keeping
// a search takes no file operation of its own (so no write of it can fail), and nothing
// of it stands on the disk meanwhile.
TEST_F(FindResultsTest, AKeptSearchTakesNoFileOperationAndLeavesNothingOnTheDisk) {
  auto operations = [this](const char* keys) {
    Fresh();
    InjectFileFault(0, 0);
    RunToPrompt(keys);
    return FileOperations();
  };
  const int before = operations("Fwater<Enter>S");
  const int after = operations("Fwater<Enter>SF");
  ASSERT_EQ(TrimRight(Row(18).substr(19)), "Load from : ~found~.sgf");
  EXPECT_EQ(after, before);
  EXPECT_FALSE(Has(std::string(kKeptSearchFile)));
}

TEST_F(FindResultsTest, EscInTheAddDialogueKeepsNothing) {
  RunToPrompt("Fwater<Enter>SF<Esc>");
  EXPECT_EQ(GuideCount, 0);
  EXPECT_FALSE(Has("1.sgl"));
  EXPECT_FALSE(Has(std::string(kKeptSearchFile)));
}

TEST_F(FindResultsTest, WithoutASearchThatFoundVersesFInTheMenuIsRefused) {
  for (const std::string keys : {"S", "Fzebra<Enter>S"}) {
    Fresh();
    RunToPrompt(keys);
    EXPECT_EQ(Row(17), "") << keys;
    const int beeps = con->ErrorBeeps();
    Fresh();
    RunToPrompt(keys + "F");
    EXPECT_EQ(con->ErrorBeeps(), beeps + 1) << keys;
    EXPECT_EQ(Row(18), "") << keys;
    EXPECT_FALSE(Has(std::string(kKeptSearchFile))) << keys;
  }
}

// A search holds no more than a document may: a book whose every verse answers, so
// that the book and the verses kept of it would pass the bound, ends the run as a
// document too large for memory does, with error 203.
TEST_F(FindResultsTest, ASearchThatWouldHoldMoreThanADocumentMayEndsWithError203) {
  std::string book;
  const std::string words = " water " + std::string(240, 'w') + "\r\n " + std::string(250, 'w');
  for (int c = 1; c <= 70; ++c)
    for (int v = 1; v <= 1000; ++v)
      book += "\x1fJOH " + std::to_string(c) + ":" + std::to_string(v) + words + "\r\n";
  ASSERT_GT(book.size(), size_t{34} << 20);
  Put("kjv/JOH.txt", book);
  EXPECT_EQ(Run("Fwater<Enter>"), 203);
  bool told = false;
  for (int row = 1; row <= 25; ++row) told = told || Row(row) == "Runtime error 203";
  EXPECT_TRUE(told);
}

}  // namespace
