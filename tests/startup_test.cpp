// Whole runs through start-up, the choice of the first document, the first load and
// shutdown: the loading messages, the error stop for each required file, the first-run
// path to the users' guide, the title screen left behind and the clean-up of compiled
// study guides at exit.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/helpers.h"
#include "reader/title_screen.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

const std::string kHeart = "\x03";

class StartupTest : public ScenarioTest {
 protected:
  // A new process: fresh global state and a fresh terminal, the files kept.
  void Restart(bool monochrome = false, uint8_t initialAttr = 7) {
    ResetGlobals();
    con = std::make_unique<HeadlessConsole>(monochrome, initialAttr);
    UseBackend(con.get());
  }

  void PutConfig(const std::vector<std::string>& lines) { Put("sorvel.cfg", DosLines(lines)); }

  // The full 80-column text of a screen row.
  std::string Cells(int row) const { return con->Rows()[row - 1]; }
};

// --- the screen before the first load ------------------------------------------------

struct RequiredFile {
  const char* name;
  int messages;  // loading messages written before the stop
};

class RequiredFileTest : public StartupTest, public ::testing::WithParamInterface<RequiredFile> {};

TEST_P(RequiredFileTest, MissingFileStopsRightAfterItsLoadingMessage) {
  PutStandardData();
  Remove(GetParam().name);
  EXPECT_EQ(Run(""), 2);
  const std::vector<std::string> messages = {"Loading list of Books...",
                                             "Loading list of Study Guides...", "Loading index...",
                                             "Loading Configuration..."};
  // The guide list is optional, so its message always follows the book list's.
  const int shown = GetParam().messages;
  for (int row = 1; row <= shown; ++row) EXPECT_EQ(Row(row), messages[row - 1]) << row;
  EXPECT_EQ(Row(shown + 1), "Runtime error 2");
}

INSTANTIATE_TEST_SUITE_P(EachRequiredFile, RequiredFileTest,
                         ::testing::Values(RequiredFile{"sorvel.bkl", 1},
                                           RequiredFile{"sorvel.idl", 3},
                                           RequiredFile{"sorvel.cfg", 4}));

// Started where there is no book list at all, the stop says where it looked and what
// finds the user's own data directory; a book list that is a link to a file gone is a
// damaged data directory, and gets the plain stop.
TEST_F(StartupTest, NoBookListHereNamesTheDirectoryAndTheSorvelCommand) {
  PutStandardData();
  Remove("sorvel.bkl");
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(Row(1), "Loading list of Books...");
  EXPECT_EQ(Row(2), "Runtime error 2");
  EXPECT_EQ(TrimRight(Cells(3) + Cells(4)),
            "sorvel: no data files (sorvel.bkl) in " + std::filesystem::current_path().string() +
                "; the sorvel command finds your own data directory");
}

TEST_F(StartupTest, ABookListLinkedToNothingGetsThePlainStop) {
  PutStandardData();
  Remove("sorvel.bkl");
  std::filesystem::create_symlink(Path("gone.bkl"), Path("sorvel.bkl"));
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(Row(2), "Runtime error 2");
  EXPECT_EQ(Row(3), "sorvel: cannot open sorvel.bkl: No such file or directory");
}

TEST_F(StartupTest, LoadingMessagesKeepTheBackgroundFoundAtStart) {
  PutStandardData();
  Remove("sorvel.cfg");
  Restart(false, 0x17);  // white on blue
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(Row(4), "Loading Configuration...");
  EXPECT_EQ(Attr(1, 1), 0x1B);    // light cyan on the blue found
  EXPECT_EQ(Attr(80, 25), 0x1B);  // the whole screen cleared in it
  EXPECT_EQ(StartAttr, 0x17);
}

TEST_F(StartupTest, MonochromeDisplayWritesInBrightWhite) {
  PutStandardData();
  Remove("sorvel.cfg");
  Restart(true);
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(NormalColor, 15);
  EXPECT_EQ(Attr(1, 2), 0x0F);
}

