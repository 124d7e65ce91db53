// The word study in the pager as the user meets it: the word pick (L, Left, Right, the
// bottom row, Esc, Enter), the lexicon entry document and F there, the marks on the
// words that carry the number in the results, the two display settings (A, R) on the
// screen and in the configuration, and the pick refused where no word carries a number.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "find_fixture.h"
#include "reader/lexicon_entry.h"
#include "shell/globals.h"

namespace {

class WordStudyTest : public FindScenario {
 protected:
  // Row 2 shows John 4:10's first line (G puts the verse on the top row).
  static constexpr const char* kToJohn410 = "Gjoh 4:10<Enter>";

  // The attribute of every cell of [from, from + length) on the row, or 0 when they differ.
  uint8_t AttrOf(int row, int from, int length) const {
    const uint8_t first = Attr(from, row);
    for (int c = from; c < from + length; ++c)
      if (Attr(c, row) != first) return 0;
    return first;
  }

  // A fresh data set, program state and console.
  void Fresh() {
    TearDown();
    SetUp();
  }

  bool Beeped() const {
    for (const RecordedTone& tone : con->Tones())
      if (tone.hz != 0) return true;
    return false;
  }
};

constexpr uint8_t kText = 0x0B, kPicked = 0x30, kMarked = 0x0E;

TEST_F(WordStudyTest, PickRightTwiceEnterTheEntryThenFindMarksTheNumber) {
  RunToPrompt(std::string(kToJohn410) + "L");
  ASSERT_EQ(Row(2).rfind("JOH 4:10 Jesus answered", 0), 0u) << Row(2);
  // "Jesus" (G2424) picked, at columns 10-14 behind "JOH 4:10 ".
  EXPECT_EQ(AttrOf(2, 10, 5), kPicked);
  EXPECT_EQ(Attr(15, 2), kText);
  EXPECT_EQ(Row(25).rfind(" G2424 I", 0), 0u) << Row(25);  // and the transliteration
  EXPECT_NE(Row(25).find("Enter=Lexicon, Esc=Done"), std::string::npos);

  RunToPrompt(std::string(kToJohn410) + "L<Right><Right>");
  // "gift" (G1431): the first two words plain again.
  EXPECT_EQ(AttrOf(2, 10, 5), kText);
  EXPECT_EQ(AttrOf(2, 16, 8), kText);
  EXPECT_EQ(AttrOf(2, 64, 4), kPicked);
  EXPECT_EQ(Row(25).rfind(" G1431 d", 0), 0u) << Row(25);

  RunToPrompt(std::string(kToJohn410) + "L<Right><Right><Enter>");
  EXPECT_EQ(Row(1).rfind(" Sorvel \x03 KJV \x03 Lexicon: G1431 d", 0), 0u) << Row(1);
  EXPECT_EQ(Row(2).rfind("Strong's G1431 (Greek)", 0), 0u) << Row(2);
  EXPECT_NE(Row(3 + 2).find("a gratuity:--gift."), std::string::npos) << Row(5);
  EXPECT_EQ(ShownLexiconEntry(), (StrongsNumber{'G', 1431}));

  RunToPrompt(std::string(kToJohn410) + "L<Right><Right><Enter>F");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Find: G1431");
  EXPECT_EQ(Row(2), "    [Sorvel Find: G1431 -- 1 verse found]");
  EXPECT_EQ(Row(5).rfind("JOH 4:10 Jesus answered", 0), 0u) << Row(5);
  EXPECT_EQ(AttrOf(5, 64, 4), kMarked);  // "gift"
  EXPECT_EQ(AttrOf(5, 10, 5), kText);
  EXPECT_EQ(LastFoundSearch, "G1431");
}

// Each run from a fresh start, so that the history holds only its own jumps.
TEST_F(WordStudyTest, BackFromTheResultsToTheEntryAndBackToTheVerse) {
  RunToPrompt(std::string(kToJohn410) + "L<Right><Right><Enter>FB");
  EXPECT_EQ(Row(1).rfind(" Sorvel \x03 KJV \x03 Lexicon: G1431 d", 0), 0u) << Row(1);
  EXPECT_EQ(ShownLexiconEntry(), (StrongsNumber{'G', 1431}));
  Fresh();
  RunToPrompt(std::string(kToJohn410) + "L<Right><Right><Enter>FBB");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 John");
  EXPECT_EQ(Row(2).rfind("JOH 4:10 Jesus answered", 0), 0u) << Row(2);
  EXPECT_EQ(ShownLexiconEntry(), std::nullopt);
  // And forward to the entry again.
  Fresh();
  RunToPrompt(std::string(kToJohn410) + "L<Right><Right><Enter>FBB<Alt-Right>");
  EXPECT_EQ(ShownLexiconEntry(), (StrongsNumber{'G', 1431}));
}

TEST_F(WordStudyTest, LeftAndRightStopAtTheEndsAndEscEndsThePick) {
  RunToPrompt(std::string(kToJohn410) + "L<Left>");
  EXPECT_TRUE(Beeped());
  EXPECT_EQ(AttrOf(2, 10, 5), kPicked);
  con->ClearTones();
  RunToPrompt(std::string(kToJohn410) + "L<Right><Esc>");
  EXPECT_EQ(AttrOf(2, 16, 8), kText);
  EXPECT_EQ(Row(25),
            " \x18\x19 PgUp/Down, Home/End, Esc=Books, I=Index, S=Study, W=Write, Alt-X Exit");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 John");
  // The pick goes on over the words of the following verses on the page, across the
  // rows of a verse: John 4:10 has eight tagged words, then 7:38's "believeth".
  RunToPrompt(std::string(kToJohn410) +
              "L<Right><Right><Right><Right><Right><Right><Right><Right>");
  EXPECT_EQ(Row(25).rfind(" G4100", 0), 0u) << Row(25);
}

TEST_F(WordStudyTest, AWordWithoutAnEntryLeavesThePage) {
  // "God" (G2316) is tagged, but the lexicon of the fixture has no entry for it.
  RunToPrompt(std::string(kToJohn410) + "L<Right><Right><Right><Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 John");
  EXPECT_EQ(Row(2).rfind("JOH 4:10 Jesus answered", 0), 0u);
  EXPECT_TRUE(Beeped());
}

TEST_F(WordStudyTest, ThePickIsRefusedWhereNoWordCarriesANumber) {
  Remove("sorvel.tag");
  RunToPrompt(std::string(kToJohn410) + "L");
  EXPECT_TRUE(Beeped());
  EXPECT_EQ(AttrOf(2, 10, 5), kText);
  EXPECT_EQ(Row(25).rfind(" \x18\x19 PgUp/Down", 0), 0u);
}

TEST_F(WordStudyTest, TheSettingsColourTheWordsAndAreSavedAtExit) {
  // John 4:10: Christ's words begin with "If" (screen column 44 of row 2) and run to the
  // verse's end; "it is" (row 3, columns 14 to 18) is the translators' addition.
  RunToPrompt(std::string(kToJohn410) + "R");
  EXPECT_EQ(AttrOf(2, 1, 43), kText);
  EXPECT_EQ(AttrOf(2, 44, 27), 0x0C);  // light red
  EXPECT_EQ(AttrOf(3, 14, 5), 0x0C);
  // (A run in the tests leaves the settings as it had them; a new process starts off.)
  WordsOfChristRed = false;
  RunToPrompt(std::string(kToJohn410) + "A");
  EXPECT_EQ(AttrOf(2, 1, 70), kText);
  EXPECT_EQ(AttrOf(3, 14, 5), 0x03);  // dim
  EXPECT_EQ(AttrOf(3, 1, 13), kText);
  AddedWordsDim = false;
  RunToPrompt(std::string(kToJohn410) + "AR");
  EXPECT_EQ(AttrOf(3, 14, 5), 0x04);  // both: dim red
  EXPECT_EQ(AttrOf(3, 1, 13), 0x0C);
  // Switched back off, the page is as it always was.
  AddedWordsDim = WordsOfChristRed = false;
  RunToPrompt(std::string(kToJohn410) + "ARAR");
  EXPECT_EQ(AttrOf(3, 1, 70), kText);

  EXPECT_EQ(Run(std::string(kToJohn410) + "AR<Alt-X>"), 0);
  const std::string config = Get("sorvel.cfg");
  EXPECT_NE(config.find("\r\nAdded_Words_Dim = YES\r\n"), std::string::npos) << config;
  EXPECT_NE(config.find("\r\nWords_Of_Christ_Red = YES\r\n"), std::string::npos) << config;
  EXPECT_NE(config.find(";ADDED WORDS DIM"), std::string::npos) << config;
  // Read back at the next start (the page opens in the colours), and switched off: the
  // lines stay, saying NO.
  AddedWordsDim = WordsOfChristRed = false;
  RunToPrompt("");
  EXPECT_TRUE(AddedWordsDim);
  EXPECT_TRUE(WordsOfChristRed);
  EXPECT_EQ(AttrOf(3, 14, 5), 0x04);
  EXPECT_EQ(Run("AR<Alt-X>"), 0);
  const std::string after = Get("sorvel.cfg");
  EXPECT_NE(after.find("\r\nAdded_Words_Dim = NO\r\n"), std::string::npos) << after;
  EXPECT_NE(after.find("\r\nWords_Of_Christ_Red = NO\r\n"), std::string::npos) << after;
}

TEST_F(WordStudyTest, TheExportWritesPlainTextWithTheSettingsOn) {
  RunToPrompt(std::string(kToJohn410) + "ARWout.txt<Enter>");
  const std::string out = Get("OUT.TXT");
  EXPECT_NE(out.find("JOH 4:10 Jesus answered and said unto her, If thou knewest"),
            std::string::npos)
      << out;
  for (char c : out) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= ' ' && c < 127)) << int(c);
}

TEST_F(WordStudyTest, WithBothSettingsOffTheConfigurationIsLeftAsItWas) {
  EXPECT_EQ(Run("ARAR<Alt-X>"), 0);
  EXPECT_EQ(Get("sorvel.cfg").find("Added_Words"), std::string::npos);
  EXPECT_EQ(Get("sorvel.cfg").find("Words_Of_Christ"), std::string::npos);
}

TEST_F(WordStudyTest, TheExitAfterAnEntryRecordsTheDocumentReadBefore) {
  EXPECT_EQ(Run(std::string(kToJohn410) + "L<Enter><Alt-X>"), 0);
  const std::string config = Get("sorvel.cfg");
  EXPECT_NE(config.find("Last_File_Read = KJV 43"), std::string::npos) << config;
  EXPECT_EQ(config.find("LEX"), std::string::npos) << config;
}

}  // namespace
