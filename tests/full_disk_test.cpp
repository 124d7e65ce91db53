// Every writer of a whole file, run on a disk that really fills up: the working
// directory is a small tmpfs of its own, filled up to a few levels of free space before
// the command runs. The outputs are larger than the free space and larger than the file
// services' write buffer, so a write fails in the middle of the text and later ones
// would still find room. Whatever the level, every file is byte for byte as before or
// as after a run with room (the user's existing target always as before when the
// writing failed), no scratch file is left, and a command that did not do its work
// either said so or ended with the disk's error.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/file_services.h"
#include "console/headless.h"
#include "guide_fixture.h"
#include "guides/journal.h"
#include "shell/globals.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

// The headless console that fills the disk when the keys of the command itself begin,
// and from then on keeps every screen shown at a key or a pause, so that a message that
// stood only during a warning's pause is seen too.
class FillingConsole : public HeadlessConsole {
 public:
  size_t fillWhenLeft = 0;
  std::function<void()> fill;
  bool started = false;
  std::string seen;

  Key ReadKey() override {
    if (!started && KeysLeft() == fillWhenLeft) {
      started = true;
      if (fill) fill();
    }
    if (started) Remember();
    return HeadlessConsole::ReadKey();
  }
  void Pause(std::chrono::milliseconds ms) override {
    if (started) Remember();
    HeadlessConsole::Pause(ms);
  }
  void Remember() {
    for (const std::string& row : Rows()) seen += row + "\n";
  }
};

struct Writer {
  const char* name;
  const char* before;  // keys run while the disk has room (empty: none)
  const char* keys;    // the command, from the pager, on the full disk
};

const Writer kWriters[] = {
    {"export over a file", "", "Wold.txt<Enter>"},
    {"write a guide over a file", "", "SWold.txt<Enter>"},
    {"save over a file before a remove", "", "SRold.txt<Enter>"},
    {"configuration at exit", "", "<Alt-X>"},
    {"configuration by the option", "", "SOy<Enter>"},
    {"add: journal, list and source", "", "SAnew.txt<Enter>"},
    {"remove: journal, sources and list", "", "SR<Enter>"},
    {"keeping a search as a guide", "Fwords<Enter>", "SF<Enter>"},
    {"compile", "", "S<Enter>"},
};

// Free space left on the disk when the command begins, in bytes.
constexpr long kFillLevels[] = {0, 4096, 65536, 143360};

constexpr const char* kFullDiskMessage = "*** CAN'T WRITE TO DISK -- ERROR# 101 ***";

using Files = std::map<std::string, std::string>;

std::optional<std::string> FileIn(const Files& files, const std::string& name) {
  const auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

std::string Padding(int i) {
  return " with enough words after it to make the line long, number " + std::to_string(i);
}

class FullDiskTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4m") != 0) {
      const int err = errno;
      GTEST_SKIP() << "a tmpfs cannot be mounted here (" << strerror(err)
                   << "); mounting one needs root with the right to mount";
    }
    mounted_ = true;
    // The directory entered before is the one under the mount.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    PutStandardData();
    // A book of 3,000 long verses, a guide whose source and compiled form are each some
    // 200 KB, a second one as large (a remove moves it), a large file to add and a large
    // configuration: every output runs past the write buffer (64 KiB) and past the
    // largest fill level.
    std::vector<std::string> book;
    for (int c = 1; c <= 3; ++c)
      for (int v = 1; v <= 1000; ++v) {
        const std::string ref = std::to_string(c) + ":" + std::to_string(v);
        book.push_back("\x1fGEN " + ref + " Words of GEN " + ref + Padding(v));
      }
    Put("kjv/GEN.txt", DosLines(book));
    std::vector<std::string> headings, added = {"; to add", "Added guide"};
    for (int i = 1; i <= 2000; ++i) {
      headings.push_back("[Heading " + std::to_string(i) + Padding(i) + "]");
      added.push_back("[Added " + std::to_string(i) + Padding(i) + "]");
    }
    PutGuides({{"Long", headings}, {"Second", headings}, {"Short", {"GEN 1:1"}}});
    Put("new.txt", DosLines(added));
    // Written back at the exit in the program's own spelling, so the exit changes it.
    std::vector<std::string> config = {";Sorvel configuration", "last_file_read = kjv 1",
                                       "Last_Study_Guide = 1", "Keep_Compiled_Study_Guides = YES"};
    for (int i = 1; i <= 400; ++i) config.push_back(";" + std::string(200, 'c'));
    Put("sorvel.cfg", DosLines(config));
    Put("OLD.TXT", "old notes\r\n");
    initial_ = Snapshot();
  }

  void TearDown() override {
    if (mounted_) {
      // Out of the mount first, so that it can go.
      ASSERT_EQ(chdir("/"), 0);
      umount2(dir.c_str(), MNT_DETACH);
      ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    GuideTest::TearDown();
  }

  Files Snapshot() const {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().filename() == kFiller) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[fs::relative(entry.path(), dir).generic_string()] = bytes.str();
    }
    return files;
  }

  void Restore() {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : initial_) Put(name, bytes);
  }

  // Fills the disk with a file of its own until `free` bytes are left.
  void FillLeaving(long free) {
    struct statvfs st;
    ASSERT_EQ(statvfs(".", &st), 0);
    const long available = static_cast<long>(st.f_bavail * st.f_frsize);
    ASSERT_GT(available, free);
    std::ofstream out(std::string(kFiller), std::ios::binary);
    const std::string block(4096, 'f');
    for (long left = available - free; left > 0; left -= 4096)
      out.write(block.data(), std::min<long>(left, 4096));
    out.close();
    ASSERT_EQ(statvfs(".", &st), 0);
    ASSERT_EQ(static_cast<long>(st.f_bavail * st.f_frsize), free);
  }

  struct Outcome {
    bool carriedOn = false;
    int code = 0;
    std::string seen;  // every screen the run showed from the command on
    Files files;
  };

  // One run: the keys before with room, then the command with `free` bytes left (-1: no
  // filling at all).
  Outcome RunWriter(const Writer& writer, long free) {
    Restore();
    ResetGlobals();
    ResetFileServices();
    auto console = std::make_unique<FillingConsole>();
    console->Keys(writer.before);
    const size_t beforeKeys = console->KeysLeft();
    console->Keys(writer.keys);
    console->fillWhenLeft = console->KeysLeft() - beforeKeys;
    FillingConsole* seen = console.get();
    if (free >= 0) console->fill = [this, free] { FillLeaving(free); };
    UseBackend(console.get());
    Outcome out;
    try {
      out.code = RunProgram();
    } catch (const ScriptExhausted&) {
      out.carriedOn = true;
    }
    seen->Remember();
    out.seen = seen->seen;
    UseBackend(nullptr);
    fs::remove(kFiller);
    out.files = Snapshot();
    return out;
  }

  static constexpr const char* kFiller = "filler";
  Files initial_;
  bool mounted_ = false;
};

