// The notes of verses in the data directory `make data` built: the known notes of a few
// verses in their places, and, for the first verse of every chapter, a document whose
// rows fit the screen and whose every reference the reference reader reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/built_data.h"
#include "text/note_file.h"
#include "text/related_file.h"
#include "text/verse_notes.h"

namespace {

// Makes the notes of a verse from the built data and looks for lines in them. The working
// directory belongs to the whole process, so SetUp remembers it before moving into the data
// directory and TearDown moves back, leaving later tests where they expect to be. One test looks
// for known lines at three verses; the other walks through the chapters of the versification and
// puts each reference found in the notes through the reference reader.
class BuiltNotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    ASSERT_EQ(chdir(BuiltData().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(cwd_), 0); }

  static std::vector<std::string> Notes(const VersePlace& verse) {
    VerseNotes notes;
    std::string error;
    EXPECT_EQ(BuildVerseNotes(verse, notes, error), NotesMade::kMade) << error;
    return notes.lines;
  }
  static bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

 private:
  char cwd_[4096];
};

TEST_F(BuiltNotesTest, KnownNotesStandInTheirParts) {
  const std::vector<std::string> john = Notes({43, 3, 16});
  EXPECT_TRUE(Holds(john, NotesHeading("Matthew Henry's Concise Commentary")));
  EXPECT_TRUE(Holds(john, "JOH 3:1-21")) << "the section that covers the verse";
  EXPECT_TRUE(Holds(john, NotesHeading("Scofield Reference Notes (1917)")));
  EXPECT_TRUE(Holds(john, "JOH 3:16")) << "Scofield's note on the verse";
  EXPECT_FALSE(Holds(john, "JOH 3:3")) << "nor on another verse";
  EXPECT_TRUE(Holds(john, "Cited in the notes:"));
  const auto related = std::find(john.begin(), john.end(), NotesHeading("Related verses"));
  ASSERT_NE(related, john.end());
  // The iterator is indexed, so this is the line just after the heading; the assertion before it
  // keeps the access inside the document.
  EXPECT_EQ(related[1],
            "From Nave's Topical Bible, each topic that lists the verse, nearest first:");

  const std::vector<std::string> psalm = Notes({19, 23, 1});
  EXPECT_TRUE(Holds(psalm, NotesHeading("The Treasury of David (C. H. Spurgeon)")));
  EXPECT_TRUE(Holds(psalm, "PSA 23:1  EXPOSITION"));
  EXPECT_FALSE(Holds(psalm, "PSA 23:2  EXPOSITION"));

  const std::vector<std::string> obadiah = Notes({31, 1, 3});
  EXPECT_TRUE(Holds(obadiah, NotesHeading("Matthew Henry's Concise Commentary")));
}

TEST_F(BuiltNotesTest, EveryChaptersFirstVerseHasNotesThatFitAndReadAsReferences) {
  std::string error;
  {
    // A fatal check on one verse first: without usable notes the test stops here instead of
    // failing again for each chapter.
    VerseNotes probe;
    ASSERT_EQ(BuildVerseNotes({1, 1, 1}, probe, error), NotesMade::kMade) << error;
  }
  Versification versification;
  ASSERT_TRUE(versification.Parse(WholeFile(BuiltData() / "notes/nave/chapters.txt"), error))
      << error;
  int chaptersSeen = 0, withTopics = 0;
  for (int book = 1; book <= 66; ++book) {
    // LastVerse gives 0 for a chapter that is not there, which ends the book without a table of
    // chapter counts.
    for (int chapter = 1; versification.LastVerse(book, chapter) > 0; ++chapter) {
      ++chaptersSeen;
      const VersePlace verse{book, chapter, 1};
      for (const std::string& line : Notes(verse)) {
        EXPECT_LE(line.size(), 79u) << line;
        for (const NoteReference& r : FindNoteReferences(line)) {
          std::vector<ReferenceSpan> spans;
          EXPECT_TRUE(ParseReferenceList(line.substr(r.begin, r.length), spans))
              << ReferenceBookCode(book) << " " << chapter << ": " << line;
        }
        // Searching backwards from position 0 can match only at the start of the line, so this
        // tests for a prefix.
        if (line.rfind("From Nave's", 0) == 0) ++withTopics;
      }
    }
  }
  // The 66 books have 1189 chapters; a smaller count would mean that the loop ended early and left
  // chapters unchecked.
  EXPECT_EQ(chaptersSeen, 1189);
  EXPECT_GT(withTopics, 1000) << "most chapters' first verses are listed under a topic";
}

}  // namespace
