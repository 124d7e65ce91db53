// Tests of the DOS devices: NUL and CON, the printer through a stand-in print spooler
// put first on the PATH, a printer with no spooler at all, and a missing serial port.
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "file_services_fixture.h"

namespace {

class DevicesTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    const char* path = getenv("PATH");
    oldPath = path != nullptr ? path : "";
    hadPath = path != nullptr;
  }
  void TearDown() override {
    if (hadPath)
      setenv("PATH", oldPath.c_str(), 1);
    else
      unsetenv("PATH");
    FilesTest::TearDown();
  }

  // A directory "bin" holding an "lpr" that runs the given shell commands, first on the
  // PATH; the system's own directories stay behind it for the shell's sake.
  void StandInSpooler(const std::string& body) {
    Put("bin/lpr", "#!/bin/sh\n" + body + "\n");
    chmod("bin/lpr", 0755);
    setenv("PATH", (dir + "/bin:/usr/bin:/bin").c_str(), 1);
  }

  std::string oldPath;
  bool hadPath = false;
};

TEST_F(DevicesTest, NulSwallowsWritesAndReadsEmpty) {
  for (const char* name : {"NUL", "nul", "NUL.TXT", "Nul:"}) {
    TextFile f;
    CreateText(f, name);
    WriteLine(f, "gone");
    Close(f);
    OpenRead(f, name);
    EXPECT_TRUE(AtEnd(f)) << name;
    EXPECT_EQ(ReadLine(f), "") << name;
    Close(f);
  }
  std::filesystem::directory_iterator it(".");
  EXPECT_EQ(it, std::filesystem::directory_iterator()) << "no file was made for the device";
  EXPECT_EQ(HostPath("NUL"), "");
  // Only the bare name is a device: in a directory it is an ordinary file.
  EXPECT_EQ(HostPath("OUT\\NUL"), "OUT/NUL");
}

TEST_F(DevicesTest, ConWritesOnTheScreen) {
  MoveCursor(1, 3);
  TextFile f;
  CreateText(f, "con");
  WriteLine(f, "first line");
  Write(f, "second");
  // Shown at once, not only when the device is closed.
  EXPECT_EQ(con->Row(4), "second");
  Close(f);
  EXPECT_EQ(con->Row(3), "first line");
  OpenRead(f, "CON");
  EXPECT_TRUE(AtEnd(f));
  Close(f);
}

TEST_F(DevicesTest, PrinterTextReachesTheSpooler) {
  StandInSpooler("cat > \"" + dir + "/printed\"");
  for (const char* name : {"PRN", "lpt1", "LPT3.DOC"}) {
    TextFile f;
    ASSERT_EQ(TryCreateText(f, name), 0) << name;
    WriteLine(f, "GEN 1:1 In the beginning");
    Write(f, "\f");
    Close(f);
    EXPECT_EQ(Get("printed"), "GEN 1:1 In the beginning\r\n\f") << name;
  }
}

TEST_F(DevicesTest, PrinterWithoutSpoolerIsNotReady) {
  std::filesystem::create_directory("empty");
  setenv("PATH", (dir + "/empty").c_str(), 1);
  TextFile f;
  EXPECT_EQ(TryCreateText(f, "PRN"), 152);
  EXPECT_FALSE(IsOpen(f));
  EXPECT_EQ(StopCode([] {
              TextFile g;
              CreateText(g, "LPT2");
            }),
            152);
}

TEST_F(DevicesTest, FailingSpoolerIsAWriteFaultAtClose) {
  StandInSpooler("cat > /dev/null; exit 1");
  TextFile f;
  ASSERT_EQ(TryCreateText(f, "PRN"), 0);
  WriteLine(f, "text");
  EXPECT_EQ(StopCode([&] { Close(f); }), 160);
  EXPECT_FALSE(IsOpen(f));
}

TEST_F(DevicesTest, SpoolerThatStopsReadingIsAWriteFault) {
  // Exits at once without reading: the writes meet a closed pipe, which must be an error
  // number and not a SIGPIPE that kills the program.
  StandInSpooler("exit 0");
  TextFile f;
  ASSERT_EQ(TryCreateText(f, "PRN"), 0);
  const int code = StopCode([&] {
    for (int i = 0; i < 2000; ++i) WriteLine(f, std::string(200, 'x'));
    Close(f);
  });
  EXPECT_EQ(code, 160);
}

TEST_F(DevicesTest, MissingSerialPortIsNotReady) {
  struct stat st;
  if (stat("/dev/ttyS3", &st) == 0) GTEST_SKIP() << "this machine has a fourth serial port";
  TextFile f;
  EXPECT_EQ(TryCreateText(f, "COM4"), 152);
  EXPECT_FALSE(IsOpen(f));
}

}  // namespace
