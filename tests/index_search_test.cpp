// Tests of the index search: the entry parser as a table, and the search's outcomes on
// the fixture's small Bible (GEN 3 chapters, EXO 2, REV 1) and index blocks.
#include "navigation/index_search.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "navigation/book_picker.h"
#include "navigation/term_picker.h"
#include "reader/document.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

struct EntryCase {
  const char* line;
  int book;
  const char* verseRef;
};

class IndexEntryParse : public ::testing::TestWithParam<EntryCase> {};

TEST_P(IndexEntryParse, SplitsBookAndVerseReference) {
  const EntryCase& c = GetParam();
  const IndexEntry entry = ParseIndexEntry(c.line);
  EXPECT_EQ(entry.book, c.book) << '"' << c.line << '"';
  EXPECT_EQ(entry.verseRef, c.verseRef) << '"' << c.line << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Entries, IndexEntryParse,
    ::testing::Values(
        EntryCase{"43: 3: 16", 43, "3:16"},
        // Exactly one character goes after each colon, whatever it is.
        EntryCase{"43:3:16", 43, ":6"}, EntryCase{"43:x3:y16", 43, "3:16"},
        EntryCase{"1:1:3", 1, ":"},
        // Further leading blanks and trailing blanks of the verse part change nothing.
        EntryCase{"43:   3:    16   ", 43, "3:16"}, EntryCase{"   43: 3: 16", 43, "3:16"},
        // Blanks before a colon stay in the book or chapter part.
        EntryCase{"43 : 3: 16", 0, "3:16"}, EntryCase{"43: 3 : 16", 43, "3 :16"},
        // Book parts that are not decimal integers count as 0.
        EntryCase{": 3: 16", 0, "3:16"}, EntryCase{"   : 3: 16", 0, "3:16"},
        EntryCase{"Gen: 1: 1", 0, "1:1"}, EntryCase{"$2B: 1: 1", 0, "1:1"},
        EntryCase{"4x3: 1: 1", 0, "1:1"}, EntryCase{"+7: 1: 1", 7, "1:1"},
        EntryCase{"-5: 1: 1", -5, "1:1"}, EntryCase{"70: 1: 1", 70, "1:1"},
        // Missing parts are empty.
        EntryCase{"43: 3", 43, "3:"}, EntryCase{"43:", 43, ":"}, EntryCase{"43", 43, ":"},
        EntryCase{"", 0, ":"}));

class IndexSearchTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    NormalColor = 11;
    LoadBookList();
    LoadIndexTerms();
    SelectedTerm = SavedTerm = 1;
  }

  // Loads book `book` and puts the page top on its line number `line` (1-based), as the
  // pager leaves it before the picker opens.
  void Read(int book, int line = 1) {
    CurrentBook = book;
    if (ListHead != nullptr) FreeDocument();
    LoadDocument();
    PageTop = Line(line);
    PageStart = PageTop;
  }

  static LineNode* Line(int n) {
    LineNode* node = ListHead;
    for (int i = 0; i < n; ++i) node = node->next;
    return node;
  }

  // Adds blocks of its own to the fixture's index and term list.
  void Index(const std::vector<std::string>& lines) { Put("sorvel.idx", DosLines(lines)); }

  void Search(const std::string& term, const std::string& keys = "") {
    IndexTermTable[1] = term;
    SelectedTerm = 1;
    con->Keys(keys);
    IndexSearch();
    EXPECT_EQ(con->KeysLeft(), 0u);
  }

  static std::string TopText() { return PageTop == nullptr ? "(none)" : PageTop->text; }
};

TEST_F(IndexSearchTest, HitInTheCurrentBookMovesThePageThere) {
  Read(1);
  LineNode* const head = ListHead;
  Search("Alpha");
  EXPECT_EQ(TopText(), "GEN 1:3 Text of GEN 1:3.");
  EXPECT_EQ(PageStart, PageTop);
  EXPECT_EQ(CurrentBook, 1);
  EXPECT_EQ(ListHead, head) << "the book was not loaded again";
}

TEST_F(IndexSearchTest, EnterOnTheSameTermAgainStepsOnThroughTheBooks) {
  Read(1);
  // Only the listed verses: after GEN 1:3 the entry does not stop at 1:30 or 1:31.
  const std::vector<std::string> stops = {"GEN 1:3 Text of GEN 1:3.", "GEN 2:5 Text of GEN 2:5.",
                                          "EXO 2:10 Text of EXO 2:10."};
  for (const std::string& stop : stops) {
    Search("Alpha");
    EXPECT_EQ(TopText(), stop);
  }
  EXPECT_EQ(CurrentBook, 2);
  EXPECT_EQ(DocTitle, "Exodus");
  // Past the last entry nothing moves and there is no wrap-around.
  LineNode* const head = ListHead;
  Search("Alpha");
  EXPECT_EQ(TopText(), "EXO 2:10 Text of EXO 2:10.");
  EXPECT_EQ(ListHead, head);
  EXPECT_EQ(CurrentBook, 2);
}

