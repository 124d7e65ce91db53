// The three commands that write to a file the user names (the export, W in the study
// guide menu, the save before a remove), met the way a user meets them: one of the
// program's own files typed in any spelling or reached through a link is refused, an
// existing file is replaced whole or not at all, a named pipe is refused at once, and a
// guide whose source is gone leaves the target alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "console/helpers.h"
#include "guide_fixture.h"
#include "guides/add_remove.h"
#include "guides/guide_list.h"
#include "guides/write_guide.h"
#include "reader/export.h"
#include "shell/globals.h"

namespace fs = std::filesystem;

namespace {

// One of the three write paths: how to run it with a typed target, where its message
// stands, and what a clean run writes.
struct WritePath {
  const char* name;
  int messageRow;  // screen row of the blinking message
  int column;      // where the message's text begins is found on that row from here
  int width;       // the message is centred in so many columns
};

const WritePath kExportPath = {"export", 10, 15, 50};
const WritePath kWritePath = {"write guide", 24, 1, 80};
const WritePath kSavePath = {"save before remove", 22, 1, 80};
const WritePath kPaths[] = {kExportPath, kWritePath, kSavePath};

const std::vector<std::string> kDocument = {"\x1fGEN 1:1 In the beginning.", "\x1fGEN 1:2 And."};

class TargetGuardTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    PutGuides({{"Morning", {"[Morning]", "GEN 1:1"}}, {"Evening", {"[Evening]", "GEN 1:2"}}});
    Put("kjv/GEN.txt", DosLines(kDocument));
    Put("2.csg", "compiled two\r\n");
    Put("sorv_s_h.txt", "help\r\n");
    Put("sub/keep", "");
  }

  // Starts a fresh run and takes the path with the typed target: the export from the
  // pager's window over book 1, the guide commands on guide 1.
  // With faultAt, that file operation of the command fails with a disk write error.
  void Take(const WritePath& path, const std::string& typed, int faultAt = 0) {
    NextRun();
    LoadGuideList();
    CurrentGuide = 1;
    DocPath = "kjv\\GEN.txt";
    CurrentBook = 1;
    SetForeground(NormalColor);
    con->Keys(typed + "<Enter>");
    InjectFileFault(faultAt, ioerr::kDiskWriteError);
    if (path.messageRow == kExportPath.messageRow) {
      SetWindow(1, 2, 80, 24);
      ExportDocument();
    } else if (path.messageRow == kWritePath.messageRow) {
      WriteGuide();
    } else {
      RemoveGuide();
    }
    SetWindow(1, 1, kScreenCols, kScreenRows);
  }

  // Whether the path's message row shows the text centred as the path centres it,
  // blinking.
  bool Shows(const WritePath& path, const std::string& text) const {
    const std::string row =
        (Row(path.messageRow) + std::string(80, ' ')).substr(path.column - 1, path.width);
    const size_t at = row.find_first_not_of(' ');
    return TrimRight(row) == TrimRight(CenterText(text, path.width)) && at != std::string::npos &&
           (Attr(path.column + static_cast<int>(at), path.messageRow) & 0x80) != 0;
  }

  // Every file under the working directory with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() || e.is_symlink()) {
        const std::string rel = e.path().lexically_relative(dir).string();
        files[rel] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : Get(rel);
      }
    return files;
  }

  // Scratch files left in the directory. The guide journal does not count: an error
  // stop in the middle of a remove leaves it for the next start, which finishes the work.
  std::vector<std::string> ScratchLeft() const {
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("~", 0) == 0 && name != "~sgl~.jnl") left.push_back(name);
    }
    return left;
  }
};

TEST_F(TargetGuardTest, TheProgramsOwnFilesAreRefusedOnEveryPath) {
  ASSERT_EQ(link(Path("sorvel.sgl").c_str(), Path("hard.txt").c_str()), 0);
  ASSERT_EQ(symlink("1.sgl", Path("soft.txt").c_str()), 0);
  Put("~tmp~", "left by a killed run");
  const std::vector<std::string> typed = {
      "sorvel.cfg",   "SORVEL.SGL",   "sorvel.bkl",
      "Sorvel.Idl",   "sorvel.idx",   "sorvel.doc",
      "i_read.doc",   "SORV_S_H.TXT", "1.sgl",
      "2.SGL",        "2.csg",        "7.sgl",
      "12.csg",       "kjv\\gen.txt", "KJV/EXO.TXT",
      "~tmp~",        "~sgl~.jnl",    "~src~.tmp",
      "hard.txt",     "soft.txt",     "sub\\..\\sorvel.cfg",
      ".\\1.SGL",     "sorvel.wdx",   "SORVEL.LCK",
      "kjv\\NEW.TXT",  // a new file among the books is refused too
  };
  const auto before = Files();
  for (const WritePath& path : kPaths) {
    for (const std::string& name : typed) {
      SCOPED_TRACE(std::string(path.name) + ": " + name);
      Take(path, name);
      EXPECT_TRUE(Shows(path, "*** CANNOT WRITE A FILE ONTO ITSELF ***"))
          << "[" << Row(path.messageRow) << "]";
      EXPECT_GE(con->ErrorBeeps(), 1);
      EXPECT_EQ(Files(), before);
      // A refused save is a failed save: nothing is removed.
      EXPECT_EQ(GuideCount, 2);
    }
  }
}

