// G in the pager, in whole runs: the default offered, a jump within the book and to
// another book, from a compiled guide, to the last verse of the Bible, and the answers
// that bring the old page back (a reference that names nothing, Esc, an empty answer).
#include "reader/goto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/headless.h"
#include "guide_fixture.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

// The whole of row 25 as the pager shows it; a test that finds it there again after G knows that
// the prompt has gone.
const std::string kBottomBar =
    " \x18\x19 PgUp/Down, Home/End, Esc=Books, I=Index, S=Study, W=Write, Alt-X Exit";

// Screen text of one verse, so Verse("GEN 2:5") is "GEN 2:5 Text of GEN 2:5."; the guide tests
// also build their compiled lines from it.
std::string Verse(const std::string& ref) {
  return ref + " Text of " + ref + ".";
}

// Keeps the bottom row as it stood at every pause, so that a message shown only for a
// moment can be read back.
class PauseWatchingConsole : public HeadlessConsole {
 public:
  // Filled in step with attrsAtPause: the same index in both is the same pause.
  std::vector<std::string> rowsAtPause;
  // One sample stands for the row, taken at column 40, so a message has to cover the middle of the
  // row to be judged by it.
  std::vector<uint8_t> attrsAtPause;
  void Pause(std::chrono::milliseconds ms) override {
    rowsAtPause.push_back(Row(25));
    attrsAtPause.push_back(AttrAt(40, 25));
    HeadlessConsole::Pause(ms);
  }
};

// Puts the watching console in place of the one the base fixture set up, so that runs in these
// tests record their pauses.
class GoToTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    auto watching = std::make_unique<PauseWatchingConsole>();
    // Taken before the move, which leaves `watching` empty. `con` owns the console, so this
    // pointer is good only while `con` holds that same object.
    watcher = watching.get();
    con = std::move(watching);
    UseBackend(con.get());
  }

  // The page shows these verses from row 2 on, one line each.
  void ExpectTopRows(const std::vector<std::string>& refs) {
    // Row 1 is the title, so refs[0] is compared with row 2, refs[1] with row 3 and so on; rows
    // below the list are not looked at.
    for (size_t i = 0; i < refs.size(); ++i)
      EXPECT_EQ(Row(static_cast<int>(i) + 2), Verse(refs[i])) << "row " << i + 2;
  }

  // True when "*** NO SUCH REFERENCE ***" blinked on row 25 at some pause.
  bool Refused() const {
    // Text and attribute must match at the same pause. 0x80 is the blink bit of a text attribute,
    // so the message in steady colours does not count.
    for (size_t i = 0; i < watcher->rowsAtPause.size(); ++i)
      if (watcher->rowsAtPause[i].find("*** NO SUCH REFERENCE ***") != std::string::npos &&
          (watcher->attrsAtPause[i] & 0x80) != 0)
        return true;
    return false;
  }

  PauseWatchingConsole* watcher = nullptr;
};

TEST_F(GoToTest, AsksOnTheBottomRowOfferingTheTopRowsVerse) {
  // A page is the 23 rows from 2 to 24, and PgDn keeps one line of overlap: after GEN 1:1 to 1:23
  // the new top row is GEN 1:23.
  RunToPrompt("<PgDn>g");
  EXPECT_EQ(Row(25),
            " Go to reference: Genesis 1:23" + std::string(20, ' ') + "Enter=Go, Esc=Back");
  EXPECT_EQ(CursorRow(), 25);
  // The prompt with its blanks fills columns 1 to 18, so the field begins at 19; "Genesis 1:23" is
  // 12 characters long, which puts the cursor at 31.
  EXPECT_EQ(CursorColumn(), 19 + 12) << "the cursor stands after the default";
  EXPECT_EQ(Attr(1, 25), 0x30) << "the prompt in the bar's colours";
  EXPECT_EQ(Attr(19, 25), 0x0B) << "the field in the normal colours";
  ExpectTopRows({"GEN 1:23", "GEN 1:24"});
}

