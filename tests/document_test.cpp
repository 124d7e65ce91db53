// The loader's line rules (marker dropped, blanks trimmed, empty lines skipped, 79 and
// 255 characters, padding to a full page), the document's identity for books and
// compiled guides, and the list's links, on documents loaded after a real start-up.
#include "reader/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/helpers.h"
#include "reader/page_view.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "support/scenario.h"

namespace {

class DocumentTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    StartUp();
  }

  // Loads book 1 with the given file content.
  void LoadGenesis(std::string_view content) {
    Put("kjv/GEN.txt", content);
    CurrentBook = 1;
    FreeDocument();
    LoadDocument();
  }

  // The texts of the list, checking every link on the way.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    EXPECT_EQ(ListHead->prev, nullptr);
    const LineNode* prev = ListHead;
    for (const LineNode* node = ListHead->next; node != nullptr; node = node->next) {
      EXPECT_EQ(node->prev, prev);
      lines.push_back(node->text);
      prev = node;
    }
    EXPECT_EQ(prev, LastNode);
    return lines;
  }
};

std::vector<std::string> Padded(std::vector<std::string> lines) {
  while (lines.size() < 23) lines.push_back("");
  return lines;
}

TEST_F(DocumentTest, ShortFileIsPaddedToAFullPage) {
  LoadGenesis(DosLines({"\x1fGEN 1:1 In the beginning", " continued"}));
  EXPECT_EQ(Lines(), Padded({"GEN 1:1 In the beginning", "continued"}));
}

TEST_F(DocumentTest, EmptyFileGivesEmptyLines) {
  LoadGenesis("");
  EXPECT_EQ(Lines(), Padded({}));
}

TEST_F(DocumentTest, MarkerAndBlanksOnlyLinesAreDroppedButCharacter255Stays) {
  LoadGenesis(DosLines({"x", "", "y    ", " first", "\xff\xff", "z  last   "}));
  EXPECT_EQ(Lines(), Padded({"first", "\xff", "  last"}));  // leading blanks stay
}

TEST_F(DocumentTest, LongLinesKeepCharacters2To80) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('A' + i % 26);
  std::string long300 = "#" + std::string(299, 'q');
  long300[100] = 'X';  // beyond the displayed part
  LoadGenesis(DosLines({hundred, long300, " after"}));
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], hundred.substr(1, 79));
  EXPECT_EQ(lines[1], std::string(79, 'q'));
  EXPECT_EQ(lines[2], "after");  // the rest of the 300 characters was no new line
}

TEST_F(DocumentTest, TextFileLineEndsAndCtrlZ) {
  LoadGenesis(" one\r two\n three\r\n four\x1a five\r\n");
  EXPECT_EQ(Lines(), Padded({"one", "two", "three", "four"}));
}

TEST_F(DocumentTest, ALongDocumentHasNoPadding) {
  std::vector<std::string> file, expected;
  for (int i = 1; i <= 30; ++i) {
    file.push_back(" line " + std::to_string(i));
    expected.push_back("line " + std::to_string(i));
  }
  LoadGenesis(DosLines(file));
  EXPECT_EQ(Lines(), expected);
}

TEST_F(DocumentTest, BookIdentity) {
  Put("kjv/DEU.txt", DosLines({" Deuteronomy text"}));
  CurrentBook = 5;
  FreeDocument();
  LoadDocument();
  EXPECT_EQ(LastFileRead, "KJV 5");
  EXPECT_EQ(DocPath, "kjv\\DEU.txt");
  EXPECT_EQ(DocTitle, "Deuteronomy");
  EXPECT_EQ(LastGuideFile, "");
  EXPECT_EQ(Lines()[0], "Deuteronomy text");
  // The title screen and the loading message stay on the screen for the caller.
  const std::string message = "--[ Loading Deuteronomy from disk ]--";
  EXPECT_EQ(Row(23), CenterText(message, 66));
  EXPECT_EQ(Attr(1 + (66 - static_cast<int>(message.size())) / 2, 23), 0x8B);
  EXPECT_EQ(con->Rows()[18].substr(15, 5), "\"Take");
}

TEST_F(DocumentTest, CompiledGuideIdentity) {
  GuideTable[3] = "Faith";
  Put("3.csg", DosLines({" guide text"}));
  LastGuideFile = "1.csg";
  PendingGuide = "3";
  CurrentBook = 0;
  FreeDocument();
  LoadDocument();
  EXPECT_EQ(LastFileRead, "CSG 3");
  EXPECT_EQ(DocPath, "3.csg");
  EXPECT_EQ(LastGuideFile, "3.csg");
  EXPECT_EQ(DocTitle, "Faith");
  EXPECT_EQ(PendingGuide, "");
  EXPECT_EQ(Lines()[0], "guide text");
}

TEST_F(DocumentTest, GuideWithAnEmptyTitleLoadsUnderAnEmptyTitle) {
  Put("4.csg", DosLines({" guide text"}));
  PendingGuide = "4";
  FreeDocument();
  LoadDocument();
  EXPECT_EQ(DocTitle, "");
  EXPECT_EQ(Row(23), CenterText("--[ Loading  from disk ]--", 66));
}

// Numbers outside the tables never index them: the run under the address sanitizer
// would stop at such a read. A book beyond 66 has no file; a guide beyond 99 gets an
// empty title.
TEST_F(DocumentTest, BookOutsideTheTableLoadsTheUsersGuide) {
  for (int book : {67, 70, 32000, -3, 0}) {
    con->Keys("<Enter>");
    CurrentBook = book;
    FreeDocument();
    LoadDocument();
    EXPECT_EQ(DocTitle, "SORVEL USERS GUIDE (SORVEL.DOC)") << book;
    EXPECT_EQ(LastFileRead, "KJV " + std::to_string(book));
    // Enter ended its line too, so the error lines moved up once more.
    EXPECT_EQ(Row(23), CenterText("Error Loading File - Hit Enter", 66)) << book;
    EXPECT_EQ(Lines()[0], "Users guide line 1");
  }
}

