// Back and forward in the pager, in whole runs: the walk from a book through another
// book, a search and a result and back again, the error beep at either end, the places
// that the index, a study guide and the book picker leave, a history longer than any
// reader keeps, and the documents made again on the way back (the results of an older
// search, a book whose file went missing, the users' guide of the first start).
#include "reader/history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "console/headless.h"
#include "find_fixture.h"
#include "reader/page_view.h"
#include "shell/globals.h"

namespace {

// A console that runs a step of the test when the key with scan code kStepKey comes,
// as if something changed the directory while the reader read; the key itself is
// dropped.
constexpr int kStepKey = 250;

class SteppingConsole : public HeadlessConsole {
 public:
  std::function<void()> step;
  Key ReadKey() override {
    Key key = HeadlessConsole::ReadKey();
    if (key == ExtendedKey(kStepKey)) {
      step();
      key = HeadlessConsole::ReadKey();
    }
    return key;
  }
};

// Each step of a test runs the program afresh with every key of the steps so far, from
// the same files: the screen and the state are then those at the prompt after them.
class HistoryTest : public FindScenario {
 protected:
  void Walk(const std::string& keys) {
    script_ += keys;
    ResetGlobals();
    if (prepare) prepare();
    auto stepping = std::make_unique<SteppingConsole>();
    stepping->step = step;
    stepper = stepping.get();
    con = std::move(stepping);
    UseBackend(con.get());
    RunToPrompt(script_);
  }

  // The error beeps that the keys make after the steps so far.
  int BeepsOf(const std::string& keys) {
    Walk("");
    const int before = con->ErrorBeeps();
    Walk(keys);
    return con->ErrorBeeps() - before;
  }

  // Starts the next walk from the first key.
  void Anew() { script_.clear(); }

  // The title the top bar shows, and the start of the top row of the page.
  void ExpectPage(const std::string& title, const std::string& top) {
    EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 " + title);
    EXPECT_EQ(Row(2).substr(0, top.size()), top) << Row(2);
  }

  std::function<void()> prepare;  // before each run: the files as the walk starts
  std::function<void()> step;     // where the walk presses the step key
  SteppingConsole* stepper = nullptr;