TEST_F(StartupTest, StartUpPutsTheStateInItsInitialForm) {
  PutStandardData();
  PutConfig({"Last_Study_Guide = 12", "Keep_Compiled_Study_Guides = NO"});
  LoadFromName = "old";
  SaveToName = "old";
  CompiledGuide = 4;
  PendingGuide = "7";
  StartUp();
  EXPECT_EQ(LoadFromName, "");
  EXPECT_EQ(SaveToName, "");
  EXPECT_EQ(CompiledGuide, 0);
  EXPECT_EQ(PendingGuide, "");
  EXPECT_TRUE(InsertMode);
  EXPECT_FALSE(KeepCompiled);  // as the configuration says
  EXPECT_EQ(CurrentGuide, 12);
  EXPECT_EQ(GuideListTop, 4);
  EXPECT_EQ(SelectedTerm, 1);
  EXPECT_EQ(SavedTerm, 1);
  EXPECT_EQ(TermScroll, 0);
  EXPECT_EQ(TermCount, 3);
  EXPECT_EQ(BookTable[66].code, "REV");
  ASSERT_NE(ListHead, nullptr);
  EXPECT_EQ(ListHead->next, nullptr);
  EXPECT_EQ(con->ShownCursor(), CursorShape::kHidden);
  for (int row = 1; row <= 4; ++row) EXPECT_FALSE(Row(row).empty()) << row;
}

// --- the choice of the first document --------------------------------------------------

struct FirstDocument {
  const char* lastFileRead;
  int book;
  const char* pendingGuide;
};

class FirstDocumentTest : public ::testing::TestWithParam<FirstDocument> {
 protected:
  void TearDown() override { ResetGlobals(); }
};

TEST_P(FirstDocumentTest, ChosenFromTheLastFileRead) {
  ResetGlobals();
  LastFileRead = GetParam().lastFileRead;
  ChooseFirstDocument();
  EXPECT_EQ(CurrentBook, GetParam().book);
  EXPECT_EQ(PendingGuide, GetParam().pendingGuide);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, FirstDocumentTest,
    ::testing::Values(FirstDocument{"", 1, ""}, FirstDocument{"KJV 0", 1, ""},
                      FirstDocument{"KJV -4", 1, ""}, FirstDocument{"KJV ABC", 1, ""},
                      FirstDocument{"KJV", 1, ""}, FirstDocument{"KJV 7", 7, ""},
                      FirstDocument{"KJV12", 2, ""}, FirstDocument{"KJV 70", 70, ""},
                      FirstDocument{"CSG 3", 0, "3"}, FirstDocument{"CSG", 0, ""},
                      FirstDocument{"JV 19", 0, ""}));

TEST_F(StartupTest, ConfiguredBookIsOpenedInThePager) {
  PutStandardData();
  PutConfig({"last_file_read = kjv 2"});
  RunToPrompt("");
  EXPECT_EQ(CurrentBook, 2);
  EXPECT_EQ(Row(1), " Sorvel " + kHeart + " KJV " + kHeart + " Exodus");
  EXPECT_EQ(Row(2), "EXO 1:1 Text of EXO 1:1.");
  EXPECT_EQ(LastFileRead, "KJV 2");
}

TEST_F(StartupTest, ConfiguredGuideOpensItsCompiledDocument) {
  PutStandardData();
  Put("sorvel.sgl", DosLines({"First guide", "Second guide", "Third guide"}));
  Put("3.csg", DosLines({" Guide three, line one", " Guide three, line two"}));
  PutConfig({"Last_File_Read = CSG 3"});
  RunToPrompt("");
  EXPECT_EQ(CurrentBook, 0);
  EXPECT_EQ(Row(1), " Sorvel " + kHeart + " KJV " + kHeart + " Third guide");
  EXPECT_EQ(Row(2), "Guide three, line one");
  EXPECT_EQ(LastFileRead, "CSG 3");
  EXPECT_EQ(LastGuideFile, "3.csg");
  EXPECT_EQ(PendingGuide, "");
}

TEST_F(StartupTest, BookBeyondTheTableTakesTheUsersGuidePath) {
  PutStandardData();
  PutConfig({"Last_File_Read = KJV 70"});
  RunToPrompt("");
  EXPECT_EQ(Row(24), CenterText("Error Loading File - Hit Enter", 66));
  Restart();
  RunToPrompt("<Enter>");
  EXPECT_EQ(Row(1), " Sorvel " + kHeart + " KJV " + kHeart + " SORVEL USERS GUIDE (SORVEL.DOC)");
  EXPECT_EQ(Row(2), "Users guide line 1");
  EXPECT_EQ(LastFileRead, "KJV 70");  // the next start tries the same id again
}

// --- the first run ---------------------------------------------------------------------