// Names that only look like the program's own are files like any other.
TEST_F(TargetGuardTest, OtherNamesAreWritten) {
  for (const WritePath& path : kPaths) {
    for (const char* name : {"sorvel.txt", "1.txt", "a1.sgl", "sub\\sorvel.cfg", "kjv.txt"}) {
      SCOPED_TRACE(std::string(path.name) + ": " + name);
      PutGuides({{"Morning", {"[Morning]", "GEN 1:1"}}, {"Evening", {"[Evening]", "GEN 1:2"}}});
      const auto before = Files();
      Take(path, name);
      std::vector<std::string> added;
      for (const auto& [file, bytes] : Files())
        if (!before.count(file)) added.push_back(file);
      ASSERT_EQ(added.size(), 1u) << Row(path.messageRow);
      std::string expected = name;
      std::replace(expected.begin(), expected.end(), '\\', '/');
      EXPECT_EQ(UpperText(added[0]), UpperText(expected));
      Remove(added[0]);
    }
  }
}

// An existing target keeps its bytes when any file operation of the writing fails, and
// a new target is not left behind; a clean run replaces it whole. No scratch file stays.
TEST_F(TargetGuardTest, AFailureAtAnyStepLeavesTheOldTargetWhole) {
  const std::string old = "my own notes\r\n" + std::string(10000, 'n') + "\r\n";
  for (const WritePath& path : kPaths) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(path.name) + (existing ? ": existing" : ": new"));
      const auto prepare = [&] {
        PutGuides({{"Morning", {"[Morning]", "GEN 1:1"}}, {"Evening", {"[Evening]", "GEN 1:2"}}});
        Remove("NOTES.TXT");
        Remove("~sgl~.jnl");
        if (existing) Put("NOTES.TXT", old);
        NextRun();
      };
      prepare();
      Take(path, "NOTES.TXT");
      const int steps = FileOperations();
      ASSERT_TRUE(Has("NOTES.TXT"));
      const std::string written = Get("NOTES.TXT");
      ASSERT_NE(written, old);
      ASSERT_NE(written.find("GEN 1:"), std::string::npos);
      int told = 0;
      for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + " of " + std::to_string(steps));
        prepare();
        try {
          Take(path, "NOTES.TXT", step);
        } catch (const ProgramEnd& end) {
          EXPECT_EQ(end.code, ioerr::kDiskWriteError);
        }
        InjectFileFault(0, 0);
        if (Shows(path, "*** CAN'T WRITE TO DISK -- ERROR# 101 ***")) ++told;
        EXPECT_TRUE(ScratchLeft().empty()) << ScratchLeft().front();
        if (!Has("NOTES.TXT")) {
          EXPECT_FALSE(existing) << "the old target is gone";
        } else {
          const std::string now = Get("NOTES.TXT");
          EXPECT_TRUE(now == written || (existing && now == old))
              << "neither old nor new: [" << now << "] written [" << written << "]";
        }
      }
      EXPECT_GE(told, 2);  // at least the creating and the writing
    }
  }
}

