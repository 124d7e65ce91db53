// Adds and removes cut short at every file operation, by an error stop (a full disk) and
// by a kill (the process gone at once, nothing cleaned up), then a fresh start: the
// title list is the old one or the new one, and every title opens its own guide's
// source; no compiled guide stands under another guide's number; the journal is gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "console/file_services.h"
#include "guide_fixture.h"
#include "guides/add_remove.h"
#include "guides/guide_list.h"
#include "guides/guide_menu.h"
#include "shell/globals.h"

namespace fs = std::filesystem;

namespace {

struct GuideOperation {
  const char* name;
  bool add;
  int guide;  // the guide highlighted for a remove
  const char* keys;
};

const GuideOperation kOperations[] = {
    {"add", true, 0, "new.txt<Enter>"},
    {"remove the first", false, 1, "<Enter>"},
    {"remove the second", false, 2, "<Enter>"},
    {"remove the last", false, 4, "<Enter>"},
    {"remove with a save", false, 3, "saved.txt<Enter>"},
};

// How a run is cut short at the chosen file operation.
enum class Cut { kErrorStop, kKill };

class GuideCrashTest : public GuideTest {
 protected:
  // Four guides whose sources name their titles, compiled documents of guides 2 and 4
  // that name theirs, and a file to add.
  void PutStart() {
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      const std::string ext = e.path().extension().string();
      if (name[0] == '~' || ext == ".sgl" || ext == ".csg" || name == "saved.txt")
        fs::remove(e.path());
    }
    std::vector<GuideSpec> guides;
    for (int i = 1; i <= 4; ++i)
      guides.push_back({"Guide " + std::to_string(i), {"[Guide " + std::to_string(i) + "]"}});
    PutGuides(guides);
    for (int i : {2, 4})
      Put(std::to_string(i) + ".csg", CompiledFile(i, "Guide " + std::to_string(i), {}));
    Put("new.txt", DosLines({"Added", "[Added]"}));
  }

  // The operation from the study guide menu's state; with faultAt, that file operation
  // fails (code) or kills the process (kKillAtFault).
  void Perform(const GuideOperation& op, int faultAt, int code) {
    NextRun();
    LoadGuideList();
    CurrentGuide = op.add ? 1 : op.guide;
    con->Keys(op.keys);
    InjectFileFault(faultAt, code);
    if (op.add)
      AddGuide();
    else
      RemoveGuide();
  }

  std::string List() const { return Has("sorvel.sgl") ? Get("sorvel.sgl") : "(none)"; }

  // A fresh start, then the checks. Returns the state found, for counting.
  std::string CheckAfterFreshStart(const std::string& oldList, const std::string& newList) {
    NextRun();
    EXPECT_EQ(Run("<Alt-X>"), 0);
    LoadGuideList();
    const std::string list = List();
    EXPECT_TRUE(list == oldList || list == newList) << "list: [" << list << "]";
    EXPECT_FALSE(Has("~sgl~.jnl")) << "the journal was left";
    for (int i = 1; i <= GuideCount; ++i) {
      const std::string source = std::to_string(i) + ".sgl";
      EXPECT_TRUE(Has(source)) << "title " << i << " names no source";
      if (Has(source)) {
        EXPECT_EQ(Get(source), DosLines({"[" + GuideTable[i] + "]"}))
            << "title " << i << " opens another guide's source";
      }
      const std::string compiled = std::to_string(i) + ".csg";
      if (Has(compiled)) {
        EXPECT_NE(Get(compiled).find(": " + GuideTable[i] + "]"), std::string::npos)
            << compiled << " is another guide's";
      }
    }
    return list;
  }
};

TEST_F(GuideCrashTest, EveryCutShortAddOrRemoveIsFinishedOrUndoneAtTheNextStart) {
  for (const GuideOperation& op : kOperations) {
    SCOPED_TRACE(op.name);
    PutStart();
    const std::string oldList = List();
    Perform(op, 0, 0);
    const int steps = FileOperations();
    const std::string newList = List();
    ASSERT_NE(newList, oldList);
    ASSERT_GT(steps, 3);

    for (const Cut cut : {Cut::kErrorStop, Cut::kKill}) {
      std::set<std::string> states;
      for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(std::string(cut == Cut::kKill ? "killed" : "stopped") + " at step " +
                     std::to_string(step) + " of " + std::to_string(steps));
        PutStart();
        if (cut == Cut::kErrorStop) {
          try {
            Perform(op, step, ioerr::kDiskWriteError);
          } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.code, ioerr::kDiskWriteError);
          }
          InjectFileFault(0, 0);
        } else {
          const pid_t child = fork();
          ASSERT_GE(child, 0);
          if (child == 0) {
            try {
              Perform(op, step, kKillAtFault);
            } catch (...) {
            }
            _exit(0);
          }
          int status = 0;
          ASSERT_EQ(waitpid(child, &status, 0), child);
          EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
              << "the child was not killed at that step";
        }
        states.insert(CheckAfterFreshStart(oldList, newList));
      }
      // Both outcomes occur: early cuts leave the old guides, late ones the new.
      EXPECT_EQ(states.size(), 2u);
      std::cout << op.name << (cut == Cut::kKill ? ", killed" : ", stopped") << " at each of "
                << steps << " steps: " << states.size() << " outcomes\n";
    }
  }
}

}  // namespace

namespace {

// The study guide menu looks for an unfinished operation too: another run may have left
// one after this run read its list.
TEST_F(GuideCrashTest, TheStudyGuideMenuFinishesWhatAnotherRunLeft) {
  struct Left {
    const char* name;
    std::vector<std::string> journal;
    std::vector<std::string> list;  // the list file as that run left it
    std::vector<std::string> expected;
  };
  const Left cases[] = {
      // An add of guide 5 that wrote its list line and no source yet: undone.
      {"add",
       {"ADD", "5", "0", "4", "0"},
       {"Guide 1", "Guide 2", "Guide 3", "Guide 4", "Added"},
       {"Guide 1", "Guide 2", "Guide 3", "Guide 4"}},
      // A remove of guide 2 of 4 that moved guide 3's source down and stopped: finished.
      {"remove",
       {"REMOVE", "2", "4", "4", "3"},
       {"Guide 1", "Guide 2", "Guide 3", "Guide 4"},
       {"Guide 1", "Guide 3", "Guide 4"}},
      // Not a journal the program writes: set aside, nothing changed.
      {"unknown",
       {"RENAME", "1"},
       {"Guide 1", "Guide 2", "Guide 3", "Guide 4"},
       {"Guide 1", "Guide 2", "Guide 3", "Guide 4"}},
  };
  for (const Left& c : cases) {
    SCOPED_TRACE(c.name);
    PutStart();
    NextRun();
    LoadGuideList();
    Put("sorvel.sgl", DosLines(c.list));
    if (std::string(c.name) == "remove") Put("2.sgl", DosLines({"[Guide 3]"}));
    Put("5.sgl", DosLines({"[Added]"}));
    Put("~sgl~.jnl", DosLines(c.journal));
    con->Keys("<Esc>");
    StudyGuideMenu();
    EXPECT_FALSE(Has("~sgl~.jnl"));
    EXPECT_EQ(Get("sorvel.sgl"), DosLines(c.expected));
    ASSERT_EQ(GuideCount, static_cast<int>(c.expected.size()));
    for (int i = 1; i <= GuideCount; ++i)
      EXPECT_EQ(Get(std::to_string(i) + ".sgl"), DosLines({"[" + c.expected[i - 1] + "]"})) << i;
  }
}

}  // namespace