TEST_F(DocumentTest, GuideOutsideTheTableGetsAnEmptyTitle) {
  for (const char* guide : {"0", "100", "-1", "X"}) {
    Put(std::string(guide) + ".csg", DosLines({" some guide"}));
    PendingGuide = guide;
    FreeDocument();
    LoadDocument();
    EXPECT_EQ(DocTitle, "") << guide;
    EXPECT_EQ(LastFileRead, std::string("CSG ") + guide);
    EXPECT_EQ(Lines()[0], "some guide");
  }
}

TEST_F(DocumentTest, MissingCompiledGuideShowsTheUsersGuide) {
  GuideTable[9] = "Hope";
  con->Keys("<Enter>");
  PendingGuide = "9";
  FreeDocument();
  LoadDocument();
  EXPECT_EQ(DocPath, "sorvel.doc");
  EXPECT_EQ(LastFileRead, "CSG 9");
  EXPECT_EQ(LastGuideFile, "9.csg");
  EXPECT_EQ(Row(21), CenterText("--[ Loading Hope from disk ]--", 66));
}

TEST_F(DocumentTest, FreeDocumentReleasesTheWholeList) {
  LoadGenesis(DosLines({" a", " b"}));
  PageTop = PageStart = PageBottom = ListHead->next;
  FreeDocument();
  EXPECT_EQ(ListHead, nullptr);
  EXPECT_EQ(LastNode, nullptr);
  EXPECT_EQ(PageTop, nullptr);
  // The next load starts a new list (the leak checker sees any node left behind).
  LoadGenesis(DosLines({" c"}));
  EXPECT_EQ(Lines()[0], "c");
}

TEST_F(DocumentTest, AKeptLineLastsAsLongAsItsDocument) {
  LoadGenesis(DosLines({" a", " b", " c"}));
  LineNode* second = ListHead->next->next;
  const KeptLine kept = KeepLine(second);
  EXPECT_EQ(KeptLineNow(kept), second);
  EXPECT_EQ(KeptLineNow(KeepLine(nullptr)), nullptr);
  // Loading on top of the document frees it too.
  CurrentBook = 1;
  LoadDocument();
  EXPECT_EQ(KeptLineNow(kept), nullptr);
  const KeptLine again = KeepLine(ListHead->next);
  FreeDocument();
  EXPECT_EQ(KeptLineNow(again), nullptr);
  LoadGenesis(DosLines({" d"}));
  EXPECT_EQ(KeptLineNow(again), nullptr);
  EXPECT_EQ(KeptLineNow(kept), nullptr);
}

// --- The document set aside and back -----------------------------------------------

// A document set aside comes back whole, every field of its record as it was, whatever
// was loaded meanwhile (a compiled guide here, which changes the guide file too).
TEST_F(DocumentTest, ADocumentSetAsideComesBackAsItWas) {
  LoadGenesis(DosLines({"\x1fGEN 1:1 In the beginning", " continued"}));
  LastGuideFile = "5.csg";
  const DocumentRecord before = LoadedDocument;
  const std::vector<std::string> lines = Lines();
  DocumentRecord aside = SetDocumentAside();
  EXPECT_EQ(ListHead, nullptr);
  Put("3.csg", DosLines({" a guide line"}));
  ChooseGuide("3");
  LoadDocument();
  EXPECT_EQ(LastGuideFile, "3.csg");
  EXPECT_NE(LoadedDocument, before);
  RestoreDocument(std::move(aside));
  EXPECT_EQ(LoadedDocument, before);
  EXPECT_EQ(Lines(), lines);
  EXPECT_EQ(PageTop, nullptr);  // what pointed into the guide is gone with it
}

TEST_F(DocumentTest, ADocumentSetAsideIsFreedWhereItLies) {
  LoadGenesis(DosLines({"\x1fGEN 1:1 In the beginning"}));
  const KeptLine kept = KeepLine(ListHead->next);
  DocumentRecord aside = SetDocumentAside();
  OpenBook(2);
  const DocumentRecord exodus = LoadedDocument;
  FreeDocumentAside(aside);
  EXPECT_EQ(aside.head, nullptr);
  EXPECT_EQ(KeptLineNow(kept), nullptr);
  EXPECT_EQ(LoadedDocument, exodus);
  EXPECT_EQ(CurrentBook, 2);
  EXPECT_EQ(DocPath, "kjv\\EXO.txt");
  EXPECT_EQ(LoadedDocument.translation, "KJV");
}

// --- DrawPage on a page start near the end of the document --------------------------

TEST_F(DocumentTest, PageStartNearTheEndBlanksTheRowsBelowTheLastLine) {
  std::vector<std::string> file;
  for (int i = 1; i <= 30; ++i) file.push_back(" line " + std::to_string(i));
  LoadGenesis(DosLines(file));
  DrawPagerFrame();
  MoveCursor(1, 20);
  WriteText("stale text");  // must not survive the drawing
  LineNode* start = ListHead->next;
  for (int i = 1; i < 26; ++i) start = start->next;  // line 26
  PageStart = start;
  DrawPage();
  EXPECT_EQ(PageTop, start);
  EXPECT_EQ(PageBottom, LastNode);
  for (int i = 26; i <= 30; ++i) EXPECT_EQ(Row(i - 24), "line " + std::to_string(i));
  for (int row = 7; row <= 24; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(Row(25).substr(0, 3), " \x18\x19");
}

}  // namespace
