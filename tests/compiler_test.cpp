// The study guide compiler against whole expected compiled documents, on a small book
// of three chapters (31, 25 and 24 verses) with a few verses of two lines.
#include "guides/compiler.h"

#include <string>
#include <vector>

#include "console/file_services.h"
#include "guide_fixture.h"
#include "guides/guide_list.h"
#include "shell/globals.h"

namespace {

const std::vector<int> kChapters = {31, 25, 24};
const std::vector<std::string> kLongVerses = {"1:16", "1:31", "3:24"};

// The book's lines of one verse: the verse line and, for a long verse, its second line.
std::vector<std::string> Verse(int chapter, int verse) {
  const std::string ref = std::to_string(chapter) + ":" + std::to_string(verse);
  std::vector<std::string> lines = {"\x1fGEN " + ref + " Text of GEN " + ref + "."};
  for (const std::string& v : kLongVerses)
    if (v == ref) lines.push_back(" continued text of GEN " + ref);
  return lines;
}

// The lines of the verses from c1:v1 to c2:v2 in book order.
std::vector<std::string> Span(int c1, int v1, int c2, int v2) {
  std::vector<std::string> lines;
  for (int c = c1; c <= c2; ++c) {
    const int first = c == c1 ? v1 : 1;
    const int last = c == c2 ? v2 : kChapters[c - 1];
    for (int v = first; v <= last; ++v) {
      const std::vector<std::string> verse = Verse(c, v);
      lines.insert(lines.end(), verse.begin(), verse.end());
    }
  }
  return lines;
}

std::vector<std::string> ToEnd(int c, int v) {
  return Span(c, v, 3, 24);
}

const std::string kSeparator = std::string(" ") + static_cast<char>(255);

std::vector<std::string> Heading(const std::string& text) {
  return {kSeparator, "     " + text, kSeparator};
}

// The line left in place of the verses of a line that names none.
std::string NoSuch(const std::string& line) {
  return "     *** NO SUCH REFERENCE: " + line + " ***";
}

// The lines of several pieces in turn.
std::vector<std::string> Then(std::vector<std::vector<std::string>> pieces) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& p : pieces) lines.insert(lines.end(), p.begin(), p.end());
  return lines;
}

class CompilerTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    Put("kjv/GEN.txt", BookFile("GEN", kChapters, kLongVerses));
    KeepCompiled = true;
  }

  // Makes guide 1 of the given source lines and compiles it.
  void Compile(const std::vector<std::string>& source, const std::string& title = "Test") {
    PutGuides({{title, source}});
    LoadGuideList();
    CurrentGuide = 1;
    CompileGuide();
  }
};

struct CompileCase {
  const char* name;
  std::vector<std::string> source;
  std::vector<std::string> body;
};