TEST_F(GoToTest, TheDefaultIsTheVerseTheTopRowContinues) {
  // Verses 1:1 and 1:2 get a second line here, so three Downs pass 1:1, its continuation and 1:2,
  // and leave the continuation of 1:2 on top.
  Put("kjv/GEN.txt", BookFile("GEN", {31, 25, 24}, {"1:1", "1:2"}));
  RunToPrompt("<Down><Down><Down>G");
  EXPECT_EQ(Row(2), "continued text of GEN 1:2");
  // The blank after 1:2 matters: without it, 1:20 to 1:29 would match too.
  EXPECT_NE(Row(25).find("Go to reference: Genesis 1:2 "), std::string::npos) << Row(25);
}

// `typed` is what follows G, `title` the full book name expected in row 1 and in DocTitle, and
// `book` the number expected in CurrentBook and LastFileRead.
struct JumpCase {
  const char* what;
  const char* typed;
  const char* title;
  const char* topVerse;
  int book;
};

class GoToJumps : public GoToTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(GoToJumps, PutTheVersesFirstLineOnTheTopRow) {
  const JumpCase& c = GetParam();
  // The field already holds the default when `typed` arrives, so these cases also need the first
  // typed key to replace it rather than add to it.
  RunToPrompt(std::string("G") + c.typed + "<Enter>");
  EXPECT_EQ(Row(1), std::string(" Sorvel \x03 KJV \x03 ") + c.title) << c.what;
  EXPECT_EQ(Row(2), Verse(c.topVerse)) << c.what;
  EXPECT_EQ(Row(25), kBottomBar) << c.what;
  EXPECT_EQ(CurrentBook, c.book) << c.what;
  EXPECT_EQ(LastFileRead, "KJV " + std::to_string(c.book)) << c.what;
  EXPECT_EQ(DocTitle, c.title) << c.what;
  EXPECT_EQ(con->ErrorBeeps(), 0) << c.what;
  // An ASSERT, because the next line reads through the pointer. That line checks the document's
  // own top line, not just what was painted.
  ASSERT_NE(PageTop, nullptr);
  EXPECT_EQ(PageTop->text, Verse(c.topVerse)) << c.what;
}

// In a list the first verse typed counts, not the lowest: "exo 2:10, 12; 1:3" goes to 2:10
// although 1:3 stands earlier in the book.
INSTANTIATE_TEST_SUITE_P(
    Table, GoToJumps,
    ::testing::Values(
        JumpCase{"within the book", "gen 2:5", "Genesis", "GEN 2:5", 1},
        JumpCase{"no blank, any case", "GEN3:24", "Genesis", "GEN 3:24", 1},
        JumpCase{"a chapter is its verse 1", "Genesis 3", "Genesis", "GEN 3:1", 1},
        JumpCase{"to another book", "Exodus 2:10", "Exodus", "EXO 2:10", 2},
        JumpCase{"a book alone is its first line", "ex", "Exodus", "EXO 1:1", 2},
        JumpCase{"a range goes to its first verse", "rev 1:4-8", "Revelation", "REV 1:4", 66},
        JumpCase{"a list goes to its first verse", "exo 2:10, 12; 1:3", "Exodus", "EXO 2:10", 2},
        JumpCase{"a range across chapters", "Gen 2:24-3:2", "Genesis", "GEN 2:24", 1},
        JumpCase{"a range across books", "Exo 2:3-Rev 1:1", "Exodus", "EXO 2:3", 2},
        JumpCase{"a range of books", "ex-rev", "Exodus", "EXO 1:1", 2},
        JumpCase{"an open end", "exo 2:20-", "Exodus", "EXO 2:20", 2},
        JumpCase{"to as the range mark", "gen 3:4 to 9", "Genesis", "GEN 3:4", 1}));