TEST_F(StartupTest, FirstRunShowsTheErrorLinesUnderTheLoadingMessage) {
  PutStandardData();
  Remove("I_READ.DOC");
  RunToPrompt("");
  // The loading message names the book; the two line ends under it scrolled the screen.
  const std::string loading = "--[ Loading Genesis from disk ]--";
  EXPECT_EQ(Row(22), RepeatChar((66 - static_cast<int>(loading.size())) / 2, ' ') + loading);
  EXPECT_EQ(Attr(17, 22), 0x8B);  // blinking light cyan
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Row(24), CenterText("Error Loading File - Hit Enter", 66));
  EXPECT_EQ(Row(25), TrimRight(CenterText("to See Users Guide: INSTRUCTIONS ", 66)));
  EXPECT_EQ(Attr(20, 24), 0x0B);
  // The title screen moved up with it: its quotation now stands on row 18.
  EXPECT_EQ(Cells(18).substr(15, 43), "\"Take up your cross, daily, and follow me.\"");
  EXPECT_EQ(con->ShownCursor(), CursorShape::kBlock);
  EXPECT_FALSE(Has("I_READ.DOC"));
}

TEST_F(StartupTest, FirstRunEnterShowsTheUsersGuideAndEndsTheFirstRunState) {
  PutStandardData();
  Remove("I_READ.DOC");
  RunToPrompt("never mind<Enter>");
  EXPECT_EQ(Row(1), " Sorvel " + kHeart + " KJV " + kHeart + " SORVEL USERS GUIDE (SORVEL.DOC)");
  EXPECT_EQ(Row(2), "Users guide line 1");
  EXPECT_EQ(Row(24), "Users guide line 23");
  EXPECT_EQ(con->ShownCursor(), CursorShape::kHidden);
  EXPECT_TRUE(Has("I_READ.DOC"));
  EXPECT_EQ(Get("I_READ.DOC"), "");
  EXPECT_EQ(LastFileRead, "KJV 1");
  EXPECT_EQ(DocPath, "sorvel.doc");

  // The next start opens the book itself.
  Restart();
  RunToPrompt("");
  EXPECT_EQ(Row(1), " Sorvel " + kHeart + " KJV " + kHeart + " Genesis");
  EXPECT_EQ(Row(2), "GEN 1:1 Text of GEN 1:1.");
}

// The users' guide stands in for book 1 on the first start; choosing that book in the
// picker then loads it, though it is CurrentBook already.
TEST_F(StartupTest, FirstRunBookPickerOpensTheBookTheUsersGuideStoodInFor) {
  PutStandardData();
  Remove("I_READ.DOC");
  RunToPrompt("<Enter><Esc><Enter>");
  EXPECT_EQ(Row(1), " Sorvel " + kHeart + " KJV " + kHeart + " Genesis");
  EXPECT_EQ(Row(2), "GEN 1:1 Text of GEN 1:1.");
  EXPECT_EQ(DocPath, "kjv\\GEN.txt");
}

// Once the book itself is loaded, choosing it again loads nothing and the pager starts
// at its first line.
TEST_F(StartupTest, ChoosingTheLoadedBookLoadsNothing) {
  PutStandardData();
  RunToPrompt("");
  const int freed = DocumentsFreed;
  Restart();
  RunToPrompt("<PgDn><Esc><Enter>");
  EXPECT_EQ(Row(2), "GEN 1:1 Text of GEN 1:1.");
  EXPECT_EQ(DocumentsFreed, freed);
}

TEST_F(StartupTest, MissingUsersGuideIsAnErrorStop) {
  PutStandardData();
  Remove("I_READ.DOC");
  Remove("sorvel.doc");
  EXPECT_EQ(Run("<Enter>"), 2);
}

// --- shutdown ---------------------------------------------------------------------------

TEST_F(StartupTest, AltXLeavesTheTitleScreenAndEndsWithCodeZero) {
  PutStandardData();
  PutConfig({";kept comment", "Last_File_Read = KJV 2"});
  EXPECT_EQ(Run("<PgDn><Alt-X>"), 0);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Cells(2).substr(19, 8), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Cells(19).substr(15, 43), "\"Take up your cross, daily, and follow me.\"");
  EXPECT_EQ(Row(21), "");
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Attr(20, 2), 0x0B);      // drawn in the colours in force
  EXPECT_EQ(TextAttribute(), 0x07);  // then the start attribute again
  EXPECT_EQ(CursorRow(), 22);        // below the title screen
  EXPECT_EQ(con->ShownCursor(), CursorShape::kUnderline);
  EXPECT_EQ(
      Get("sorvel.cfg"),
      DosLines({";kept comment", "Last_File_Read = KJV 2", "",
                ";LAST STUDY GUIDE will be the active study guide", "Last_Study_Guide = 0", "",
                ";LAST LINE READ will be the top line at the next start", "Last_Line_Read = 23"}));
}

