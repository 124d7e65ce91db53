// A verse's notes: the document made from small notes files (each commentary's notes
// that cover the verse under its heading, the Treasury in the Psalms only, a book's
// notes for a book of one chapter, the related verses nearest first with the rest
// counted, the references the notes cite, a line for each empty part), what is refused,
// and the notes in whole runs of the reader: C, G on a reference of the notes, and what
// the exit records.
#include "text/verse_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notes_fixture.h"
#include "reader/goto.h"
#include "reader/history.h"
#include "shell/globals.h"

namespace {

const VersePlace kGen1v3{1, 1, 3};

class VerseNotesTest : public NotesTest {
 protected:
  std::vector<std::string> Notes(const VersePlace& verse) {
    VerseNotes notes;
    std::string error;
    EXPECT_EQ(BuildVerseNotes(verse, notes, error), NotesMade::kMade) << error;
    title = notes.title;
    return notes.lines;
  }
  std::string title;
};

TEST_F(VerseNotesTest, EachCommentaryThenTheRelatedVersesNearestFirstThenTheCitedOnes) {
  EXPECT_EQ(Notes(kGen1v3),
            (std::vector<std::string>{
                Heading("Matthew Henry's Concise Commentary"),
                "",
                "GEN 1:1-5",
                "Verses 1-5",
                "",
                "The first section, as EXO 2:10 tells.",
                "",
                Heading("Scofield Reference Notes (1917)"),
                "",
                "GEN 1",
                "On the chapter.",
                "",
                "GEN 1:3",
                "light",
                "",
                "Light, EXO 1:7; REV 1:16; and GEN 1:3.",
                "",
                Heading("Related verses"),
                "From Nave's Topical Bible, each topic that lists the verse, nearest first:",
                "",
                "Creation",
                "  EXO 2:10",
                "",
                "Light",
                "  GEN 1:4; GEN 1:1; GEN 1:14-18; GEN 1:20; GEN 1:22; GEN 1:24; GEN 1:26;",
                "  GEN 1:28; GEN 1:30; GEN 2:5; GEN 3:1; EXO 1:7 (and 2 more)",
                "",
                "Cited in the notes:",
                "  EXO 1:7; EXO 2:10; REV 1:16",
            }));
  EXPECT_EQ(title, "Notes on Genesis 1:3");
}

TEST_F(VerseNotesTest, EveryEmptyPartSaysSoInOneLine) {
  EXPECT_EQ(Notes({1, 2, 1}),
            (std::vector<std::string>{
                Heading("Matthew Henry's Concise Commentary: nothing on this verse"),
                "",
                Heading("Scofield Reference Notes (1917): nothing on this verse"),
                "",
                Heading("Related verses"),
                "No topic of Nave's Topical Bible lists this verse.",
                "",
                "The notes cite no other verse.",
            }));
}

TEST_F(VerseNotesTest, TheTreasuryInThePsalmsOnlyWithThePsalmsNotesAndTheVersesOwn) {
  const std::vector<std::string> psalm = Notes({19, 23, 1});
  const std::vector<std::string> treasury = {
      Heading("The Treasury of David (C. H. Spurgeon)"),
      "",
      "PSA 23  Psalm 23 OVERVIEW",
      "The shepherd psalm.",
      "",
      "PSA 23:1  EXPOSITION",
      "On the first verse.",
      "",
  };
  ASSERT_GE(psalm.size(), 4 + treasury.size());
  EXPECT_EQ(std::vector<std::string>(psalm.begin() + 4, psalm.begin() + 4 + treasury.size()),
            treasury);
  EXPECT_EQ(psalm[4 + treasury.size()], Heading("Related verses"));
  for (const std::string& line : Notes(kGen1v3))
    EXPECT_EQ(line.find("Treasury"), std::string::npos) << line;
}

TEST_F(VerseNotesTest, ABookOfOneChapterHasTheNotesOnTheWholeBook) {
  const std::vector<std::string> jude = Notes({65, 1, 5});
  ASSERT_GE(jude.size(), 4u);
  EXPECT_EQ(jude[0], Heading("Matthew Henry's Concise Commentary"));
  EXPECT_EQ(jude[2], "JUD");
  EXPECT_EQ(jude[3], "The whole letter.");
  EXPECT_EQ(title, "Notes on Jude 1:5");
}

TEST_F(VerseNotesTest, RefusedWithoutNotesOrForAVerseNotInTheBible) {
  VerseNotes notes;
  std::string error;
  EXPECT_EQ(BuildVerseNotes({1, 4, 1}, notes, error), NotesMade::kNoSuchVerse);
  EXPECT_EQ(error, "there is no verse Genesis 4:1");
  EXPECT_EQ(BuildVerseNotes({1, 1, 32}, notes, error), NotesMade::kNoSuchVerse);
  Remove("notes/nave/chapters.txt");
  EXPECT_EQ(BuildVerseNotes(kGen1v3, notes, error), NotesMade::kNoNotes);
  EXPECT_EQ(error, "this data directory has no notes (make data builds them)");
}

TEST_F(VerseNotesTest, ABrokenNotesFileIsSaidInItsPartAndTheRestStands) {
  Put("notes/scofield/GEN001.txt", "text before any key\r\n");
  const std::vector<std::string> lines = Notes(kGen1v3);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[7], Heading("Scofield Reference Notes (1917): nothing on this verse"));
  EXPECT_EQ(lines[8], "*** notes\\scofield\\GEN001.txt: line 1: text before the first note ***");
  EXPECT_EQ(lines[10], Heading("Related verses"));
}

