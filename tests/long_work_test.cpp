// Long work shows the screen as it stands: on a slow disk (a clock that moves on at every
// look) the loading screen and the index search box reach the user while the work goes
// on; on a fast one (a clock that stands still) nothing is shown before the next wait.
// And a single system call that blocks (an open on a slow disk, here a stall put into
// it) does not hold the progress screen back: it is shown while the call still blocks.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "guides/compiler.h"
#include "guides/guide_list.h"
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

// A console that watches blocking calls as the terminal does and tells a stalled call
// when the screen has been shown.
class WatchedConsole : public HeadlessConsole {
 public:
  WatchedConsole() { WatchBlockingCalls(true); }
  void Present() override {
    HeadlessConsole::Present();
    std::lock_guard<std::mutex> held(lock_);
    ++shown_;
    shownAgain_.notify_all();
  }
  int Shown() {
    std::lock_guard<std::mutex> held(lock_);
    return shown_;
  }
  // Waits until the screen is shown once more than `before` times. The ten seconds are no
  // measure of anything: they only keep a screen that is never shown from hanging the test.
  bool WaitShown(int before) {
    std::unique_lock<std::mutex> held(lock_);
    return shownAgain_.wait_for(held, std::chrono::seconds(10), [&] { return shown_ > before; });
  }

 private:
  std::mutex lock_;
  std::condition_variable shownAgain_;
  int shown_ = 0;
};

// The stall takes no arguments: the console it waits on, and what it saw.
WatchedConsole* watched = nullptr;
bool shownWhileStalled = false;

void StallUntilShown() {
  shownWhileStalled = watched->WaitShown(watched->Shown());
}

class StalledCallTest : public LongWorkTest {
 protected:
  void SetUp() override {
    LongWorkTest::SetUp();
    auto console = std::make_unique<WatchedConsole>();
    watched = console.get();
    con = std::move(console);
    UseBackend(con.get());
    con->RecordPresents();
    shownWhileStalled = false;
  }
  void TearDown() override {
    ResetFileServices();
    LongWorkTest::TearDown();
  }
};

TEST_F(StalledCallTest, TheProgressScreenIsShownWhileOneCallBlocks) {
  struct Case {
    const char* what;
    const char* file;  // whose next system call stalls
    std::function<void()> work;
    const char* shown;
  };
  const Case cases[] = {
      {"loading a book", "kjv\\GEN.txt", [this] { LoadGenesis(); },
       "--[ Loading Genesis from disk ]--"},
      {"the index search", "sorvel.idx",
       [] {
         IndexTermTable[1] = "Alpha";
         SelectedTerm = 1;
         IndexSearch();
       },
       "Searching Index"},
      {"compiling a guide", "1.sgl",
       [this] {
         Put("sorvel.sgl", DosLines({"One"}));
         Put("1.sgl", DosLines({"GEN 1:1"}));
         LoadGuideList();
         CurrentGuide = 1;
         CompileGuide();
       },
       "*** COMPILING YOUR STUDY GUIDE ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadGenesis();
    PageTop = PageStart = ListHead->next;
    SetWindow(1, 1, kScreenCols, kScreenRows);
    shownWhileStalled = false;
    InjectFileStall(c.file, StallUntilShown);
    c.work();
    EXPECT_TRUE(shownWhileStalled) << "the screen was not shown while the call blocked";
    ASSERT_FALSE(con->PresentedScreens().empty());
    bool found = false;
    for (const std::string& row : con->PresentedScreens().back())
      found = found || row.find(c.shown) != std::string::npos;
    EXPECT_TRUE(found) << "the screen shown last lacks " << c.shown;
  }
}

}  // namespace
