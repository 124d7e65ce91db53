// Adding guides from the user's text files and removing them, with the files they leave:
// the title list, the renumbered sources, the compiled documents and the saved copies.
#include "guides/add_remove.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/file_services.h"
#include "console/helpers.h"
#include "guide_fixture.h"
#include "guides/guide_list.h"
#include "shell/globals.h"

namespace {

using AddGuideTest = GuideTest;
using RemoveGuideTest = GuideTest;

// Five guides whose sources can be told apart.
std::vector<GuideSpec> FiveGuides() {
  // Title, section and verse all carry the guide's own number, so a source that ends up under
  // another number still shows which guide it came from.
  std::vector<GuideSpec> guides;
  for (int i = 1; i <= 5; ++i)
    guides.push_back({"Guide " + std::to_string(i),
                      {"[Section " + std::to_string(i) + "]", "GEN 1:" + std::to_string(i)}});
  return guides;
}

// A semicolon opens a comment only at the start of a line or after a blank. So "GEN 1:3;x" stays
// whole, while "EXO 1:1  ; two blanks before" loses the semicolon and just one of the two blanks,
// leaving "EXO 1:1 ". Lines that come out empty are dropped, and a leading tab is kept although
// leading blanks go.
TEST_F(AddGuideTest, TakesTheTitleAndCleansTheLines) {
  PutNumberedGuides(2);
  Put("sermon.txt",
      DosLines({";notes about this guide", "", "   Sermon on faith ;notes", "GEN 1:1 ;remark",
                ";dropped", "GEN 1:3;x", "   [Faith]", "EXO 1:1  ; two blanks before", "   ",
                " ; a comment after a blank", "\tREV 1:1"}));
  RunToPrompt("SAsermon.txt<Enter>");
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Guide 1", "Guide 2", "Sermon on faith"}));
  EXPECT_EQ(Get("3.sgl"), DosLines({"GEN 1:1", "GEN 1:3;x", "[Faith]", "EXO 1:1 ", "\tREV 1:1"}));
  EXPECT_EQ(GuideCount, 3);
  EXPECT_EQ(CurrentGuide, 3);
  EXPECT_EQ(Row(7).substr(17, 20), "  3  Sermon on faith");
  // The bar, black on cyan, lies on the guide just added: the list starts on row 5, so guide 3
  // with guide 1 on top is on row 7.
  EXPECT_EQ(Attr(30, 7), 3 << 4);
  EXPECT_EQ(LoadFromName, "sermon.txt");
}

// Title lines as they stand in the file, and the title they give.
struct TitleCase {
  const char* line;
  const char* title;
};

// A null title stands for a line that reaches the list file unchanged but is cut to 40 characters
// in the table in memory. The cut before a comment takes one blank, as in the guide's lines, so
// "Two blanks  ;before the cut" keeps the other.
TEST_F(AddGuideTest, TitleRules) {
  const TitleCase cases[] = {
      {"Plain title", "Plain title"},
      {"   Leading blanks   ", "Leading blanks"},
      {"Two blanks  ;before the cut", "Two blanks "},
      {"Semicolon;inside", "Semicolon;inside"},
      {"A title that is much longer than forty characters", nullptr},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.line);
    NextRun();
    // Without the list and the source of the case before, each added guide is number 1 again.
    Remove("sorvel.sgl");
    Remove("1.sgl");
    Put("g.txt", DosLines({"; comment first", c.line, "GEN 1:1"}));
    RunToPrompt("SAg.txt<Enter>");
    const std::string title = c.title != nullptr ? c.title : c.line;
    EXPECT_EQ(Get("sorvel.sgl"), DosLines({title}));
    EXPECT_EQ(GuideTable[1], title.substr(0, 40));
    EXPECT_EQ(Get("1.sgl"), DosLines({"GEN 1:1"}));
  }
}

// The title is then the empty string, which still takes a line in the list and a number, and the
// source is created with no bytes in it.
TEST_F(AddGuideTest, AFileOfCommentsAloneGivesAnEmptyGuide) {
  Put("notes.txt", DosLines({"; only", "", "   ;comments"}));
  RunToPrompt("SAnotes.txt<Enter>");
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({""}));
  EXPECT_TRUE(Has("1.sgl"));
  EXPECT_EQ(Get("1.sgl"), "");
  EXPECT_EQ(GuideCount, 1);
}

