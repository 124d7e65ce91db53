// The study guide title list, the list screen and the menu's keys, seen through whole
// runs of the program on the headless console.
#include "guides/guide_list.h"

#include <string>
#include <vector>

#include "console/helpers.h"
#include "guide_fixture.h"
#include "guides/guide_menu.h"
#include "shell/globals.h"

namespace {

constexpr uint8_t kNormal = 11;         // NormalColor on a colour display, on black
// 11 & 7 = 3, moved to the background half of the attribute: 3 << 4 = 48, with foreground 0.
constexpr uint8_t kHighlight = 3 << 4;  // black on cyan

using GuideListTest = GuideTest;

// The guide number shown on a list row (columns 19 and 20), blank for an empty row.
std::string NumberOnRow(const std::string& row) {
  // Offset 18 is column 19. The size check matters because substr throws when its start lies past
  // the end, and Row() drops trailing blanks.
  return row.size() >= 20 ? row.substr(18, 2) : "";
}

TEST_F(GuideListTest, LoadingWithoutAListFileGivesNoGuidesAndNoSelection) {
  // Dirties a slot first: the load must clear the table even when there is no file to read.
  GuideTable[3] = "left over";
  LoadGuideList();
  EXPECT_EQ(GuideCount, 0);
  // A missing file gives selection 0, while the next test gets 1 from an empty one. Only the
  // selection tells the two cases apart, since GuideCount is 0 in both.
  EXPECT_EQ(CurrentGuide, 0);
  EXPECT_EQ(GuideTable[3], "");
}

TEST_F(GuideListTest, LoadingAnEmptyListFileSelectsGuideOne) {
  Put("sorvel.sgl", "");
  LoadGuideList();
  EXPECT_EQ(GuideCount, 0);
  EXPECT_EQ(CurrentGuide, 1);
}

TEST_F(GuideListTest, LoadingKeepsFortyCharactersAndEmptyTitles) {
  const std::string forty(40, 'x');
  // The third line has 44 characters and loses its last four. The empty line still counts as a
  // guide; skipping it would shift the later titles away from the numbers in their source file
  // names.
  Put("sorvel.sgl", DosLines({"First", "", forty + "TAIL", "Last"}));
  // Slot 5 lies just past the four lines, so a load that only overwrote the slots it fills would
  // leave this behind.
  GuideTable[5] = "stale";
  LoadGuideList();
  ASSERT_EQ(GuideCount, 4);
  EXPECT_EQ(GuideTable[1], "First");
  EXPECT_EQ(GuideTable[2], "");
  EXPECT_EQ(GuideTable[3], forty);
  EXPECT_EQ(GuideTable[4], "Last");
  EXPECT_EQ(GuideTable[5], "");
}

TEST_F(GuideListTest, LinesAfterTheNinetyNinthAreIgnored) {
  std::vector<std::string> titles;
  for (int i = 1; i <= 120; ++i) titles.push_back("T" + std::to_string(i));
  Put("sorvel.sgl", DosLines(titles));
  LoadGuideList();
  EXPECT_EQ(GuideCount, 99);
  EXPECT_EQ(GuideTable[99], "T99");
}

TEST_F(GuideListTest, ListScreenLayout) {
  const std::string forty = "Forty characters of title, give or take.";
  ASSERT_EQ(forty.size(), 40u);
  // The third title has 49 characters and is cut to the same 40 as the second, so rows 6 and 7
  // differ only in their number.
  PutGuides(
      {{"The new birth", {"GEN 1:1"}}, {forty, {"GEN 1:2"}}, {forty + " and more", {"GEN 1:3"}}});
  RunToPrompt("S");

  // The frame, 17,2 to 64,14.
  EXPECT_EQ(con->CharAt(17, 2), 218);
  EXPECT_EQ(con->CharAt(40, 2), 196);
  EXPECT_EQ(con->CharAt(64, 2), 191);
  EXPECT_EQ(con->CharAt(17, 9), 179);
  EXPECT_EQ(con->CharAt(64, 9), 179);
  EXPECT_EQ(con->CharAt(17, 14), 192);
  EXPECT_EQ(con->CharAt(64, 14), 217);
  EXPECT_EQ(Row(1), "");

  // Offset 16 is column 17. The two borders and the 46 inner columns make 48, up to column 64: 5
  // blanks, 19 characters of heading and 22 blanks fill the inside.
  EXPECT_EQ(Row(3).substr(16), "\xB3     SORVEL STUDY GUIDES" + std::string(22, ' ') + "\xB3");
  // The rule starts at column 23, under the first letter of the heading, and runs to column 63,
  // the last one inside the frame.
  EXPECT_EQ(Row(4).substr(22, 41), std::string(41, '\xC4'));
  EXPECT_EQ(Row(5).substr(16), "\xB3  1  The new birth" + std::string(28, ' ') + "\xB3");
  EXPECT_EQ(Row(6).substr(17, 46), "  2  " + forty + " ");
  EXPECT_EQ(Row(7).substr(17, 46), "  3  " + forty + " ");
  for (int row = 8; row <= 13; ++row)
    EXPECT_EQ(Row(row).substr(16), "\xB3" + std::string(46, ' ') + "\xB3") << "row " << row;

  // Guide 1, the configured one, is highlighted across the box's whole inside.
  for (int column = 18; column <= 63; ++column) {
    EXPECT_EQ(Attr(column, 5), kHighlight) << "column " << column;
    EXPECT_EQ(Attr(column, 6), kNormal) << "column " << column;
  }
  // The highlight must stop short of the frame, whose columns are 17 and 64.
  EXPECT_EQ(Attr(17, 5), kNormal);
  EXPECT_EQ(Attr(64, 5), kNormal);

  EXPECT_EQ(Row(15), std::string(19, ' ') + "\x18\x19 PgUp/Down, Home/End, Esc, Enter=Select");
  EXPECT_EQ(Row(16),
            std::string(12, ' ') + "A=Add, R=Remove, W=Write, O=Options, F1=Help, Alt-X=Exit");
  for (int row = 17; row <= 25; ++row) EXPECT_EQ(Row(row), "") << "row " << row;
}

// On a monochrome display the text is white (15) and the highlight takes only the low
// three bits of it as its background: black on light grey.
TEST_F(GuideListTest, MonochromeHighlightIsBlackOnLightGrey) {
  PutNumberedGuides(3);
  LoadGuideList();
  NormalColor = 15;
  // Set after the load, because loading can change CurrentGuide. DrawGuideList is called directly
  // here, so the selection, the first row and the colour have to be in place before it.
  CurrentGuide = 2;
  GuideListTop = 1;
  DrawGuideList();
  for (const int column : {18, 40, 63}) {
    // 15 & 7 = 7, so the attribute is 7 << 4 = 112. Keeping bit 3 would give 15 << 4, which no
    // longer fits the three background bits.
    EXPECT_EQ(Attr(column, 6), 7 << 4) << "column " << column;
    EXPECT_EQ(Attr(column, 5), 15) << "column " << column;
  }
  EXPECT_EQ(Attr(30, 15), 15);
}

TEST_F(GuideListTest, EmptyListShowsEmptyAndRefusesEveryMovementKey) {
  Put("sorvel.sgl", "");
  RunToPrompt("S<Home><Up><PgUp><End><Down><PgDn>");
  // The heading, two blanks and the 11-character mark take 32 of the 41 columns from 23 to 63,
  // which leaves 9 blanks before the border.
  EXPECT_EQ(Row(3).substr(22), "SORVEL STUDY GUIDES  ***EMPTY***" + std::string(9, ' ') + "\xB3");
  for (int row = 5; row <= 13; ++row)
    EXPECT_EQ(Row(row).substr(17, 46), std::string(46, ' ')) << "row " << row;
  // Six keys, one beep each: with no guides even Home and Up are refused, although guide 1 is
  // selected.
  EXPECT_EQ(con->ErrorBeeps(), 6);
}

// Each case starts the program with `count` guides and the configured guide, opens the
// menu and types the keys; then the selection, the first row and the beeps are compared.
struct MoveCase {
  const char* name;
  int count;
  // Written to the configuration as Last_Study_Guide; it may lie beyond count, and the menu then
  // keeps it as the selection.
  int configured;
  const char* keys;
  int current;
  // The guide on screen row 5; the page covers top to top + 8.
  int top;
  int beeps;
};

// A page is nine guides. The menu opens with the configured guide as low as possible: 18 gives top
// 18 - 8 = 10, and 9 gives top 1. PgDn first goes to the bottom row, then scrolls by nine, but top
// stops at count - 8: with 20 guides the selection goes 9, 18, 20 and top 1, 10, 12. PgUp mirrors
// this: 12, 3, 1. A key that cannot move the selection beeps.
const MoveCase kMoveCases[] = {
    {"NineGuidesEnd", 9, 1, "<End>", 9, 1, 0},
    {"NineGuidesPgDn", 9, 1, "<PgDn>", 9, 1, 0},
    {"TwentyPgDnToBottomRow", 20, 1, "<PgDn>", 9, 1, 0},
    {"TwentyPgDnScrollsAPage", 20, 1, "<PgDn><PgDn>", 18, 10, 0},
    {"TwentyPgDnStopsAtTheEnd", 20, 1, "<PgDn><PgDn><PgDn>", 20, 12, 0},
    {"TwentyPgDnAtTheEndBeeps", 20, 1, "<PgDn><PgDn><PgDn><PgDn>", 20, 12, 1},
    {"TwentyPgUpToTopRow", 20, 1, "<End><PgUp>", 12, 12, 0},
    {"TwentyPgUpScrollsAPage", 20, 1, "<End><PgUp><PgUp>", 3, 3, 0},
    {"TwentyPgUpStopsAtOne", 20, 1, "<End><PgUp><PgUp><PgUp>", 1, 1, 0},
    {"TwentyPgUpAtTheTopBeeps", 20, 1, "<End><PgUp><PgUp><PgUp><PgUp>", 1, 1, 1},
    {"UpOnTheTopRowScrolls", 20, 18, "<PgUp><Up>", 9, 9, 0},
    {"DownOnTheBottomRowScrolls", 20, 9, "<Down>", 10, 2, 0},
    {"DownWithinThePage", 20, 1, "<Down><Down>", 3, 1, 0},
    {"HomeOnGuideOneBeeps", 20, 1, "<Home>", 1, 1, 1},
    {"HomeFromFurtherDown", 20, 15, "<Home>", 1, 1, 0},
    {"UpOnGuideOneBeeps", 20, 1, "<Up>", 1, 1, 1},
    {"EndOfNinetyNine", 99, 1, "<End>", 99, 91, 0},
    {"BeyondTheListRefusesDownEndPgDn", 5, 12, "<Down><End><PgDn>", 12, 4, 3},
    {"BeyondTheListUpWalksBack", 5, 12, "<Up><Up><Up><Up><Up><Up><Up>", 5, 4, 0},
    {"OtherKeysBeep", 5, 1, "x<F5>1", 1, 1, 3},
};

class GuideMenuMoves : public GuideTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GuideMenuMoves, MovesLikeTheTable) {
  const MoveCase& c = GetParam();
  PutNumberedGuides(c.count);
  PutConfig(c.configured, true);
  RunToPrompt(std::string("S") + c.keys);
  EXPECT_EQ(CurrentGuide, c.current);
  EXPECT_EQ(GuideListTop, c.top);
  EXPECT_EQ(con->ErrorBeeps(), c.beeps);
  // The rows show the guides from the first row on, blank beyond the list, and only the
  // selected guide's row is highlighted.
  for (int row = 5; row <= 13; ++row) {
    // With top 4 and 5 guides, rows 5 and 6 show guides 4 and 5, and rows 7 to 13 stand for 6 to
    // 12 and must be blank.
    const int guide = c.top + row - 5;
    const std::string shown = NumberOnRow(Row(row));
    if (guide <= c.count) {
      EXPECT_EQ(shown, (guide < 10 ? " " : "") + std::to_string(guide)) << "row " << row;
    } else {
      EXPECT_EQ(Row(row).substr(17, 46), std::string(46, ' ')) << "row " << row;
    }
    // The second condition covers a selection beyond the list: with 5 guides, guide 12 and top 4,
    // row 13 stands for guide 12 but must stay unhighlighted.
    EXPECT_EQ(Attr(30, row), guide == c.current && guide <= c.count ? kHighlight : kNormal)
        << "row " << row;
  }
}