// A hit is a whole reference: the character after it is not a digit. In the current book
// (a blank in front) and in a newly loaded one (no blank needed) alike.
struct WholeReferenceCase {
  const char* entry;
  int readBook;
  const char* top;
};

class IndexSearchWholeReference : public IndexSearchTest,
                                  public ::testing::WithParamInterface<WholeReferenceCase> {};

TEST_P(IndexSearchWholeReference, LandsOnlyOnTheVerseTheEntryNames) {
  const WholeReferenceCase& c = GetParam();
  Put("kjv/EXO.txt", DosLines({"\x1f"
                               "EXO 1:1 In the beginning.",
                               "\x1f"
                               "EXO 19:20 And the LORD came down; see 19:23.",
                               "\x1f"
                               "EXO 19:21 compare 19:2, and 9:2.",
                               "\x1f"
                               "EXO 19:2 For they were departed.",
                               "\x1f"
                               "EXO 19:3 end 19:25"}));
  Index({"index=Sigma", c.entry, ""});
  Read(c.readBook);
  Search("Sigma");
  EXPECT_EQ(TopText(), c.top) << c.entry << " read from book " << c.readBook;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndexSearchWholeReference,
    ::testing::Values(
        // Same book: 19:2 is not the start of 19:20, but stands whole in 19:21's text.
        WholeReferenceCase{"2: 19: 2", 2, "EXO 19:21 compare 19:2, and 9:2."},
        WholeReferenceCase{"2: 19: 25", 2, "EXO 19:3 end 19:25"},
        WholeReferenceCase{"2: 19: 2", 1, "EXO 19:21 compare 19:2, and 9:2."},
        // Loaded book, no blank needed: "9:2" inside 19:20 and 19:21 is refused, since a
        // digit follows there, until "19:2," whose text ends at the comma.
        WholeReferenceCase{"2: 9: 2", 1, "EXO 19:21 compare 19:2, and 9:2."},
        WholeReferenceCase{"2: 1: 1", 1, "EXO 1:1 In the beginning."},
        // Texts that are not plain chapter:verse numbers follow the same rule.
        WholeReferenceCase{"2: 19: 2,", 2, "EXO 19:21 compare 19:2, and 9:2."},
        WholeReferenceCase{"2: 19:", 2, "EXO 1:1 In the beginning."},
        WholeReferenceCase{"2: 19: 2, and", 2, "EXO 19:21 compare 19:2, and 9:2."},
        // Nothing whole for 19:4 anywhere: the loaded book's first line.
        WholeReferenceCase{"2: 19: 4", 1, "EXO 1:1 In the beginning."}));

TEST_F(IndexSearchTest, AMillionEntryBlockReadsEachLineOnlyAFewTimes) {
  // A long book (15,000 verse lines) and a block of a million same-book entries that all
  // miss except the last. Looking each entry up in the rest of the document would read
  // it 15 billion times; the search may read each line once for the plain chapter:verse
  // entries and once per length of the others (every thousandth, of lengths 8 and 9).
  Put("kjv/GEN.txt", BookFile("GEN", std::vector<int>(150, 100)));
  std::string block = "index=Omega\r\n";
  for (int i = 0; i < 1000000; ++i) {
    const int chapter = 151 + i % 900;  // past the book's last chapter
    block += "1: " + std::to_string(chapter) + ": " + std::to_string(i % 1000) +
             (i % 1000 == 999 ? "a" : "") + "\r\n";
  }
  block += "1: 150: 100\r\n\r\n";
  Put("sorvel.idx", block);
  Read(1);
  Search("Omega");
  EXPECT_EQ(TopText(), "GEN 150:100 Text of GEN 150:100.");
  const long long lines = 150 * 100;
  EXPECT_LE(LinesExaminedByIndexSearch(), 6 * lines);
  EXPECT_GE(LinesExaminedByIndexSearch(), lines) << "the lines were really looked at";
}