 private:
  std::string script_;
};

const char kWalk[] = "<PgDn>Gexo 2:3<Enter>Fwater<Enter>G<Enter>";

TEST_F(HistoryTest, BackThreeTimesAndForwardOnceRetraceTheWalk) {
  // Genesis from its 23rd line, Exodus 2:3, the results, and the first verse found.
  Walk(kWalk);
  ExpectPage("Jeremiah", "JER 2:13 ");
  Walk("B");
  ExpectPage("Find: water", "    [Sorvel Find: water -- 3 verses found]");
  Walk("<Alt-Left>");
  ExpectPage("Exodus", "EXO 2:3 ");
  Walk("b");
  ExpectPage("Genesis", "GEN 1:23 ");
  EXPECT_EQ(CurrentBook, 1);
  Walk("<Alt-Right>");
  ExpectPage("Exodus", "EXO 2:3 ");
  EXPECT_EQ(CurrentBook, 2);
  EXPECT_EQ(LastFileRead, "KJV 2");
}

TEST_F(HistoryTest, EitherEndRefusesWithTheErrorBeep) {
  EXPECT_EQ(BeepsOf("B"), 1) << "nothing behind the first page";
  ExpectPage("Genesis", "GEN 1:1 ");
  EXPECT_EQ(BeepsOf("<Alt-Right>"), 1) << "nothing ahead before a back";
  Anew();
  Walk(kWalk);
  EXPECT_EQ(BeepsOf("BBB"), 0);
  EXPECT_EQ(BeepsOf("B<Alt-Left>"), 2);
  ExpectPage("Genesis", "GEN 1:23 ");
  EXPECT_EQ(BeepsOf("<Alt-Right><Alt-Right><Alt-Right><Alt-Right>"), 1);
  ExpectPage("Jeremiah", "JER 2:13 ");
}

TEST_F(HistoryTest, AJumpForgetsThePlacesGoneBackFrom) {
  Walk(kWalk);
  Walk("BB");
  ExpectPage("Exodus", "EXO 2:3 ");
  // A new jump from here: what lay ahead is gone, what lies behind stays.
  Walk("Grev 1:5<Enter>");
  EXPECT_EQ(BeepsOf("<Alt-Right>"), 1);
  Walk("B");
  ExpectPage("Exodus", "EXO 2:3 ");
  Walk("B");
  ExpectPage("Genesis", "GEN 1:23 ");
}

TEST_F(HistoryTest, MovingByPageOrLineIsNoJump) {
  Walk("Gexo 1:5<Enter><PgDn><Down><Up><Up>");
  Walk("B");
  ExpectPage("Genesis", "GEN 1:1 ");
  // A reference that names nothing, and Esc in the go-to field, leave no place.
  EXPECT_EQ(BeepsOf("Ggen 9:9<Enter>G<Esc>"), 1) << "the refusal's own beep only";
  EXPECT_EQ(BeepsOf("B"), 1);
}

TEST_F(HistoryTest, TheIndexAStudyGuideAndTheBookPickerLeaveTheirPlaces) {
  Put("sorvel.sgl", DosLines({"One"}));
  Put("1.sgl", DosLines({"[One]", "EXO 1:3"}));
  // The index's first term (Alpha) goes to GEN 1:3, the guide replaces the book, and
  // the book picker opens Revelation (the last book) at its first line.
  Walk("I<Enter>");
  ExpectPage("Genesis", "GEN 1:3 ");
  Walk("S<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 One");
  Walk("<Esc><End><Enter>");
  ExpectPage("Revelation", "REV 1:1 ");
  Walk("B");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 One");
  Walk("B");
  ExpectPage("Genesis", "GEN 1:3 ");
  Walk("B");
  ExpectPage("Genesis", "GEN 1:1 ");
  // Esc in the book picker brings the first page back; the place left is kept.
  Anew();
  Walk("<PgDn><Esc><Esc>");
  ExpectPage("Genesis", "GEN 1:1 ");
  Walk("B");
  ExpectPage("Genesis", "GEN 1:23 ");
}

TEST_F(HistoryTest, TheOldestPlacesGoBeyondAHundred) {
  static_assert(kHistoryPlaces >= 50);
  // 105 jumps to verses of Genesis, each in another chapter than the one before: the
  // last 100 places come back, in order.
  std::string jumps;
  for (int n = 1; n <= 105; ++n)
    jumps += "Ggen " + std::to_string(1 + n % 3) + ":" + std::to_string(1 + n % 24) + "<Enter>";
  Walk(jumps);
  ASSERT_EQ(PlacesBack.size(), kHistoryPlaces);
  std::string back;
  for (size_t n = 0; n < kHistoryPlaces - 1; ++n) back += "B";
  Walk(back);
  // The 100th place back is the one the 6th jump left, where the 5th went: GEN 3:6.
  EXPECT_EQ(BeepsOf("B"), 0);
  ExpectPage("Genesis", "GEN 3:6 ");
  EXPECT_EQ(BeepsOf("B"), 1);
}

TEST_F(HistoryTest, TheResultsOfAnOlderSearchAreMadeAgain) {
  // Every verse of the small books holds "text"; their results run over many pages.
  Walk("Ftext<Enter><PgDn>Fsamaria<Enter>");
  ExpectPage("Find: samaria", "    [Sorvel Find: samaria -- 1 verse found]");
  Walk("B");
  ExpectPage("Find: text", "GEN 1:20 ");
  EXPECT_EQ(TopLineNumber(), 23);
  Walk("<Alt-Right>");
  ExpectPage("Find: samaria", "    [Sorvel Find: samaria -- 1 verse found]");
  // Back in Genesis the configuration names it again, at the line read.
  Walk("BB");
  ExpectPage("Genesis", "GEN 1:1 ");
  EXPECT_EQ(LastFileRead, "KJV 1");
}

TEST_F(HistoryTest, ABookThatWentMissingLoadsAsAnyMissingBookDoes) {
  // The book is there at the start of every run, and goes while Revelation is read.
  const std::string exodus = Get("kjv/EXO.txt");
  prepare = [this, exodus] { Put("kjv/EXO.txt", exodus); };
  step = [this] { Remove("kjv/EXO.txt"); };
  Walk("Gexo 2:1<Enter>Grev 1:2<Enter><0;250>B");
  EXPECT_EQ(Row(23).find("Error Loading File - Hit Enter"), 18u) << Row(23);
  Walk("<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 SORVEL USERS GUIDE (SORVEL.DOC)");
  EXPECT_EQ(TopLineNumber(), 1);
  // Forward again from the users' guide.
  Walk("<Alt-Right>");
  ExpectPage("Revelation", "REV 1:2 ");
}

TEST_F(HistoryTest, TheUsersGuideOfTheFirstStartComesBack) {
  prepare = [this] { Remove("I_READ.DOC"); };
  Walk("<Enter><PgDn><Esc><Enter>");
  ExpectPage("Genesis", "GEN 1:1 ");
  Walk("B");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 SORVEL USERS GUIDE (SORVEL.DOC)");
  EXPECT_EQ(TopLineNumber(), 18) << "the last page of its 40 lines";
  Walk("<Alt-Right>");
  ExpectPage("Genesis", "GEN 1:1 ");
}

}  // namespace