const std::vector<CompileCase>& AllCompileCases() {
  static const std::vector<CompileCase> cases = {
      {"SingleVerseWithItsSecondLine", {"GEN 1:16"}, Verse(1, 16)},
      {"SingleVerse", {"GEN 1:2"}, Verse(1, 2)},
      {"Range", {"GEN 1:1-3"}, Span(1, 1, 1, 3)},
      {"OpenRangeToTheChapterEnd", {"GEN 1:5-"}, Span(1, 5, 1, 31)},
      {"ChapterAloneIsItsFirstVerse", {"GEN 1"}, Verse(1, 1)},
      {"BookAloneIsItsFirstVerse", {"GEN"}, Verse(1, 1)},
      {"RangeIntoTheNextChapterRunsToTheEnd", {"GEN 1:30-2:3"}, ToEnd(1, 30)},
      {"ChapterRangeRunsToTheEnd", {"GEN 1-2"}, ToEnd(1, 1)},
      {"StopEqualToStartRunsToTheEnd", {"GEN 1:5-5"}, ToEnd(1, 5)},
      {"StopPrefixCarriedByTheTens", {"GEN 1:5-1"}, Span(1, 5, 1, 19)},
      {"StopPrefixCarriedByTheThirties", {"GEN 1:5-3"}, Span(1, 5, 1, 31)},
      {"LastVerseOfTheBook", {"GEN 3:24"}, Verse(3, 24)},
      {"LowerCase", {"gen 2:4"}, Verse(2, 4)},
      {"BlanksAroundTheDashRunToTheEnd", {"GEN 1:1 - 5"}, ToEnd(1, 1)},
      {"TrailingBlanksAreCut", {"GEN 1:2   "}, Verse(1, 2)},
      {"NoSuchVerseWritesNothing", {"GEN 9:9"}, {}},
      {"PrefixFirstMatchWins", {"GEN 1:1"}, Verse(1, 1)},
      {"Heading",
       {"[The beginning]", "GEN 1:1"},
       [] {
         std::vector<std::string> b = Heading("[The beginning]");
         const std::vector<std::string> v = Verse(1, 1);
         b.insert(b.end(), v.begin(), v.end());
         return b;
       }()},
      {"HeadingGetsItsBracket", {"[Heading"}, Heading("[Heading]")},
      {"HeadingCutAfterItsFirstBracket", {"[A]B]"}, Heading("[A]")},
      {"HeadingTrailingBlanksCut", {"[Days]   "}, Heading("[Days]")},
      {"BracketAloneWritesNothing", {"["}, {}},
      {"EmptyBracketsWriteNothing", {"[]"}, {}},
      {"EmptyBracketsWithTextAfterWriteNothing", {"[]x"}, {}},
      {"EmptySourceIsTheFrameAlone", {}, {}},
      {"ReferencesInSourceOrder",
       {"GEN 2:1", "GEN 1:1"},
       [] {
         std::vector<std::string> b = Verse(2, 1);
         const std::vector<std::string> v = Verse(1, 1);
         b.insert(b.end(), v.begin(), v.end());
         return b;
       }()},
      // Lines not in the code form compile exactly the verses they name.
      {"NameRangeAcrossChapters", {"Gen 1:30-2:3"}, Span(1, 30, 2, 3)},
      {"NameRangeCutAtTheChaptersEnd", {"Gen 3:23-40"}, Span(3, 23, 3, 24)},
      {"NameOpenEnd", {"Gen 3:20-"}, Span(3, 20, 3, 24)},
      {"NameList", {"Gen 1:16,2"}, Then({Verse(1, 16), Verse(1, 2)})},
      {"NameListOfRanges", {"Gen 1:1-2; 2:4-5"}, Then({Span(1, 1, 1, 2), Span(2, 4, 2, 5)})},
      {"NameChapterIsWhole", {"Gen 2"}, Span(2, 1, 2, 25)},
      {"NameBookIsWhole", {"Genesis"}, Span(1, 1, 3, 24)},
      {"NameRangeMarks",
       {"Gen 1:2\xE2\x80\x93"
        "3",
        "Gen 1:5 to 6"},
       Then({Span(1, 2, 1, 3), Span(1, 5, 1, 6)})},
      {"NameAcrossBooks",
       {"Gen 3:24-Exo 1:1"},
       Then({Verse(3, 24),
             {"\x1f"
              "EXO 1:1 Text of EXO 1:1."}})},
      {"NameNoSuchVerse", {"Gen 51:1", "GEN 1:1"}, Then({{NoSuch("Gen 51:1")}, Verse(1, 1)})},
      {"NoReferenceAtAll",
       {"Johnny 3:16", "Gen 3:16 KJV"},
       {NoSuch("Johnny 3:16"), NoSuch("Gen 3:16 KJV")}},
      {"ListPartNamingNothing",
       {"Gen 1:1, 9:9, 2:1"},
       Then({Verse(1, 1), {NoSuch("Gen 1:1, 9:9, 2:1")}, Verse(2, 1)})},
      // The code form, in capitals or small letters, keeps its own reading.
      {"CodeFormInSmallLetters", {"gen 1:30-2:3"}, ToEnd(1, 30)},
      {"CodeFormListFindsNothing", {"GEN 1:16,2"}, {}},
      {"OtherBooks",
       {"EXO 2:25", "REV 1:1-2"},
       [] {
         return std::vector<std::string>{
             "\x1f"
             "EXO 2:25 Text of EXO 2:25.",
             "\x1fREV 1:1 Text of REV 1:1.", "\x1fREV 1:2 Text of REV 1:2."};
       }()},
  };
  return cases;
}