TEST_F(AddGuideTest, AFullListRefusesWithTheWarning) {
  PutNumberedGuides(99);
  LoadGuideList();
  const std::string before = Get("sorvel.sgl");
  // No keys are queued: a full list has to be refused before the file name is asked for.
  AddGuide();
  EXPECT_EQ(Row(22),
            CenterText("*** STUDY GUIDES LIST IS FULL *** REMOVE SOMETHING FIRST ***", 80));
  // The text is 60 characters wide, so centred in 80 columns it begins at column 11. Its attribute
  // is the normal colour 11 with the blink bit, 128, added.
  EXPECT_EQ(Attr(11, 22), 11 + 128);
  EXPECT_EQ(con->ErrorBeeps(), 2);
  EXPECT_GE(con->Clock().count(), 5000);
  EXPECT_EQ(Get("sorvel.sgl"), before);
  EXPECT_EQ(GuideCount, 99);
  EXPECT_FALSE(Has("100.sgl"));
}

// A missing file is told by three beeps, where the full list gives two, and the name typed is kept
// so that it can be corrected.
TEST_F(AddGuideTest, AMissingFileBeepsThreeTimesAndIsOfferedAgain) {
  PutNumberedGuides(1);
  LoadGuideList();
  con->Keys("missing.txt<Enter>");
  AddGuide();
  EXPECT_EQ(Row(20), CenterText("*** FILE NOT FOUND ***", 80));
  EXPECT_EQ(con->ErrorBeeps(), 3);
  EXPECT_GE(con->Clock().count(), 5000);
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Guide 1"}));
  EXPECT_FALSE(Has("2.sgl"));
  EXPECT_EQ(LoadFromName, "missing.txt");

  NextRun();
  // The last A opens the prompt a second time, and the failed name must already stand in its
  // field.
  RunToPrompt("SAmissing.txt<Enter>A");
  EXPECT_EQ(Row(16), CenterText("ADD Study Guide from Disk [drive:] [path] filename", 80));
  EXPECT_EQ(Row(18), CenterText("Load from : ", 50) + "missing.txt");
}

TEST_F(AddGuideTest, EscOrAnEmptyNameAddsNothing) {
  // The file exists and could be added, so in the last case it is Esc after a good name, and not a
  // missing file, that keeps the list unchanged.
  Put("g.txt", DosLines({"Title", "GEN 1:1"}));
  for (const char* keys : {"<Esc>", "<Enter>", "g.txt<Esc>"}) {
    SCOPED_TRACE(keys);
    NextRun();
    LoadFromName = "";
    con->Keys(keys);
    AddGuide();
    EXPECT_FALSE(Has("sorvel.sgl"));
    EXPECT_FALSE(Has("1.sgl"));
    EXPECT_EQ(LoadFromName, "");
    EXPECT_EQ(con->ErrorBeeps(), 0);
  }
}

// Esc forgets the name offered in the field: the next add starts with an empty field.
TEST_F(AddGuideTest, EscForgetsTheOfferedName) {
  Put("g.txt", DosLines({"Title", "GEN 1:1"}));
  // The first add leaves "g.txt" as the name to offer, the second A shows it, and Esc clears it.
  RunToPrompt("SAg.txt<Enter>A<Esc>");
  EXPECT_EQ(GuideCount, 1);
  EXPECT_EQ(LoadFromName, "");
  NextRun();
  RunToPrompt("SAg.txt<Enter>A<Esc>A");
  // With nothing in the field the label's closing blank is the end of the row, so the expected
  // text is trimmed to match.
  EXPECT_EQ(Row(18), TrimRight(CenterText("Load from : ", 50)));
}