TEST_F(StartupTest, CtrlBreakEndsWithCode255AndKeepsTheConfiguration) {
  PutStandardData();
  const std::string before = Get("sorvel.cfg");
  EXPECT_EQ(Run("<PgDn><Break>"), 255);
  EXPECT_EQ(Get("sorvel.cfg"), before);
}

TEST_F(StartupTest, ExitRemovesCompiledGuidesButTheOneLastLoaded) {
  PutStandardData();
  Put("sorvel.sgl", DosLines({"One", "Two", "Five"}));
  Put("1.csg", DosLines({" one"}));
  Put("2.CSG", DosLines({" two"}));
  Put("5.csg", DosLines({" five"}));
  Put("notes.txt", "");
  PutConfig({"Last_File_Read = CSG 2", "Keep_Compiled_Study_Guides = NO"});
  EXPECT_EQ(Run("<Alt-X>"), 0);
  EXPECT_FALSE(Has("1.csg"));
  EXPECT_TRUE(Has("2.CSG"));  // LastGuideFile is "2.csg": names match without case
  EXPECT_FALSE(Has("5.csg"));
  EXPECT_TRUE(Has("notes.txt"));
  const std::set<std::string> lines = {Row(22), Row(23)};
  EXPECT_EQ(lines, (std::set<std::string>{"Removing Compiled Study Guide: 1.csg",
                                          "Removing Compiled Study Guide: 5.csg"}));
  EXPECT_EQ(Attr(1, 22), 0x07);  // in the start colours
  EXPECT_EQ(Row(24), "");
  EXPECT_NE(Get("sorvel.cfg").find("Last_File_Read = CSG 2\r\n"), std::string::npos);
}

TEST_F(StartupTest, ExitWithoutAGuideLoadedRemovesEveryCompiledGuide) {
  PutStandardData();
  Put("1.csg", DosLines({" one"}));
  Put("7.csg", DosLines({" seven"}));
  PutConfig({"Last_File_Read = KJV 1", "Keep_Compiled_Study_Guides = NO"});
  EXPECT_EQ(Run("<Alt-X>"), 0);
  EXPECT_FALSE(Has("1.csg"));
  EXPECT_FALSE(Has("7.csg"));
  EXPECT_EQ(Row(24), "");
  EXPECT_NE(Row(23), "");
}

TEST_F(StartupTest, ExitKeepingCompiledGuidesRemovesNothing) {
  PutStandardData();  // Keep_Compiled_Study_Guides = YES
  Put("1.csg", DosLines({" one"}));
  EXPECT_EQ(Run("<Alt-X>"), 0);
  EXPECT_TRUE(Has("1.csg"));
  EXPECT_EQ(Row(22), "");
}

// Alt-X in any screen that takes it unwinds to the top, and the shutdown there has the
// same effects wherever the key was pressed: the title screen with the removal lines
// below it, the configuration rewritten with the document read, exit code 0.
TEST_F(StartupTest, AltXFromEveryScreenShutsDownAtTheTop) {
  struct Case {
    const char* screen;
    const char* keys;
  };
  const Case cases[] = {
      {"pager", "<PgDn><Alt-X>"},
      {"book picker", "<Esc><Down><Alt-X>"},
      {"index term picker", "I<Down><Alt-X>"},
      {"study guide menu", "S<Alt-X>"},
  };
  PutStandardData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Restart();
    PutConfig({"Last_File_Read = KJV 2", "Keep_Compiled_Study_Guides = NO"});
    Put("7.csg", DosLines({" seven"}));
    EXPECT_EQ(Run(c.keys), 0);
    EXPECT_EQ(Cells(2).substr(19, 8), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(Cells(19).substr(15, 43), "\"Take up your cross, daily, and follow me.\"");
    EXPECT_EQ(Row(22), "Removing Compiled Study Guide: 7.csg");
    EXPECT_EQ(Attr(1, 22), 0x07);
    EXPECT_FALSE(Has("7.csg"));
    EXPECT_EQ(con->ShownCursor(), CursorShape::kUnderline);
    const std::string config = Get("sorvel.cfg");
    EXPECT_EQ(config.substr(0, 24), "Last_File_Read = KJV 2\r\n");
    EXPECT_NE(config.find("Last_Study_Guide = "), std::string::npos);
  }
}

// --- running out of memory ------------------------------------------------------------