// GoogleTest builds test names from these, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, GuideMenuMoves, ::testing::ValuesIn(kMoveCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Enter, R and W want a listed guide; without one they beep and leave the menu as it
// was, touching no file.
TEST_F(GuideListTest, EnterRemoveAndWriteBeepWithoutAListedGuide) {
  for (const bool emptyList : {true, false}) {
    SCOPED_TRACE(emptyList ? "empty list" : "configured number beyond the list");
    // Gives each round a fresh fixture. The framework has already run SetUp once and will run
    // TearDown after the last round, so the calls stay paired.
    TearDown();
    SetUp();
    if (emptyList) {
      Put("sorvel.sgl", "");
    } else {
      PutNumberedGuides(5);
      PutConfig(12, true);
    }
    const std::string listBefore = Get("sorvel.sgl");
    RunToPrompt("S<Enter>rW");
    EXPECT_EQ(con->ErrorBeeps(), 3);
    EXPECT_EQ(Row(3).substr(22, 19), "SORVEL STUDY GUIDES");
    EXPECT_EQ(Row(16).substr(12, 6), "A=Add,");  // no dialogue took the rows
    EXPECT_EQ(Get("sorvel.sgl"), listBefore);
    // The names that compiling guide 0 or guide 12 would write, had Enter gone ahead without a
    // listed guide.
    EXPECT_FALSE(Has("0.csg"));
    EXPECT_FALSE(Has("12.csg"));
    // Opening a guide sets CurrentBook to 0, as the next test checks, so 1 shows that the reader
    // kept its book.
    EXPECT_EQ(CurrentBook, 1);
  }
}