// The list and the sources, which belong together.
Files GuideFiles(const Files& files) {
  Files kept;
  for (const auto& [name, bytes] : files)
    if (fs::path(name).extension() == ".sgl") kept[name] = bytes;
  return kept;
}

TEST_F(FullDiskTest, EveryWholeFileWriterKeepsTheOldFileOnAFullDisk) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const Outcome clean = RunWriter(writer, -1);
    ASSERT_TRUE(clean.files != initial_) << "the run with room changed nothing";
    ASSERT_TRUE(clean.carriedOn || clean.code == 0) << clean.code << "\n" << clean.seen;
    for (const long free : kFillLevels) {
      SCOPED_TRACE("free bytes " + std::to_string(free));
      Outcome out = RunWriter(writer, free);
      if (!out.carriedOn && out.code != 0) {
        EXPECT_EQ(out.code, ioerr::kDiskWriteError) << out.seen;
        EXPECT_NE(out.seen.find("Runtime error 101"), std::string::npos) << out.seen;
      }
      const bool worked = out.files == clean.files;
      if (free == 0) {
        EXPECT_FALSE(worked) << "the disk was not full";
      }
      if (out.carriedOn && !worked) {
        EXPECT_NE(out.seen.find(kFullDiskMessage), std::string::npos)
            << "the work was not done and nothing said why\n"
            << out.seen;
      }
      for (const auto& [name, bytes] : out.files) {
        // The journal of an add or remove that an error stop cut short stays for the
        // next start, which is tried below.
        if (name == "~sgl~.jnl") continue;
        EXPECT_NE(name[0], '~') << "left behind: " << name;
        const auto old = FileIn(initial_, name);
        const auto after = FileIn(clean.files, name);
        EXPECT_TRUE(bytes == old || bytes == after)
            << name << " is neither as before nor as after (" << bytes.size() << " bytes)";
      }
      for (const auto& [name, bytes] : initial_) {
        EXPECT_TRUE(out.files.count(name) || !clean.files.count(name)) << name << " is gone";
      }
      if (!worked) {
        EXPECT_TRUE(FileIn(out.files, "OLD.TXT") == FileIn(initial_, "OLD.TXT"))
            << "the user's file is not as before";
      }
      // An add or remove that an error stop cut short is finished or undone by the next
      // start; with room again, the guides are then all as before or all as after.
      NextRun();
      RecoverGuideFiles();
      const Files guides = GuideFiles(Snapshot());
      EXPECT_TRUE(guides == GuideFiles(initial_) || guides == GuideFiles(clean.files))
          << "the list and the sources are out of step";
      EXPECT_FALSE(Has("~sgl~.jnl"));
    }
  }
}

}  // namespace