// A console whose next key, once the script is used up, fails for want of memory: the
// failure unwinds from inside a screen, as a failed allocation of a line would.
class MemoryShortConsole : public HeadlessConsole {
 public:
  Key ReadKey() override {
    if (KeysLeft() == 0) throw std::bad_alloc();
    return HeadlessConsole::ReadKey();
  }
};

TEST_F(StartupTest, OutOfMemoryEndsWithRuntimeError203) {
  PutStandardData();
  const std::string before = Get("sorvel.cfg");
  con = std::make_unique<MemoryShortConsole>();
  UseBackend(con.get());
  EXPECT_EQ(Run("<PgDn>"), 203);
  // The message stands at the cursor, wherever the screen left it.
  int row = 1;
  while (row <= 25 && Row(row).find("Runtime error 203") == std::string::npos) ++row;
  ASSERT_LE(row, 24) << "no error message on the screen:\n"
                     << ::testing::PrintToString(con->Rows());
  EXPECT_EQ(Row(row + 1), "sorvel: out of memory");
  EXPECT_EQ(Get("sorvel.cfg"), before);
}

// --- the title screen --------------------------------------------------------------------

TEST_F(StartupTest, TitleScreenLayout) {
  PutStandardData();
  EXPECT_EQ(Run("<Alt-X>"), 0);
  const std::string h6 = RepeatChar(6, '\xC4'), h7 = RepeatChar(7, '\xC4');
  const std::string shaft = "\xB3      \xB3";
  // The cross, cell for cell.
  struct Piece {
    int row, column;
    std::string text;
  };
  std::vector<Piece> cross = {
      {2, 20, "\xDA" + h6 + "\xBF"},
      {3, 20, shaft},
      {4, 20, shaft},
      {5, 12, "\xDA" + h7 + "\xD9      \xC0" + h7 + "\xBF"},
      {6, 12, "\xB3" + RepeatChar(22, ' ') + "\xB3"},
      {7, 12, "\xB3" + RepeatChar(22, ' ') + "\xB3"},
      {8, 12, "\xC0" + h7 + "\xBF      \xDA" + h7 + "\xD9"},
      {17, 20, "\xC0" + h6 + "\xD9"},
  };
  for (int row = 9; row <= 16; ++row) cross.push_back({row, 20, shaft});
  for (const Piece& piece : cross) {
    const std::string cells = Cells(piece.row);
    EXPECT_EQ(cells.substr(piece.column - 1, piece.text.size()), piece.text) << piece.row;
    EXPECT_EQ(cells.substr(0, piece.column - 1), RepeatChar(piece.column - 1, ' ')) << piece.row;
  }
  // Nothing beyond column 58 on any row, and the text block, ending in column 58, clear
  // of the figure.
  for (int row = 2; row <= 20; ++row) EXPECT_LE(Row(row).size(), 58u) << row;
  size_t blockStart = 80;
  for (int row : {3, 5, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17}) {
    const std::string cells = Cells(row);
    EXPECT_NE(cells[57], ' ') << row;
    const size_t figureEnd = (row >= 5 && row <= 8) ? 35 : 27;  // last column of the figure
    const size_t textStart = cells.find_first_not_of(' ', figureEnd);
    EXPECT_GE(textStart, 33u) << row;        // column 34 or later
    EXPECT_GT(textStart, figureEnd) << row;  // a blank column after the figure
    blockStart = std::min(blockStart, textStart);
  }
  EXPECT_EQ(blockStart, 33u);  // the block's widest lines fill columns 34 to 58
  for (int row : {2, 4, 6, 10}) {
    const int figureEnd = row == 6 ? 35 : 27;
    EXPECT_EQ(Row(row).size(), static_cast<size_t>(figureEnd)) << row;
  }
  EXPECT_EQ(Row(18), "");
  EXPECT_EQ(Row(19), RepeatChar(15, ' ') + "\"Take up your cross, daily, and follow me.\"");
  const std::string attribution = Row(20);
  ASSERT_EQ(attribution.size(), 58u);
  EXPECT_EQ(attribution.substr(0, 33), RepeatChar(33, ' '));
  EXPECT_EQ(attribution.substr(33, 3), "-- ");
  EXPECT_NE(attribution[36], ' ');
  EXPECT_EQ(attribution.back(), '"');
}

TEST_F(StartupTest, TitleScreenLeavesTheCursorOnRow22) {
  NormalColor = 11;
  ShowTitleScreen();
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 22);
}

}  // namespace