// The first line after `after` holding a blank and then `ref` as a whole reference,
// found the plain way: every line, every place.
const LineNode* FirstWholeReference(const LineNode* after, const std::string& ref) {
  const std::string wanted = " " + ref;
  for (const LineNode* node = after->next; node != nullptr; node = node->next) {
    for (size_t at = node->text.find(wanted); at != std::string::npos;
         at = node->text.find(wanted, at + 1)) {
      const size_t end = at + wanted.size();
      if (end >= node->text.size() || !std::isdigit(static_cast<unsigned char>(node->text[end])))
        return node;
    }
  }
  return nullptr;
}

TEST_F(IndexSearchTest, BlocksLandWhereAPlainScanOfEachEntryLands) {
  // Seeded random books of reference-like words and blocks of entries (plain numbers,
  // leading zeros, texts that are not numbers), against the plain scan entry by entry.
  std::mt19937 random(20261220);
  const std::vector<std::string> words = {"GEN", "1:2",  "01:2", "1:20", "12:3", "2:1", "3:",
                                          ":5",  "1:2a", "x",    "9:2,", "19:2", "2",   "a:b"};
  const std::vector<std::string> parts = {"1", "2", "01", "12", "19", "20", "3", "", "2a", "x"};
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> book;
    const int lines = 30 + round % 20;
    for (int i = 0; i < lines; ++i) {
      std::string line = "\x1fGEN";
      for (int w = std::uniform_int_distribution<int>(1, 6)(random); w > 0; --w)
        line += (random() % 4 == 0 ? "  " : " ") + pick(words);
      book.push_back(line);
    }
    Put("kjv/GEN.txt", DosLines(book));
    std::vector<std::string> block = {"index=Random"};
    const int entries = 1 + round % 8;
    for (int e = 0; e < entries; ++e) block.push_back("1: " + pick(parts) + ": " + pick(parts));
    block.push_back("");
    Index(block);
    Read(1, 1 + round % 5);
    const LineNode* expected = PageTop;
    for (size_t e = 1; e + 1 < block.size(); ++e) {
      if (const LineNode* hit = FirstWholeReference(PageTop, ParseIndexEntry(block[e]).verseRef)) {
        expected = hit;
        break;
      }
    }
    Search("Random");
    ASSERT_EQ(PageTop, expected) << "round " << round << ": " << TopText();
  }
}

TEST_F(IndexSearchTest, TheVerseOnThePageTopItselfIsNotFound) {
  Read(1, 36);  // GEN 2:5 on top
  ASSERT_EQ(TopText(), "GEN 2:5 Text of GEN 2:5.");
  Search("Alpha");
  EXPECT_EQ(TopText(), "EXO 2:10 Text of EXO 2:10.");
}

TEST_F(IndexSearchTest, HitAfterLoadingALaterBook) {
  Read(1);
  Search("Beta");
  EXPECT_EQ(CurrentBook, 2);
  EXPECT_EQ(DocTitle, "Exodus");
  EXPECT_EQ(LastFileRead, "KJV 2");
  EXPECT_EQ(TopText(), "EXO 1:7 Text of EXO 1:7.");
  EXPECT_EQ(PageStart, PageTop);
  EXPECT_EQ(PageTop->prev->prev->prev->prev->prev->prev->prev, ListHead);
}

TEST_F(IndexSearchTest, ReadingALaterBookPassesEveryEntryOver) {
  Read(66, 4);
  LineNode* const top = PageTop;
  LineNode* const head = ListHead;
  Search("Alpha");
  EXPECT_EQ(CurrentBook, 66);
  EXPECT_EQ(ListHead, head);
  EXPECT_EQ(PageTop, top);
  EXPECT_EQ(PageStart, top);
}

TEST_F(IndexSearchTest, NoHeaderLeavesEverythingAndShowsTheSearchBox) {
  Read(1, 5);
  LineNode* const top = PageTop;
  LineNode* const head = ListHead;
  Search("Gamma");
  EXPECT_EQ(PageTop, top);
  EXPECT_EQ(PageStart, top);
  EXPECT_EQ(ListHead, head);
  EXPECT_EQ(CurrentBook, 1);
  EXPECT_EQ(Row(11), std::string(27, ' ') + "\xda" + std::string(17, '\xc4') + "\xbf");
  // "Closing index file..." follows "Searching Index" across the box's right edge.
  EXPECT_EQ(Row(12), std::string(27, ' ') + "\xb3 Searching IndexClosing index file...");
  EXPECT_EQ(Row(13), std::string(27, ' ') + "\xc0" + std::string(17, '\xc4') + "\xd9");
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 13);
}