// A disk failing at any step of an add leaves the new source either not there or whole,
// and no scratch copy.
TEST_F(AddGuideTest, AFailureAtAnyStepLeavesNoPartialSource) {
  PutNumberedGuides(2);
  Put("g.txt", DosLines({"Title", "[Head]", "GEN 1:1", "GEN 1:2-3"}));
  LoadGuideList();
  LoadFromName = "g.txt";
  con->Keys("<Enter>");
  // The count starts afresh after the fixture's own file work, so `steps` holds just the
  // operations of one complete add, and the loop can then make each of them fail in turn.
  ResetFileServices();
  AddGuide();
  const int steps = FileOperations();
  const std::string whole = Get("3.sgl");
  ASSERT_EQ(whole, DosLines({"[Head]", "GEN 1:1", "GEN 1:2-3"}));
  for (int step = 1; step <= steps; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    NextRun();
    PutNumberedGuides(2);
    // A source left by the pass before would otherwise be taken for one written by this add.
    Remove("3.sgl");
    LoadGuideList();
    LoadFromName = "g.txt";
    con->Keys("<Enter>");
    ResetFileServices();
    InjectFileFault(step, 101);
    // A fault may be dealt with inside AddGuide or may end the run. Both are accepted, but a run
    // that ends must carry the injected error as its exit code.
    try {
      AddGuide();
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.code, 101);
    }
    // The fault is disarmed before the files are looked at, so that one not yet reached cannot
    // strike the checks.
    InjectFileFault(0, 0);
    if (Has("3.sgl")) {
      EXPECT_EQ(Get("3.sgl"), whole);
    }
    EXPECT_FALSE(Has("~src~.tmp"));
  }
}

TEST_F(AddGuideTest, AStaleCompiledDocumentUnderTheNewNumberGoes) {
  PutNumberedGuides(2);
  // This text belongs to no guide in the list. Left in place, it would stand under the number that
  // the new guide takes.
  Put("3.csg", "some other guide's text\r\n");
  Put("g.txt", DosLines({"New", "GEN 1:1"}));
  RunToPrompt("SAg.txt<Enter>");
  EXPECT_EQ(GuideCount, 3);
  EXPECT_FALSE(Has("3.csg"));
}

TEST_F(RemoveGuideTest, RemovingRenumbersAndDeletesTheCompiledDocumentsFromItOn) {
  const std::vector<GuideSpec> guides = FiveGuides();
  PutGuides(guides);
  for (int i = 1; i <= 5; ++i) Put(std::to_string(i) + ".csg", "compiled " + std::to_string(i));
  // S opens the list, two Downs select guide 3, and Enter on the empty file name removes it
  // without a copy. Guides 4 and 5 then move down to numbers 3 and 4, and 5.sgl goes.
  RunToPrompt("S<Down><Down>R<Enter>");
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Guide 1", "Guide 2", "Guide 4", "Guide 5"}));
  EXPECT_EQ(Get("1.sgl"), DosLines(guides[0].lines));
  EXPECT_EQ(Get("2.sgl"), DosLines(guides[1].lines));
  EXPECT_EQ(Get("3.sgl"), DosLines(guides[3].lines));
  EXPECT_EQ(Get("4.sgl"), DosLines(guides[4].lines));
  EXPECT_FALSE(Has("5.sgl"));
  // Guides 1 and 2 keep their numbers, so their compiled documents stay valid. From 3 on, a number
  // now means another guide or none, so those documents must go.
  EXPECT_EQ(Get("1.csg"), "compiled 1");
  EXPECT_EQ(Get("2.csg"), "compiled 2");
  for (const char* gone : {"3.csg", "4.csg", "5.csg", "~sgl~.tmp"}) EXPECT_FALSE(Has(gone)) << gone;
  EXPECT_EQ(GuideCount, 4);
  // The selection moves to the guide before the removed one, here 2, which stands on row 6 with
  // guide 1 on top.
  EXPECT_EQ(CurrentGuide, 2);
  EXPECT_EQ(GuideListTop, 1);
  EXPECT_EQ(Attr(30, 6), 3 << 4);

  // Opening the guide now numbered 3 compiles it from its own source.
  NextRun();
  // A 3.csg that had outlived the removal could show the text of the old guide 3 here; both the
  // title and the section must be those of "Guide 4".
  RunToPrompt("S<Down><Down><Enter>");
  EXPECT_EQ(DocTitle, "Guide 4");
  EXPECT_NE(Get("3.csg").find("[Section 4]"), std::string::npos);
}