class CompileCases : public CompilerTest, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(CompileCases, WritesTheWholeDocument) {
  Compile(GetParam().source, "Morning study");
  EXPECT_EQ(Get("1.csg"), CompiledFile(1, "Morning study", GetParam().body));
  EXPECT_EQ(CompiledGuide, 1);
}

INSTANTIATE_TEST_SUITE_P(Sources, CompileCases, ::testing::ValuesIn(AllCompileCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CompilerTest, EmptySourceGivesTheSixLineFrame) {
  Compile({}, "Empty");
  const std::string header = "     [Sorvel Study Guide #1: Empty]";
  EXPECT_EQ(Get("1.csg"), DosLines({header, "     TOP OF FILE", kSeparator, kSeparator,
                                    "     END OF FILE", header}));
}

TEST_F(CompilerTest, ShowsTheBlinkingMessageWhileCompiling) {
  Compile({"GEN 1:1"});
  EXPECT_EQ(Row(15), "");
  EXPECT_EQ(Row(16), std::string(23, ' ') + "*** COMPILING YOUR STUDY GUIDE ***");
  EXPECT_EQ(Attr(24, 16), 11 + 128);
}

TEST_F(CompilerTest, AMissingBookAbandonsTheCompileAndLeavesNoDocument) {
  CompiledGuide = 7;
  PutGuides({{"Broken", {"GEN 1:1", "XYZ 1:1", "GEN 1:2"}}});
  LoadGuideList();
  CurrentGuide = 1;
  con->Keys("abc<Enter>");
  CompileGuide();
  EXPECT_EQ(con->KeysLeft(), 0u);  // waited for Enter
  EXPECT_EQ(Row(16).substr(12), "*** FILE NOT FOUND WHILE COMPILING YOUR STUDY GUIDE ***abc");
  EXPECT_EQ(Attr(13, 16), 11 + 128);
  EXPECT_FALSE(Has("1.csg"));
  EXPECT_FALSE(Has("~csg~.tmp"));  // nor the part that was written
  EXPECT_EQ(CompiledGuide, 7);
}

// The wait for Enter after the missing book's message takes typed keys, so the cursor
// shows during it and is hidden again afterwards.
TEST_F(CompilerTest, TheCursorShowsOnlyWhileWaitingForEnter) {
  PutGuides({{"Broken", {"XYZ 1:1"}}});
  LoadGuideList();
  CurrentGuide = 1;
  con->Keys("ab<Enter>");
  CompileGuide();
  EXPECT_EQ(con->ShownCursor(), CursorShape::kHidden);

  // With no Enter to come, the script runs out inside the wait, while the cursor shows.
  NextRun();
  LoadGuideList();
  CurrentGuide = 1;
  con->Keys("ab");
  EXPECT_THROW(CompileGuide(), ScriptExhausted);
  EXPECT_EQ(con->ShownCursor(), CursorShape::kBlock);
}

// A disk failing at any step of a compile ends the run or abandons the compile, and
// n.csg is then either not there or whole: a later Enter would take any n.csg as the compiled
// guide.
TEST_F(CompilerTest, AFailureAtAnyStepLeavesNoPartialDocument) {
  const std::vector<std::string> source = {"[Start]", "GEN 1:1-3", "GEN 2:4"};
  Compile(source, "Whole");
  const std::string whole = Get("1.csg");
  Remove("1.csg");
  ResetFileServices();
  CompileGuide();
  const int steps = FileOperations();
  ASSERT_GT(steps, 3);
  for (int step = 1; step <= steps; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    Remove("1.csg");
    ResetFileServices();
    // A failing test for a book file reads as a missing book, whose message waits.
    if (con->KeysLeft() == 0) con->Keys("<Enter>");
    InjectFileFault(step, 101);
    try {
      CompileGuide();
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.code, 101);
    }
    InjectFileFault(0, 0);
    if (Has("1.csg")) {
      EXPECT_EQ(Get("1.csg"), whole);
    }
    EXPECT_FALSE(Has("~csg~.tmp"));
  }
}