TEST_F(IndexSearchTest, HeaderWithoutAHitLeavesEverything) {
  Index({"index=Delta", "1: 9: 9", "1: 1: 40", ""});
  Read(1, 2);
  LineNode* const top = PageTop;
  LineNode* const head = ListHead;
  Search("Delta");
  EXPECT_EQ(PageTop, top);
  EXPECT_EQ(PageStart, top);
  EXPECT_EQ(ListHead, head);
  EXPECT_EQ(CurrentBook, 1);
}

TEST_F(IndexSearchTest, BookLoadedWithoutAHitShowsItsFirstLine) {
  Index({"index=Eta", "2: 9: 9", "66: 9: 9", ""});
  Read(1, 10);
  Search("Eta");
  EXPECT_EQ(CurrentBook, 66) << "the last book loaded";
  EXPECT_EQ(DocTitle, "Revelation");
  ASSERT_NE(ListHead, nullptr);
  EXPECT_EQ(PageTop, ListHead->next);
  EXPECT_EQ(PageStart, ListHead->next);
  EXPECT_EQ(TopText(), "REV 1:1 Text of REV 1:1.");
}

TEST_F(IndexSearchTest, SameBookEntryAfterALoadIsLookedForFromTheFirstLine) {
  // After EXO is loaded for 9:9 (not there), the entry for EXO 1:1 must find the first
  // line; a search after the first line would stop at EXO 1:10 instead.
  Index({"index=Zeta", "2: 9: 9", "2: 1: 1", ""});
  Read(1, 30);
  Search("Zeta");
  EXPECT_EQ(CurrentBook, 2);
  EXPECT_EQ(TopText(), "EXO 1:1 Text of EXO 1:1.");
  EXPECT_EQ(PageTop, ListHead->next);
}

TEST_F(IndexSearchTest, LoadedBookIsSearchedWithoutALeadingBlank) {
  // In a newly loaded book the reference is found anywhere, even inside a longer one.
  Put("kjv/EXO.txt", DosLines({"\x1f"
                               "EXO 1:1 compare 12:5.",
                               "\x1f"
                               "EXO 2:5 Text.",
                               "\x1f"
                               "EXO 2:6 compare 2:5."}));
  Index({"index=Theta", "2: 2: 5", "", "index=Rho", "2: 2: 5", "2: 2: 5", ""});
  Read(1);
  Search("Theta");
  EXPECT_EQ(TopText(), "EXO 1:1 compare 12:5.");
  // In the current book a blank must come first.
  Read(2, 2);
  Search("Rho");
  EXPECT_EQ(TopText(), "EXO 2:6 compare 2:5.");
}

TEST_F(IndexSearchTest, WhileAGuideIsLoadedTheFirstRealBookIsLoaded) {
  GuideTable[3] = "My guide";
  Put("3.csg", DosLines({" Heading", " GEN 1:2 Text of GEN 1:2.", " END"}));
  PendingGuide = "3";
  LoadDocument();
  CurrentBook = 0;
  PageTop = PageStart = ListHead->next;
  Search("Alpha");
  EXPECT_EQ(CurrentBook, 1);
  EXPECT_EQ(DocTitle, "Genesis");
  EXPECT_EQ(TopText(), "GEN 1:3 Text of GEN 1:3.");
}

TEST_F(IndexSearchTest, BookZeroEntriesAreLookedForInALoadedGuide) {
  Index({"index=Iota", "x: 1: 2", "", "index=Kappa", "x: 1: 2", "3: 1: 1", ""});
  GuideTable[3] = "My guide";
  Put("3.csg", DosLines({" Heading", " GEN 1:2 Text of GEN 1:2.", " END"}));
  PendingGuide = "3";
  LoadDocument();
  LineNode* const head = ListHead;
  CurrentBook = 0;
  PageTop = PageStart = ListHead->next;
  Search("Iota");
  EXPECT_EQ(TopText(), "GEN 1:2 Text of GEN 1:2.");
  EXPECT_EQ(ListHead, head);
  EXPECT_EQ(CurrentBook, 0);

  // While a book is loaded the same entry is passed over (in GEN it would find 1:2).
  Read(1);
  Search("Kappa", "<Enter>");  // book 3 has no file: the loader's error path
  EXPECT_EQ(CurrentBook, 3);
  EXPECT_EQ(TopText(), "Users guide line 1");
}