// Removing guide 12 of 20 selects 11 with guide 3 on top, which puts the bar on row 11 - 3 + 5 =
// 13. Removing the first guide has none before it, so the selection stays at 1, even when the list
// is then empty.
TEST_F(RemoveGuideTest, SelectionAfterRemoving) {
  struct Case {
    int count, removed, current, top;
  };
  for (const Case& c : {Case{20, 12, 11, 3}, Case{5, 1, 1, 1}, Case{1, 1, 1, 1}}) {
    SCOPED_TRACE("guide " + std::to_string(c.removed) + " of " + std::to_string(c.count));
    NextRun();
    // The first case leaves up to 20 sources, more than the later cases write, so all of them are
    // cleared.
    for (int i = 1; i <= 20; ++i) Remove(std::to_string(i) + ".sgl");
    PutNumberedGuides(c.count);
    // The keys hold no arrow, so the guide to be removed has to be the selected one from the
    // start, which the configuration brings about.
    PutConfig(c.removed, true);
    RunToPrompt("SR<Enter>");
    EXPECT_EQ(GuideCount, c.count - 1);
    EXPECT_EQ(CurrentGuide, c.current);
    EXPECT_EQ(GuideListTop, c.top);
    if (c.count == 1) {
      EXPECT_EQ(Get("sorvel.sgl"), "");
      EXPECT_NE(Row(3).find("***EMPTY***"), std::string::npos);
    } else {
      EXPECT_EQ(Attr(30, c.current - c.top + 5), 3 << 4);
    }
  }
}

// With guide 2 removed, number 4 now means another guide and number 2 names the guide that went,
// so both are reset to 0, for none. Number 1 lies below the removal and is kept.
TEST_F(RemoveGuideTest, TheLastCompiledGuideIsForgottenWhenItsNumberGoes) {
  struct Case {
    int compiled, removed, after;
  };
  for (const Case& c : {Case{4, 2, 0}, Case{2, 2, 0}, Case{1, 2, 1}}) {
    SCOPED_TRACE(std::to_string(c.compiled) + " compiled, " + std::to_string(c.removed));
    NextRun();
    PutNumberedGuides(5);
    LoadGuideList();
    CompiledGuide = c.compiled;
    CurrentGuide = c.removed;
    con->Keys("<Enter>");
    RemoveGuide();
    EXPECT_EQ(CompiledGuide, c.after);
  }
}

TEST_F(RemoveGuideTest, EscCancels) {
  PutNumberedGuides(3);
  Put("2.csg", "compiled");
  LoadGuideList();
  CurrentGuide = 2;
  // Unlike Esc at the add prompt, which clears the offered name, Esc here drops what was typed and
  // keeps the earlier name.
  SaveToName = "old.txt";
  con->Keys("new.txt<Esc>");
  RemoveGuide();
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Guide 1", "Guide 2", "Guide 3"}));
  EXPECT_TRUE(Has("2.csg"));
  EXPECT_TRUE(Has("3.sgl"));
  EXPECT_FALSE(Has("new.txt"));
  EXPECT_EQ(SaveToName, "old.txt");
  EXPECT_EQ(CurrentGuide, 2);
}

TEST_F(RemoveGuideTest, PromptAndRemovingMessageWithoutSaving) {
  PutNumberedGuides(3);
  LoadGuideList();
  CurrentGuide = 2;
  SaveToName = "";
  con->Keys("<Enter>");
  RemoveGuide();
  EXPECT_EQ(Row(16), CenterText("Study Guide #2 will be removed", 80));
  EXPECT_EQ(Row(18), CenterText("Type a VALID DOS filename to save it to first,", 80));
  EXPECT_EQ(Row(19), CenterText("(blank) Enter = Remove only, Esc = Cancel Remove", 80));
  // This row has a fixed indent of 20 blanks and is not centred, which leaves room for the name to
  // the right of the label.
  EXPECT_EQ(Row(20), std::string(20, ' ') + "Save to disk file:");
  EXPECT_EQ(Row(22), CenterText("*** REMOVING YOUR STUDY GUIDE ***", 80));
  EXPECT_EQ(Attr(30, 22), 11);  // steady without a save
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Guide 1", "Guide 3"}));
}

TEST_F(RemoveGuideTest, SavingFirstWritesTheGuideFile) {
  // The trailing blanks in the title and in the last line show that the copy is written byte for
  // byte, with the title as its first line.
  PutGuides({{"First", {"GEN 1:1"}}, {"Second  ", {"[Head]", "GEN 1:2-4 "}}});
  LoadGuideList();
  CurrentGuide = 2;
  con->Keys("keep.txt<Enter>");
  RemoveGuide();
  EXPECT_EQ(Get("keep.txt"), DosLines({"Second  ", "[Head]", "GEN 1:2-4 "}));
  EXPECT_EQ(SaveToName, "keep.txt");
  EXPECT_EQ(Row(22), CenterText("*** REMOVING YOUR STUDY GUIDE ***", 80));
  EXPECT_EQ(Attr(30, 22), 11 + 128);  // blinks after a save
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"First"}));
  EXPECT_FALSE(Has("2.sgl"));
}

