// Writing a guide to files and devices (with the form feed rule and the failures told
// like the remove's save), and the keep-compiled option with the configuration it
// rewrites.
#include "guides/write_guide.h"

#include <string>
#include <vector>

#include "console/helpers.h"
#include "guide_fixture.h"
#include "guides/guide_list.h"
#include "shell/globals.h"

namespace {

// Drives the guide dialogues by typed keys and checks what they leave behind: files, spooled
// output, screen rows, beeps and settings. Most write tests queue the keys and call WriteGuide
// directly on the guide that SetUp made current, while the option tests use GuideOptions in the
// same way. Others go through RunToPrompt, where the menu keys themselves lead to the dialogue.
// Tests that loop over whole runs call NextRun first and must then build their state again.
const std::string kFormFeedLine = "\f\r\n";

class WriteGuideTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    // The blanks at the ends of the title and of a reference, and the text after the semicolon,
    // are there to show that writing trims and changes nothing.
    PutGuides({{"Morning", {"GEN 1:1"}}, {"The law  ", {"[Tables]", "EXO 2:1-3 ", "GEN 1:3;x"}}});
    LoadGuideList();
    CurrentGuide = 2;
  }

  // The keys must be queued before the call, because WriteGuide reads them while it runs and
  // returns only when the dialogue is over.
  void WriteTo(const std::string& keys) {
    con->Keys(keys);
    WriteGuide();
  }

  // The title goes first, as a line of its own, and then the guide's lines in order.
  const std::string written_ = DosLines({"The law  ", "[Tables]", "EXO 2:1-3 ", "GEN 1:3;x"});
};

