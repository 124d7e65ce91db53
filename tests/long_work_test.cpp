// Long work shows the screen as it stands: on a slow disk (a clock that moves on at every
// look) the loading screen and the index search box reach the user while the work goes
// on; on a fast one (a clock that stands still) nothing is shown before the next wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "navigation/book_picker.h"
#include "navigation/index_search.h"
#include "navigation/term_picker.h"
#include "reader/document.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "support/scenario.h"

namespace {

class LongWorkTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    // A Genesis of several read blocks (about 300 KB).
    Put("kjv/GEN.txt", BookFile("GEN", std::vector<int>(50, 200)));
    StartUp();
    con->RecordPresents();
  }

  void LoadGenesis() {
    CurrentBook = 1;
    FreeDocument();
    LoadDocument();
  }

  // Whether a screen shown so far holds the text.
  bool Shown(const std::string& text) const {
    for (const std::vector<std::string>& screen : con->PresentedScreens())
      for (const std::string& row : screen)
        if (row.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LongWorkTest, ASlowLoadShowsTheLoadingScreen) {
  con->SlowClock(std::chrono::milliseconds(40));
  const int before = con->Presents();
  LoadGenesis();
  EXPECT_GE(con->Presents() - before, 2) << "shown, and kept current while the load goes on";
  EXPECT_TRUE(Shown("--[ Loading Genesis from disk ]--"));
  ASSERT_FALSE(con->PresentedScreens().empty());
  // Shown as it stood in the middle of the work: the title screen, before the pager.
  EXPECT_EQ(con->PresentedScreens().back()[0], std::string(80, ' '));
}

TEST_F(LongWorkTest, AFastLoadShowsNothingEarly) {
  const int before = con->Presents();
  LoadGenesis();
  EXPECT_EQ(con->Presents(), before);
}

TEST_F(LongWorkTest, ASlowIndexSearchShowsItsBox) {
  // An index of several read blocks before the wanted block.
  std::vector<std::string> lines;
  for (int i = 0; i < 20000; ++i) lines.push_back("index=Filler " + std::to_string(i));
  lines.insert(lines.end(), {"index=Alpha", "1: 50: 200", ""});
  Put("sorvel.idx", DosLines(lines));
  LoadGenesis();
  PageTop = PageStart = ListHead->next;
  SetWindow(1, 1, kScreenCols, kScreenRows);
  IndexTermTable[1] = "Alpha";
  SelectedTerm = 1;
  con->SlowClock(std::chrono::milliseconds(40));
  IndexSearch();
  EXPECT_TRUE(Shown("Searching Index"));
  EXPECT_EQ(PageTop->text, "GEN 50:200 Text of GEN 50:200.");
}

}  // namespace