TEST_F(CompilerTest, AnExistingCompiledDocumentIsUsedAsItIs) {
  PutGuides({{"Kept", {"GEN 1:1"}}});
  Put("1.csg", "old content\r\n");
  LoadGuideList();
  CurrentGuide = 1;
  CompileGuide();
  EXPECT_EQ(Get("1.csg"), "old content\r\n");
  EXPECT_EQ(Row(16), "");
  EXPECT_EQ(CompiledGuide, 0);
}

TEST_F(CompilerTest, WithoutKeepingTheLastCompiledDocumentIsDeletedFirst) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "temporary");
    Remove("2.csg");
    Remove("5.csg");
    PutNumberedGuides(5);
    LoadGuideList();
    KeepCompiled = keep;
    CurrentGuide = 5;
    CompileGuide();
    ASSERT_TRUE(Has("5.csg"));
    CurrentGuide = 2;
    CompileGuide();
    EXPECT_TRUE(Has("2.csg"));
    EXPECT_EQ(Has("5.csg"), keep);
    EXPECT_EQ(CompiledGuide, 2);
  }
}

// Through the menu: the missing book's message and Enter, then the loader finds no
// document and takes its own path (two error lines, Enter, the users' guide); a later
// Enter, with the book back, compiles the guide afresh.
TEST_F(CompilerTest, MenuAfterAFailedCompileShowsTheUsersGuideAndRetriesLater) {
  Remove("kjv/EXO.txt");
  PutGuides({{"Exodus study", {"GEN 1:1", "EXO 1:1"}}});
  RunToPrompt("S<Enter><Enter>");
  EXPECT_FALSE(Has("1.csg"));
  EXPECT_EQ(Row(24).find("Error Loading File - Hit Enter") != std::string::npos, true) << Row(24);
  EXPECT_NE(Row(25).find("to See Users Guide: INSTRUCTIONS"), std::string::npos) << Row(25);

  NextRun();
  RunToPrompt("S<Enter><Enter><Enter>");
  EXPECT_EQ(DocTitle, "SORVEL USERS GUIDE (SORVEL.DOC)");
  EXPECT_EQ(LastFileRead, "CSG 1");
  EXPECT_FALSE(Has("1.csg"));

  NextRun();
  Put("kjv/EXO.txt", BookFile("EXO", {22, 25}));
  RunToPrompt("S<Enter>");
  EXPECT_EQ(DocTitle, "Exodus study");
  EXPECT_EQ(Get("1.csg"), CompiledFile(1, "Exodus study",
                                       {Verse(1, 1)[0],
                                        "\x1f"
                                        "EXO 1:1 Text of EXO 1:1."}));
}

// A second Enter, in a later run with compiled guides kept, takes the document as it
// is: even when the source now names a missing book, nothing is compiled or shown.
TEST_F(CompilerTest, SecondEnterDoesNotCompileAgain) {
  PutGuides({{"Once", {"GEN 1:1"}}});
  EXPECT_EQ(Run("S<Enter><Alt-X>"), 0);
  const std::string compiled = Get("1.csg");
  ASSERT_EQ(compiled, CompiledFile(1, "Once", Verse(1, 1)));
  Put("1.sgl", DosLines({"XYZ 1:1"}));
  NextRun();
  RunToPrompt("S<Enter>");
  EXPECT_EQ(DocTitle, "Once");
  EXPECT_EQ(Get("1.csg"), compiled);
  EXPECT_EQ(Row(2), "    [Sorvel Study Guide #1: Once]");
}

}  // namespace