TEST_F(RemoveGuideTest, ARemovedGuideSavedAndAddedAgainComesBackTheSame) {
  // The trailing blank and the semicolon with no blank before it are what a careless clean-up
  // would damage on the way back in.
  const std::vector<std::string> lines = {"[The law]", "EXO 2:1-3", "GEN 1:1 ", "GEN 1:3;x"};
  PutGuides({{"One", {"GEN 1:1"}}, {"Two: the law", lines}, {"Three", {"REV 1:1"}}});
  // The second guide is saved and removed, then added from the same file. An add appends, so it
  // returns as number 3 and "Three" moves to number 2.
  RunToPrompt("S<Down>Rtwo.txt<Enter>Atwo.txt<Enter>");
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"One", "Three", "Two: the law"}));
  EXPECT_EQ(Get("3.sgl"), DosLines(lines));
  EXPECT_EQ(Get("2.sgl"), DosLines({"REV 1:1"}));
  EXPECT_EQ(CurrentGuide, 3);
}

// A save that fails keeps the guide, tells why on row 22 with the warning, and keeps
// the name for the next remove.
struct SaveFailure {
  const char* name;
  const char* target;
  const char* message;
};

TEST_F(RemoveGuideTest, SaveFailuresKeepTheGuide) {
  const SaveFailure cases[] = {
      {"missing directory", "nodir/x.txt", "*** PATH NOT FOUND ***"},
      {"directory", "adir", "*** FILE ACCESS DENIED ***"},
      {"read-only file", "ro.txt", "*** FILE ACCESS DENIED ***"},
      {"no spooler", "PRN", "*** DRIVE NOT READY ***"},
      {"spooler fails", "LPT1", "*** CAN'T WRITE TO DISK -- ERROR# 160 ***"},
      {"no handles", "x.txt", "*** TOO MANY OPEN FILES ***"},
      {"other error", "y.txt", "*** CAN'T WRITE TO DISK -- ERROR# 101 ***"},
  };
  for (const SaveFailure& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string what = c.name;
    if (what == "read-only file" && geteuid() == 0) continue;  // root writes anyway
    NextRun();
    PutNumberedGuides(3);
    Put("2.csg", "compiled");
    // Putting a file inside it makes "adir" a directory, so a save under that name must be denied.
    Put("adir/inside", "");
    // A pass before this one left the file read-only, which would stop it from being written
    // again.
    Remove("ro.txt");
    Put("ro.txt", "mine");
    chmod(Path("ro.txt").c_str(), 0444);
    if (what == "no spooler") NoSpooler();
    if (what == "spooler fails") StandInSpooler("cat >/dev/null; exit 1");
    LoadGuideList();
    CurrentGuide = 2;
    con->Keys(std::string(c.target) + "<Enter>");
    // Arming the fault last makes operation 1 the first one that RemoveGuide itself does, not one
    // of the set-up's.
    if (what == "no handles") InjectFileFault(1, 4);
    if (what == "other error") InjectFileFault(1, 101);
    RemoveGuide();
    InjectFileFault(0, 0);
    EXPECT_EQ(Row(22), CenterText(c.message, 80));
    EXPECT_EQ(Attr(40, 22), 11 + 128);
    EXPECT_EQ(con->ErrorBeeps(), 2);
    EXPECT_GE(con->Clock().count(), 5000);
    // The list, the sources and the compiled document must all be as before: nothing may be
    // removed until the copy has been written.
    EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Guide 1", "Guide 2", "Guide 3"}));
    EXPECT_TRUE(Has("3.sgl"));
    EXPECT_TRUE(Has("2.csg"));
    EXPECT_EQ(GuideCount, 3);
    EXPECT_EQ(SaveToName, c.target);
  }
}

TEST_F(RemoveGuideTest, TheFailedNameIsOfferedAtTheNextRemove) {
  PutNumberedGuides(2);
  // The first remove fails on the missing directory, and the second R must show the same name,
  // ready to be corrected.
  RunToPrompt("SRnodir/x.txt<Enter>R");
  EXPECT_EQ(Row(20), std::string(20, ' ') + "Save to disk file: nodir/x.txt");
}

}  // namespace