TEST_F(WriteGuideTest, ToADiskFileWithoutFormFeed) {
  WriteTo("myguide.txt<Enter>");
  // The name typed in small letters is a file in capitals on disk, while row 22 keeps it as typed.
  EXPECT_EQ(Get("MYGUIDE.TXT"), written_);
  EXPECT_EQ(Row(16), CenterText("Write Study Guide #2, Esc=Cancel", 80));
  // Row gives a row without its trailing blanks, so the blank that ends the centred text is added
  // back before comparing.
  EXPECT_EQ(Row(18) + " ", CenterText("VALID DOS filename to write to disk, ", 80));
  EXPECT_EQ(Row(19), CenterText("or the location of your printer", 80));
  EXPECT_EQ(Row(20), CenterText("(ie. PRN, LPT1, LPT2, COM1, COM2, etc.)", 80));
  EXPECT_EQ(Row(22), std::string(24, ' ') + "Write to: myguide.txt");
  EXPECT_EQ(Row(24), CenterText("*** WRITING YOUR STUDY GUIDE ***", 80));
  EXPECT_EQ(Attr(30, 24), 11 + 128);
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

// The form feed goes to every name found in " PRN LPT1 LPT2 LPT3 COM1 COM2 COM3 COM4
// AUX ", so these plain files get one too, and LPT4, a plain file, does not.
TEST_F(WriteGuideTest, FormFeedByTheSubstringRule) {
  struct Case {
    const char* typed;
    const char* file;
    bool formFeed;
  };
  // The name is put in capitals and may match anywhere in the list: COM is part of COM1, A begins
  // AUX and T1 ends LPT1. LPT4 is nowhere in it.
  for (const Case& c : {Case{"COM", "COM", true}, Case{"a", "A", true}, Case{"T1", "T1", true},
                        Case{"lpt4", "LPT4", false}, Case{"guide.txt", "GUIDE.TXT", false}}) {
    SCOPED_TRACE(c.typed);
    WriteTo(std::string(c.typed) + "<Enter>");
    EXPECT_EQ(Get(c.file), written_ + (c.formFeed ? kFormFeedLine : ""));
  }
}

TEST_F(WriteGuideTest, PrinterGetsTheGuideAndAFormFeed) {
  // The spooler command copies its input to a file, so that the printed bytes can be compared.
  StandInSpooler("cat > \"" + Path("printed") + "\"");
  for (const char* typed : {"PRN", "prn", "lpt2"}) {
    SCOPED_TRACE(typed);
    // Output left by the name before would otherwise let this one pass without printing.
    Remove("printed");
    WriteTo(std::string(typed) + "<Enter>");
    EXPECT_EQ(Get("printed"), written_ + kFormFeedLine);
    EXPECT_FALSE(Has("PRN"));
  }
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(WriteGuideTest, NulTakesItWithoutFormFeedOrFile) {
  WriteTo("nul<Enter>");
  EXPECT_FALSE(Has("NUL"));
  // This message is what sets NUL apart from CON: the writing takes place, though no file comes of
  // it.
  EXPECT_EQ(Row(24), CenterText("*** WRITING YOUR STUDY GUIDE ***", 80));
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(WriteGuideTest, ConEscAndEmptyWriteNothing) {
  for (const char* keys : {"con<Enter>", "CON<Enter>", "<Esc>", "x.txt<Esc>", "<Enter>"}) {
    SCOPED_TRACE(keys);
    WriteTo(keys);
    // An empty row 24 shows that the writing was never begun, not merely that no file was left.
    EXPECT_EQ(Row(24), "");
    EXPECT_FALSE(Has("X.TXT"));
    EXPECT_FALSE(Has("CON"));
  }
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(WriteGuideTest, TheFieldStartsEmpty) {
  // The names kept for saving and loading must not turn up as the suggestion in this field.
  SaveToName = "saved.txt";
  LoadFromName = "loaded.txt";
  WriteTo("<Enter>");
  EXPECT_EQ(Row(22), std::string(24, ' ') + "Write to:");
}

// A target that cannot be made or written is told on row 24 with the warning, instead
// of ending the run.
TEST_F(WriteGuideTest, FailuresAreToldLikeTheSaveFailures) {
  struct Case {
    const char* what;
    const char* typed;
    const char* message;
  };
  for (const Case& c :
       {Case{"missing directory", "nodir/g.txt", "*** PATH NOT FOUND ***"},
        Case{"directory", "adir", "*** FILE ACCESS DENIED ***"},
        Case{"no spooler", "PRN", "*** DRIVE NOT READY ***"},
        Case{"spooler fails", "PRN", "*** CAN'T WRITE TO DISK -- ERROR# 160 ***"}}) {
    SCOPED_TRACE(c.what);
    // Each case needs a run of its own, as two beeps are expected every time; the list and the
    // current guide that SetUp prepared are therefore set again.
    NextRun();
    LoadGuideList();
    CurrentGuide = 2;
    // Putting a file inside it makes adir a directory, which then cannot be opened as the target.
    Put("adir/inside", "");
    const std::string what = c.what;
    // Two cases type the same PRN, so the description, not the name, chooses the spooler. The
    // failing one reads all its input and only then exits with 3, which must still be reported.
    if (what == "no spooler") NoSpooler();
    if (what == "spooler fails") StandInSpooler("cat >/dev/null; exit 3");
    WriteTo(std::string(c.typed) + "<Enter>");
    EXPECT_EQ(Row(24), CenterText(c.message, 80));
    EXPECT_EQ(Attr(40, 24), 11 + 128);
    EXPECT_EQ(con->ErrorBeeps(), 2);
    EXPECT_GE(con->Clock().count(), 5000);
  }
}

TEST_F(WriteGuideTest, AWrittenGuideAddedAgainComesBackTheSame) {
  PutGuides({{"Morning", {"GEN 1:1"}}, {"The law", {"[Tables]", "EXO 2:1-3 ", "GEN 1:3;x"}}});
  // Down moves from Morning to the second guide, W writes it to law.txt, and A adds that file as
  // guide 3, which becomes the current one.
  RunToPrompt("S<Down>Wlaw.txt<Enter>Alaw.txt<Enter>");
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Morning", "The law", "The law"}));
  EXPECT_EQ(Get("3.sgl"), Get("2.sgl"));
  EXPECT_EQ(CurrentGuide, 3);
}

// The option dialogue: the question offers the other setting, and only an answer
// beginning with Y switches it, through the configuration file.
class GuideOptionsTest : public GuideTest {};

TEST_F(GuideOptionsTest, QuestionByTheCurrentSetting) {
  struct Case {
    bool keep;
    const char* question;
    int field;
  };
  // With their last blank the questions are 61 and 57 characters long. Centred, the shorter one
  // ends two columns earlier, which puts the field at 69 instead of 71.
  for (const Case& c :
       {Case{true, "Save disk space: Make Compiled Study Guides Temporary Files? ", 71},
        Case{false, "Save time: Make Compiled Study Guides Stay Active Files? ", 69}}) {
    SCOPED_TRACE(c.question);
    NextRun();
    PutNumberedGuides(1);
    PutConfig(1, c.keep);
    // No Enter follows the y, so the dialogue is still open when the rows are read.
    RunToPrompt("SOy");
    EXPECT_EQ(Row(16), CenterText("Study Guide Options:  (answer Yes to accept)", 80));
    EXPECT_EQ(Row(18), CenterText(c.question, 80) + "y");
    EXPECT_EQ(con->CharAt(c.field, 18), 'y');
    EXPECT_EQ(con->CharAt(c.field - 1, 18), ' ');
  }
}

TEST_F(GuideOptionsTest, AnswersThatAcceptAndThatDoNot) {
  struct Case {
    const char* keys;
    bool accepted;
  };
  // Only the first character counts, in either case and without skipping blanks, so yep accepts
  // and a y after a blank does not. Esc drops a y already typed.
  for (const Case& c : {Case{"y<Enter>", true}, Case{"YES<Enter>", true}, Case{"yep<Enter>", true},
                        Case{"N<Enter>", false}, Case{"NO<Enter>", false}, Case{"<Enter>", false},
                        Case{"<Esc>", false}, Case{"y<Esc>", false}, Case{" y<Enter>", false}}) {
    for (const bool keep : {true, false}) {
      SCOPED_TRACE(std::string(c.keys) + (keep ? " kept" : " temporary"));
      NextRun();
      PutConfig(1, keep);
      const std::string before = Get("sorvel.cfg");
      // GuideOptions is called without a program start, so the variable is set by hand to match
      // the file.
      KeepCompiled = keep;
      con->Keys(c.keys);
      GuideOptions();
      const bool now = c.accepted ? !keep : keep;
      EXPECT_EQ(KeepCompiled, now);
      if (c.accepted) {
        EXPECT_EQ(Get("sorvel.cfg"), DosLines({";Sorvel configuration", "Last_File_Read = KJV 1",
                                               "Last_Study_Guide = 1",
                                               now ? "Keep_Compiled_Study_Guides = YES"
                                                   : "Keep_Compiled_Study_Guides = NO"}));
      } else {
        EXPECT_EQ(Get("sorvel.cfg"), before);
      }
    }
  }
}

TEST_F(GuideOptionsTest, TheNextQuestionOffersTheOtherSetting) {
  PutNumberedGuides(1);
  PutConfig(1, true);
  RunToPrompt("SOy<Enter>O");
  EXPECT_FALSE(KeepCompiled);
  EXPECT_EQ(Row(18) + " ",
            CenterText("Save time: Make Compiled Study Guides Stay Active Files? ", 80));
}

// The answer accepts, but with no key in the file to rewrite, the setting in memory must stay as
// it was too, so that the two never disagree.
TEST_F(GuideOptionsTest, AConfigurationWithoutTheKeyStaysAsItWas) {
  const std::string config = DosLines({"; no option here", "Last_File_Read = KJV 1"});
  Put("sorvel.cfg", config);
  KeepCompiled = true;
  con->Keys("y<Enter>");
  GuideOptions();
  EXPECT_TRUE(KeepCompiled);
  EXPECT_EQ(Get("sorvel.cfg"), config);
}

}  // namespace