TEST_F(GoToTest, TheLastVerseOfTheBibleStandsAloneOnAShortPage) {
  RunToPrompt("Grevelation 1:30<Enter>");
  EXPECT_EQ(Row(2), Verse("REV 1:30"));
  for (int row = 3; row <= 24; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(PageBottom, LastNode);
  NextRun();
  // PgDn, Down and End each beep because the page already ends at the last line; Up moves, so the
  // count stays at three.
  RunToPrompt("Grevelation 1:30<Enter><PgDn><Down><End><Up>");
  EXPECT_EQ(con->ErrorBeeps(), 3) << "nothing lies further down";
  EXPECT_EQ(Row(2), Verse("REV 1:29")) << "Up brings the line before it";
}

// The real Genesis and Revelation of the built data directory.
TEST_F(GoToTest, TheRealLastVerseOfTheBible) {
  const std::filesystem::path data = std::filesystem::path(SORVEL_BUILD_DIR) / "data";
  ASSERT_TRUE(std::filesystem::exists(data / "kjv" / "REV.txt")) << "build the data directory";
  // Genesis is needed as well as Revelation, because the run opens in it before G is pressed.
  for (const char* name : {"sorvel.bkl", "kjv/GEN.txt", "kjv/REV.txt"}) {
    std::ifstream in(data / name, std::ios::binary);
    Put(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  RunToPrompt("Grev 22:21<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Revelation");
  // Ten characters take in the blank after the reference, so a longer verse number cannot pass.
  EXPECT_EQ(Row(2).substr(0, 10), "REV 22:21 ");
  EXPECT_EQ(Row(3), "") << "the last verse ends the book: a short page";
  EXPECT_EQ(PageBottom, LastNode);
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

// The guide's lines once loaded: 1 header, 2 TOP OF FILE, 3 and 4 separators, 5 the
// heading, 6 a separator, 7 EXO 1:7, 8 GEN 2:5, then GEN 1:1 to 1:20 (9 to 28); 29 a
// separator, 30 the second heading, 31 a separator, then EXO 2:1 to 2:25 (32 to 56).
class GoToFromGuide : public GoToTest {
 protected:
  void SetUp() override {
    GoToTest::SetUp();
    // The first character of each line is a mark or a blank that is not shown: five blanks before
    // [Heading] here become four on the screen.
    std::vector<std::string> body = {" \xFF", "     [Heading]", " \xFF", "\x1f" + Verse("EXO 1:7"),
                                     "\x1f" + Verse("GEN 2:5")};
    for (int v = 1; v <= 20; ++v) body.push_back("\x1f" + Verse("GEN 1:" + std::to_string(v)));
    body.insert(body.end(), {" \xFF", "     [Second]", " \xFF"});
    for (int v = 1; v <= 25; ++v) body.push_back("\x1f" + Verse("EXO 2:" + std::to_string(v)));
    PutGuides({{"Born again",
                {"[Heading]", "EXO 1:7", "GEN 2:5", "GEN 1:1-20", "[Second]", "EXO 2:1-25"}}});
    Put("1.csg", CompiledFile(1, "Born again", body));
    // CSG 1 makes the run open in the compiled guide 1.csg instead of a book.
    Put("sorvel.cfg", DosLines({"Last_File_Read = CSG 1", "Last_Study_Guide = 1"}));
  }
};

TEST_F(GoToFromGuide, OnAHeadingTheDefaultIsTheVerseBelowIt) {
  RunToPrompt("<Down><Down><Down><Down>G");
  EXPECT_EQ(Row(2), "    [Heading]");
  EXPECT_NE(Row(25).find("Go to reference: Exodus 1:7 "), std::string::npos) << Row(25);
}

// Below the first section, the verse offered is still the one below the heading, not
// the last verse of the section above it.
TEST_F(GoToFromGuide, OnTheSecondHeadingTheDefaultIsTheVerseBelowIt) {
  std::string downs;
  for (int i = 1; i < 30; ++i) downs += "<Down>";
  RunToPrompt(downs + "G");
  EXPECT_EQ(Row(2), "    [Second]");
  EXPECT_NE(Row(25).find("Go to reference: Exodus 2:1 "), std::string::npos) << Row(25);
}

TEST_F(GoToFromGuide, EscOnAHeadingKeepsTheGuide) {
  RunToPrompt("<Down><Down><Down><Down>G<Esc>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Born again");
  EXPECT_EQ(Row(2), "    [Heading]");
  EXPECT_EQ(Row(3), "\xFF");
  EXPECT_EQ(Row(4), Verse("EXO 1:7"));
  EXPECT_EQ(Row(25), kBottomBar);
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(GoToFromGuide, EnterOpensTheTopRowsVerseInItsBook) {
  RunToPrompt("<Down><Down><Down><Down><Down><Down><Down>G<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  // GEN 2:6 in the second row proves the book was opened: in the guide, GEN 2:5 is followed by GEN
  // 1:1.
  ExpectTopRows({"GEN 2:5", "GEN 2:6"});
  EXPECT_EQ(CurrentBook, 1);
  EXPECT_EQ(LastFileRead, "KJV 1");
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

// `typed` may hold keys as well as text: the two John cases carry an Enter of their own, so with
// the one the test adds they send two.
struct RefusalCase {
  const char* what;
  const char* typed;
};

class GoToRefusals : public GoToTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(GoToRefusals, BlinkBeepAndBringTheOldPageBack) {
  const RefusalCase& c = GetParam();
  // PgDn first, so that the old page is not the book's first; a refusal that merely reloaded
  // Genesis would show GEN 1:1 and fail.
  RunToPrompt(std::string("<PgDn>G") + c.typed + "<Enter>");
  EXPECT_TRUE(Refused()) << c.what;
  EXPECT_EQ(con->ErrorBeeps(), 1) << c.what;
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis") << c.what;
  ExpectTopRows({"GEN 1:23", "GEN 1:24", "GEN 1:25"});
  EXPECT_EQ(Row(25), kBottomBar) << c.what;
  EXPECT_EQ(CurrentBook, 1) << c.what;
  EXPECT_EQ(LastFileRead, "KJV 1") << c.what;
  EXPECT_EQ(DocTitle, "Genesis") << c.what;
  // The old document is whole again: End still reaches its last page.
  NextRun();
  RunToPrompt(std::string("<PgDn>G") + c.typed + "<Enter><End>");
  // End puts the last 23 lines on rows 2 to 24, here GEN 3:2 to 3:24.
  EXPECT_EQ(Row(2), Verse("GEN 3:2")) << c.what;
  EXPECT_EQ(Row(24), Verse("GEN 3:24")) << c.what;
}

// In "gen 4:1, 3:1" the second verse exists, and in "gen 3:2-1" both do; a missing first verse or
// a backward order is enough to refuse.
INSTANTIATE_TEST_SUITE_P(
    Table, GoToRefusals,
    ::testing::Values(RefusalCase{"not a reference", "xyzzy"},
                      RefusalCase{"a chapter the book lacks", "gen 4"},
                      RefusalCase{"a verse the book lacks", "gen 3:25"},
                      RefusalCase{"a verse another book lacks", "exo 1:23"},
                      RefusalCase{"a list whose first verse the book lacks", "gen 4:1, 3:1"},
                      RefusalCase{"a range that starts past the book", "gen 4:1-5:2"},
                      RefusalCase{"a range that runs backwards", "gen 3:2-1"},
                      RefusalCase{"a book without its file", "John 3:16<Enter>"},
                      // The users' guide that stands in for the
                      // missing book has a first line too.
                      RefusalCase{"a book alone without its file", "John<Enter>"}));

TEST_F(GoToTest, FromTheUsersGuideOfAFirstRunTheBookItStandsInForIsLoaded) {
  Remove("I_READ.DOC");
  RunToPrompt("<Enter>Ggen 2:5<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  ExpectTopRows({"GEN 2:5", "GEN 2:6"});
  // The title alone would not tell which file is loaded; the path shows that it is the book itself
  // and not the users' guide.
  EXPECT_EQ(DocPath, "kjv\\GEN.txt");
  EXPECT_FALSE(Refused());
}

TEST_F(GoToTest, EscOrAnEmptyAnswerBringsThePageBackAtOnce) {
  // Esc must win over a valid reference already typed, and a lone blank replaces the default and
  // counts as empty.
  for (const char* keys : {"<PgDn><Down>Gexo 2:1<Esc>", "<PgDn><Down>G <Enter>"}) {
    SCOPED_TRACE(keys);
    NextRun();
    // A new watcher for each round, so that pauses and beeps of the first cannot be counted in the
    // second.
    auto watching = std::make_unique<PauseWatchingConsole>();
    watcher = watching.get();
    con = std::move(watching);
    UseBackend(con.get());
    RunToPrompt(keys);
    ExpectTopRows({"GEN 1:24", "GEN 1:25"});
    EXPECT_EQ(Row(25), kBottomBar);
    EXPECT_EQ(con->ErrorBeeps(), 0);
    EXPECT_FALSE(Refused());
    EXPECT_EQ(CurrentBook, 1);
  }
}

}  // namespace