TEST_F(GuideListTest, EnterOpensTheCompiledGuideInThePager) {
  PutGuides({{"Light", {"GEN 1:3"}}, {"Firmament", {"[Second day]", "GEN 1:6-8"}}});
  RunToPrompt("S<Down><Enter>");
  EXPECT_TRUE(Has("2.csg"));
  EXPECT_EQ(CurrentBook, 0);
  EXPECT_EQ(LastFileRead, "CSG 2");
  EXPECT_EQ(DocTitle, "Firmament");
  // Stops the test here on an empty list, since the next check dereferences the head.
  ASSERT_NE(ListHead, nullptr);
  EXPECT_EQ(PageTop, ListHead->next);
  EXPECT_NE(Row(1).find("Firmament"), std::string::npos) << Row(1);
  // The fixture's CompiledFile gives these lines one more leading blank than the rows show: five
  // before the header, and one before each separator's character 255.
  EXPECT_EQ(Row(2), "    [Sorvel Study Guide #2: Firmament]");
  EXPECT_EQ(Row(3), "    TOP OF FILE");
  EXPECT_EQ(Row(4), "\xFF");  // the separators show as empty lines
  EXPECT_EQ(Row(5), "\xFF");
  EXPECT_EQ(Row(6), "    [Second day]");
  EXPECT_EQ(Row(7), "\xFF");
  // The single source line GEN 1:6-8 becomes one line per verse, on rows 8 to 10.
  EXPECT_EQ(Row(8), "GEN 1:6 Text of GEN 1:6.");
  EXPECT_EQ(Row(10), "GEN 1:8 Text of GEN 1:8.");
  EXPECT_EQ(Row(11), "\xFF");
  EXPECT_EQ(Row(12), "    END OF FILE");
}