// In whole runs: the small data set opens Genesis at its first verse, one line a verse.
class NotesScenario : public NotesTest {};

TEST_F(NotesScenario, COpensTheNotesOfTheTopRowsVerseUnderATitleNamingIt) {
  RunToPrompt("<Down><Down>c");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Notes on Genesis 1:3");
  EXPECT_EQ(Row(2), Heading("Matthew Henry's Concise Commentary"));
  EXPECT_EQ(Row(3), "\xFF") << "a blank row, as the loader keeps one";
  EXPECT_EQ(Row(4), "GEN 1:1-5");
  EXPECT_EQ(Row(9), Heading("Scofield Reference Notes (1917)"));
  EXPECT_EQ(Attr(1, 1), 0x30) << "the top bar in its colours";
}

TEST_F(NotesScenario, GOffersTheFirstReferenceOnTheTopRowAndGoesThereInAnotherBook) {
  // Row 7 of the notes cites EXO 2:10; four lines down it is the top row.
  RunToPrompt("<Down><Down>c<Down><Down><Down><Down><Down>g");
  EXPECT_EQ(Row(2), "The first section, as EXO 2:10 tells.");
  EXPECT_EQ(Row(25), " Go to reference: Exodus 2:10" + std::string(21, ' ') + "Enter=Go, Esc=Back");
  NextRun();
  RunToPrompt("<Down><Down>c<Down><Down><Down><Down><Down>g<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Exodus");
  EXPECT_EQ(Row(2), "EXO 2:10 Text of EXO 2:10.");
}

TEST_F(NotesScenario, GToARelatedVerseThenBackToTheNotesThenBackToTheVerse) {
  // Down to the related verses of Light (row 27 of the notes): GEN 1:4 is offered first.
  const std::string toLight = "<Down><Down>c" + std::string() +
                              "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
                              "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
                              "<Down><Down><Down><Down>";
  RunToPrompt(toLight + "g<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 1:4 Text of GEN 1:4.");
  NextRun();
  RunToPrompt(toLight + "g<Enter>b");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Notes on Genesis 1:3");
  EXPECT_EQ(Row(2), "  GEN 1:4; GEN 1:1; GEN 1:14-18; GEN 1:20; GEN 1:22; GEN 1:24; GEN 1:26;")
      << "back on the row that was on top";
  NextRun();
  RunToPrompt(toLight + "g<Enter>bb");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 1:3 Text of GEN 1:3.");
  NextRun();
  // And forward again, to the notes made afresh from their id.
  RunToPrompt(toLight + "g<Enter>bb<Alt-Right>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Notes on Genesis 1:3");
  EXPECT_EQ(Row(2), "  GEN 1:4; GEN 1:1; GEN 1:14-18; GEN 1:20; GEN 1:22; GEN 1:24; GEN 1:26;");
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(NotesScenario, BackToNotesThatAreGoneSaysSoAndStays) {
  // The notes went from the directory between C and the way back: B cannot make them.
  RunToPrompt("<Down><Down>c<Down><Down><Down><Down><Down>g<Enter>");
  Remove("notes/nave/chapters.txt");
  EXPECT_FALSE(GoBack());
  EXPECT_EQ(con->ErrorBeeps(), 1);
  EXPECT_EQ(DocTitle, "Exodus");
  ASSERT_NE(PageStart, nullptr);
  EXPECT_EQ(PageStart->text, "EXO 2:10 Text of EXO 2:10.");
}

TEST_F(NotesScenario, ARowWithoutAReferenceOffersTheVerseOfTheNotesOrTheTopRowsVerse) {
  // The heading holds none: G offers the verse the notes are on, and goes back to it.
  RunToPrompt("<Down><Down>cg");
  EXPECT_EQ(Row(25), " Go to reference: Genesis 1:3" + std::string(21, ' ') + "Enter=Go, Esc=Back");
  NextRun();
  RunToPrompt("<Down><Down>cg<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 1:3 Text of GEN 1:3.");
  NextRun();
  RunToPrompt("<Down><Down>g");
  EXPECT_EQ(Row(25), " Go to reference: Genesis 1:3" + std::string(21, ' ') + "Enter=Go, Esc=Back");
}

TEST_F(NotesScenario, CFromTheNotesOpensTheNotesOfTheReferenceOnTheTopRow) {
  RunToPrompt("<Down><Down>c<Down><Down><Down><Down><Down>c");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Notes on Exodus 2:10");
  EXPECT_EQ(Row(2), Heading("Matthew Henry's Concise Commentary: nothing on this verse"));
}

TEST_F(NotesScenario, WithoutAVerseOrWithoutNotesCIsRefusedAndThePageStays) {
  // The notes' first row holds no reference and the notes hold no verse: a beep alone.
  RunToPrompt("<Down><Down>cc");
  EXPECT_EQ(con->ErrorBeeps(), 1);
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Notes on Genesis 1:3");
  NextRun();
  Remove("notes/nave/chapters.txt");
  RunToPrompt("<Down><Down>c");
  EXPECT_EQ(con->ErrorBeeps(), 1);
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 1:3 Text of GEN 1:3.");
}

TEST_F(NotesScenario, TheExitRecordsTheVerseReadBeforeTheNotes) {
  EXPECT_EQ(Run("<Down><Down>c<PgDn><Alt-X>"), 0);
  const std::string config = Get("sorvel.cfg");
  EXPECT_NE(config.find("Last_File_Read = KJV 1\r\n"), std::string::npos) << config;
  EXPECT_NE(config.find("Last_Line_Read = 3\r\n"), std::string::npos) << config;
}

}  // namespace