// A disk that really fills up: the file size limit of a child process stands in for it.
TEST_F(TargetGuardTest, AFullDiskLeavesTheOldTargetWhole) {
  const std::string old = "old text that must survive\r\n";
  for (const WritePath& path : kPaths) {
    SCOPED_TRACE(path.name);
    std::vector<std::string> lines = {"[Long]"};
    for (int i = 0; i < 400; ++i) lines.push_back("GEN 1:1 and a good deal more text");
    PutGuides({{"Morning", lines}, {"Evening", {"GEN 1:2"}}});
    std::vector<std::string> document = kDocument;
    for (int i = 0; i < 400; ++i) document.push_back("\x1f" + std::string(70, 'd'));
    Put("kjv/GEN.txt", DosLines(document));
    Put("NOTES.TXT", old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      setrlimit(RLIMIT_FSIZE, &limit);
      try {
        Take(path, "NOTES.TXT");
      } catch (const ProgramEnd&) {
        _exit(2);
      }
      _exit(Row(path.messageRow).find("CAN'T WRITE TO DISK") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the full disk was not told";
    EXPECT_EQ(Get("NOTES.TXT"), old);
    EXPECT_TRUE(ScratchLeft().empty());
    EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Morning", "Evening"}));
  }
}

// A named pipe nobody reads would hang the create for good, a socket cannot take text,
// and a read-only file is not the user's to have replaced (also for the administrator):
// each is refused at once and stays as it was.
TEST_F(TargetGuardTest, PipesSocketsAndReadOnlyFilesAreRefusedAtOnce) {
  ASSERT_EQ(mkfifo(Path("PIPE.TXT").c_str(), 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("SOCK.TXT");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  Put("RO.TXT", "read only\r\n");
  chmod(Path("RO.TXT").c_str(), 0444);
  for (const WritePath& path : kPaths) {
    for (const char* name : {"pipe.txt", "sock.txt", "ro.txt"}) {
      SCOPED_TRACE(std::string(path.name) + ": " + name);
      Take(path, name);
      EXPECT_TRUE(Shows(path, "*** FILE ACCESS DENIED ***")) << Row(path.messageRow);
      EXPECT_EQ(GuideCount, 2);
      EXPECT_TRUE(fs::is_fifo(Path("PIPE.TXT")));
      EXPECT_TRUE(fs::is_socket(Path("SOCK.TXT")));
      EXPECT_EQ(Get("RO.TXT"), "read only\r\n");
      EXPECT_TRUE(ScratchLeft().empty());
    }
  }
  close(sock);
}

// A leftover scratch name that someone made a pipe no longer blocks the rewrite at exit.
TEST_F(TargetGuardTest, APipeUnderTheScratchNameDoesNotHangTheExit) {
  ASSERT_EQ(mkfifo(Path("~tmp~").c_str(), 0644), 0);
  NextRun();
  EXPECT_EQ(Run("<Alt-X>"), 0);
  EXPECT_FALSE(fs::exists(Path("~tmp~")));
  EXPECT_NE(Get("sorvel.cfg").find("Last_File_Read = KJV 1"), std::string::npos);
}

// W and the save check that the guide's source is there before the target is touched:
// its loss still ends the run with error 2, and the target keeps its bytes.
TEST_F(TargetGuardTest, AMissingSourceLeavesTheTargetAlone) {
  for (const WritePath& path : {kWritePath, kSavePath}) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(path.name) + (existing ? ": existing" : ": new"));
      PutGuides({{"Morning", {"GEN 1:1"}}, {"Evening", {"GEN 1:2"}}});
      Remove("1.sgl");
      Remove("OUT.TXT");
      if (existing) Put("OUT.TXT", "keep me\r\n");
      int code = 0;
      try {
        Take(path, "out.txt");
      } catch (const ProgramEnd& end) {
        code = end.code;
      }
      EXPECT_EQ(code, ioerr::kFileNotFound);
      EXPECT_EQ(Has("OUT.TXT"), existing);
      if (existing) {
        EXPECT_EQ(Get("OUT.TXT"), "keep me\r\n");
      }
      EXPECT_TRUE(ScratchLeft().empty());
      EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Morning", "Evening"}));
    }
  }
}

// A replaced target keeps its permission bits, and a link stays a link.
TEST_F(TargetGuardTest, AReplacedTargetKeepsItsModeAndItsLink) {
  for (const WritePath& path : kPaths) {
    SCOPED_TRACE(path.name);
    PutGuides({{"Morning", {"GEN 1:1"}}, {"Evening", {"GEN 1:2"}}});
    Put("notes/real.txt", "old\r\n");
    chmod(Path("notes/real.txt").c_str(), 0600);
    Remove("LINK.TXT");
    ASSERT_EQ(symlink("notes/real.txt", Path("LINK.TXT").c_str()), 0);
    Take(path, "link.txt");
    EXPECT_TRUE(fs::is_symlink(Path("LINK.TXT")));
    EXPECT_NE(Get("notes/real.txt"), "old\r\n");
    EXPECT_EQ(fs::status(Path("notes/real.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
  }
}

}  // namespace