TEST_F(GuideListTest, EscReturnsToTheSamePage) {
  PutNumberedGuides(3);
  RunToPrompt("<PgDn><PgDn>");
  // A copy of the screen without any visit to the menu; it has to outlast the second set-up below.
  const std::vector<std::string> before = con->Rows();
  TearDown();
  SetUp();
  PutNumberedGuides(3);
  // The first Esc leaves the Add dialogue, the second the menu.
  RunToPrompt("<PgDn><PgDn>Sa<Esc><Esc>");
  EXPECT_EQ(con->Rows(), before);
  EXPECT_EQ(CurrentBook, 1);
  EXPECT_EQ(LastFileRead, "KJV 1");
}

TEST_F(GuideListTest, F1ShowsTheHelpFileAndRedrawsAfterAKey) {
  PutNumberedGuides(2);
  Put("sorv_s_h.txt", DosLines({"How study guides work", "Second help line"}));
  // No key follows F1, so the run stops with the help text still on the screen.
  RunToPrompt("S<F1>");
  bool shown = false;
  for (const std::string& row : con->Rows())
    shown = shown || row.find("How study guides work") != std::string::npos;
  EXPECT_TRUE(shown);
  TearDown();
  SetUp();
  PutNumberedGuides(2);
  Put("sorv_s_h.txt", DosLines({"How study guides work", "Second help line"}));
  RunToPrompt("S<F1>x<Down>");
  EXPECT_EQ(Row(3).substr(22, 19), "SORVEL STUDY GUIDES");
  EXPECT_EQ(CurrentGuide, 2);
  // The x would beep if it reached the menu, so zero beeps shows that the help screen swallowed
  // it. The Down after it still moves the selection from 1 to 2.
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(GuideListTest, AltXEndsTheRunAndStoresTheSelection) {
  PutNumberedGuides(4);
  EXPECT_EQ(Run("S<Down><Down><Alt-X>"), 0);
  // Two steps down from guide 1 give 3. Including the line end keeps a number such as 30 from
  // matching.
  EXPECT_NE(Get("sorvel.cfg").find("Last_Study_Guide = 3\r\n"), std::string::npos);
}

}  // namespace
