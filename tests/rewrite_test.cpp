// Rewrites of the program's own files keep what the user set on them: a read-only file
// is refused as erasing it would have been (for the administrator and for anyone else),
// a private file stays private, a symbolic link stays a link. Also the title list
// without its final line end, and an export whose document cannot be read.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "guide_fixture.h"
#include "guides/add_remove.h"
#include "guides/guide_list.h"
#include "reader/export.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "support/ordinary_user.h"

namespace fs = std::filesystem;

namespace {

int Mode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

class RewriteTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    PutNumberedGuides(3);
    PutConfig(1, true);
    Put("new.txt", DosLines({"New one", "GEN 2:1"}));
  }
};

// Each rewrite, and a file it rewrites.
struct Rewrite {
  const char* name;
  const char* file;
  void (*run)();
};

void RemoveSecond() {
  LoadGuideList();
  CurrentGuide = 2;
  RemoveGuide();
}

void ToggleOption() {
  ReadConfig();
  ToggleKeepCompiled();
}

void AddNew() {
  LoadGuideList();
  AddGuide();
}

const Rewrite kRewrites[] = {
    {"save at exit", "sorvel.cfg", SaveConfig},   {"option", "sorvel.cfg", ToggleOption},
    {"remove: list", "sorvel.sgl", RemoveSecond}, {"remove: source", "2.sgl", RemoveSecond},
    {"add: list", "sorvel.sgl", AddNew},
};

TEST_F(RewriteTest, AReadOnlyFileIsRefusedAndStaysAsItWas) {
  for (const Rewrite& r : kRewrites) {
    for (const bool ordinary : {false, true}) {
      SCOPED_TRACE(std::string(r.name) + (ordinary ? " as an ordinary user" : " as root"));
      if (!ordinary && geteuid() != 0) continue;
      NextRun();
      PutNumberedGuides(3);
      PutConfig(1, true);
      Remove("~sgl~.jnl");  // what a remove refused halfway left for the next start
      const std::string before = Get(r.file);
      chmod(Path(r.file).c_str(), 0444);
      con->Keys(std::string(r.run == AddNew ? "new.txt" : "") + "<Enter>");
      const auto body = [&] {
        try {
          r.run();
        } catch (const ProgramEnd& end) {
          return end.code;
        }
        return 0;
      };
      const int code = ordinary ? AsOrdinaryUser(dir, body) : body();
      EXPECT_EQ(code, ioerr::kAccessDenied);
      EXPECT_EQ(Get(r.file), before);
      EXPECT_EQ(Mode(Path(r.file)), 0444);
      EXPECT_FALSE(Has("~tmp~"));
      EXPECT_FALSE(Has("~sgl~.tmp"));
      EXPECT_FALSE(Has("~src~.tmp"));
      chmod(Path(r.file).c_str(), 0644);
    }
  }
}

TEST_F(RewriteTest, ARewrittenFileKeepsItsModeAndItsLink) {
  for (const Rewrite& r : kRewrites) {
    for (const int mode : {0600, 0640, 0664}) {
      SCOPED_TRACE(std::string(r.name) + " mode " + std::to_string(mode));
      NextRun();
      PutNumberedGuides(3);
      PutConfig(1, true);
      const std::string before = Get(r.file);
      chmod(Path(r.file).c_str(), mode);
      con->Keys(std::string(r.run == AddNew ? "new.txt" : "") + "<Enter>");
      r.run();
      EXPECT_NE(Get(r.file), before);
      EXPECT_EQ(Mode(Path(r.file)), mode);
    }
    SCOPED_TRACE(std::string(r.name) + " through a link");
    NextRun();
    PutNumberedGuides(3);
    PutConfig(1, true);
    const std::string before = Get(r.file);
    Put(std::string("kept/") + r.file, before);
    Remove(r.file);
    ASSERT_EQ(symlink((std::string("kept/") + r.file).c_str(), Path(r.file).c_str()), 0);
    con->Keys(std::string(r.run == AddNew ? "new.txt" : "") + "<Enter>");
    r.run();
    EXPECT_TRUE(fs::is_symlink(Path(r.file)));
    EXPECT_NE(Get(std::string("kept/") + r.file), before);
    Remove(r.file);
    fs::remove_all(Path("kept"));
  }
}

// A link may lead onto another file system, where no rename reaches: the file there is
// still replaced whole, and the link stays.
TEST_F(RewriteTest, ALinkOntoAnotherFileSystemStaysALink) {
  struct stat here {};
  struct stat shm {};
  if (stat(dir.c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  std::string away = "/dev/shm/sorvel-link-XXXXXX";
  ASSERT_NE(mkdtemp(away.data()), nullptr);
  const std::string real = away + "/settings.cfg";
  fs::copy_file(Path("sorvel.cfg"), real);
  chmod(real.c_str(), 0600);
  Remove("sorvel.cfg");
  ASSERT_EQ(symlink(real.c_str(), Path("sorvel.cfg").c_str()), 0);
  LastFileRead = "KJV 9";
  SaveConfig();
  EXPECT_TRUE(fs::is_symlink(Path("sorvel.cfg")));
  EXPECT_NE(Get("sorvel.cfg").find("Last_File_Read = KJV 9"), std::string::npos);
  EXPECT_EQ(Mode(real), 0600);
  EXPECT_EQ(std::distance(fs::directory_iterator(away), fs::directory_iterator()), 1);
  EXPECT_FALSE(Has("~tmp~"));
  fs::remove_all(away);
}

// A list edited by hand may lack the line end after its last title. The new title
// still gets a line of its own, is listed, and the next add does not write over it.
TEST_F(RewriteTest, AddingToAListWithoutItsFinalLineEnd) {
  Put("sorvel.sgl", "Guide 1\r\nGuide 2\r\nGuide 3");
  Put("other.txt", DosLines({"Other one", "REV 1:1"}));
  RunToPrompt("SAnew.txt<Enter>Aother.txt<Enter>");
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Guide 1", "Guide 2", "Guide 3", "New one", "Other one"}));
  EXPECT_EQ(GuideCount, 5);
  EXPECT_EQ(GuideTable[4], "New one");
  EXPECT_EQ(Get("4.sgl"), DosLines({"GEN 2:1"}));
  EXPECT_EQ(Get("5.sgl"), DosLines({"REV 1:1"}));
  EXPECT_EQ(Get("3.sgl"), DosLines({"GEN 1:3"}));
}

// A document file that is there but cannot be read is told with the reason's own
// message, and no target is made.
TEST_F(RewriteTest, AnUnreadableDocumentIsToldAsAccessDenied) {
  Put("kjv/GEN.txt", DosLines({"\x1fGEN 1:1 In the beginning."}));
  chmod(Path("kjv/GEN.txt").c_str(), 0);
  DocPath = "kjv\\GEN.txt";
  SetWindow(1, 2, 80, 24);
  con->Keys("out.txt<Enter>");
  const int code = AsOrdinaryUser(dir, [&] {
    ExportDocument();
    const std::string row = TrimRight((Row(10) + std::string(80, ' ')).substr(14, 50));
    return row == TrimRight(CenterText("*** FILE ACCESS DENIED ***", 50)) ? 0 : 1;
  });
  EXPECT_EQ(code, 0) << "the message is not the access denied one";
  EXPECT_FALSE(Has("OUT.TXT"));
  chmod(Path("kjv/GEN.txt").c_str(), 0644);
}

}  // namespace