TEST_F(IndexSearchTest, BookNumberPastTheTableTakesTheUsersGuidePath) {
  Index({"index=Lambda", "70: 1: 1", ""});
  Read(1);
  Search("Lambda", "<Enter>");
  EXPECT_EQ(CurrentBook, 70);
  EXPECT_EQ(DocTitle, "SORVEL USERS GUIDE (SORVEL.DOC)");
  EXPECT_EQ(DocPath, "sorvel.doc");
  ASSERT_NE(ListHead, nullptr);
  EXPECT_EQ(PageTop, ListHead->next);
  EXPECT_EQ(PageStart, ListHead->next);
  EXPECT_EQ(TopText(), "Users guide line 1");
}

TEST_F(IndexSearchTest, BookWithoutAFileTakesTheUsersGuidePathAndGoesOnInIt) {
  // Book 3 has a code but no file; its next entry is then looked for in the users'
  // guide, the document now loaded, from its first line.
  Put("sorvel.doc", DosLines({" See 1:1 first", " Guide line two", " See 1:1 again"}));
  Index({"index=Mu", "3: 9: 9", "3: 1: 1", ""});
  Read(1);
  Search("Mu", "<Enter>");
  EXPECT_EQ(CurrentBook, 3);
  EXPECT_EQ(DocTitle, "SORVEL USERS GUIDE (SORVEL.DOC)");
  EXPECT_EQ(TopText(), "See 1:1 first");
  EXPECT_EQ(PageTop, ListHead->next);
}

TEST_F(IndexSearchTest, TermIsLookedUpWithoutItsTrailingBlanks) {
  Read(1);
  Search("Beta     ");
  EXPECT_EQ(TopText(), "EXO 1:7 Text of EXO 1:7.");
}

TEST_F(IndexSearchTest, HeaderMatchIsAPrefixMatchAndCaseSensitive) {
  Read(1);
  Search("Alp");
  EXPECT_EQ(TopText(), "GEN 1:3 Text of GEN 1:3.") << "the first header that begins with the key";
  Read(1);
  Search("beta");
  EXPECT_EQ(TopText(), "GEN 1:1 Text of GEN 1:1.") << "no header: nothing moves";
  Read(1);
  Search("   ");
  EXPECT_EQ(TopText(), "GEN 1:3 Text of GEN 1:3.") << "\"index=\" alone: the first block";
}

TEST_F(IndexSearchTest, ABlankLineEndsTheBlockAndOtherLinesArePassedOver) {
  Index({"a note", "index=Nu", "   ", "1: 1: 5", "", "index=Xi", "1: 1: 6", "stray text", "",
         "index=Nu", "1: 1: 7", ""});
  Read(1);
  Search("Nu");
  EXPECT_EQ(TopText(), "GEN 1:1 Text of GEN 1:1.") << "only the first Nu block counts";
  Search("Xi");
  EXPECT_EQ(TopText(), "GEN 1:6 Text of GEN 1:6.");
}

TEST_F(IndexSearchTest, EntryWithoutBlanksAfterTheColonsFindsNothing) {
  Index({"index=Omicron", "1:1:3", ""});
  Read(1);
  Search("Omicron");
  EXPECT_EQ(TopText(), "GEN 1:1 Text of GEN 1:1.");
}

TEST_F(IndexSearchTest, PageTopOnTheLastLineHasNothingToSearch) {
  Index({"index=Pi", "1: 3: 24", ""});
  Read(1);
  PageTop = PageStart = LastNode;
  Search("Pi");
  EXPECT_EQ(PageTop, LastNode);
  Read(1, 79);
  Search("Pi");
  EXPECT_EQ(PageTop, LastNode);
  EXPECT_EQ(TopText(), "GEN 3:24 Text of GEN 3:24.");
}

TEST_F(IndexSearchTest, ThroughThePickerEnterSearchesAndEscKeepsThePage) {
  Read(1, 2);
  LineNode* const top = PageTop;
  TermCount = 3;
  IndexTermTable[1] = "Alpha";
  IndexTermTable[2] = "Beta";
  con->Keys("<Down><Esc>");
  IndexTermPicker();
  EXPECT_EQ(PageStart, top);
  EXPECT_EQ(SelectedTerm, 1);
  con->Keys("<Down><Enter>");
  IndexTermPicker();
  EXPECT_EQ(SavedTerm, 2);
  EXPECT_EQ(CurrentBook, 2);
  EXPECT_EQ(PageStart->text, "EXO 1:7 Text of EXO 1:7.");
}

TEST_F(IndexSearchTest, MissingIndexIsAnIoErrorStop) {
  Read(1);
  Remove("sorvel.idx");
  try {
    Search("Alpha");
    ADD_FAILURE() << "a missing index was read";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 2);
  }
}

}  // namespace
