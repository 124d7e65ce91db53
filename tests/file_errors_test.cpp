// Tests of the error numbers, the I/O error stop, the testing forms of writing and
// closing, and the fault injection switch.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "file_services_fixture.h"
#include "support/ordinary_user.h"

namespace {

TEST_F(FilesTest, ErrorNumbers) {
  Put("plain.txt", "x");
  std::filesystem::create_directory("sub");
  struct ErrorCase {
    const char* what;
    int (*op)();
    int code;
  };
  const ErrorCase cases[] = {
      {"missing file",
       [] {
         return StopCode([] {
           TextFile f;
           OpenRead(f, "NOFILE.TXT");
         });
       },
       2},
      {"missing directory (read)",
       [] {
         return StopCode([] {
           TextFile f;
           OpenRead(f, "NODIR\\X.TXT");
         });
       },
       3},
      {"missing directory (create)",
       [] {
         TextFile f;
         return TryCreateText(f, "NODIR\\X.TXT");
       },
       3},
      {"a file used as a directory",
       [] {
         TextFile f;
         return TryCreateText(f, "PLAIN.TXT\\X.TXT");
       },
       3},
      {"directory opened for reading",
       [] {
         return StopCode([] {
           TextFile f;
           OpenRead(f, "SUB");
         });
       },
       5},
      {"directory created as a file",
       [] {
         TextFile f;
         return TryCreateText(f, "SUB");
       },
       5},
      {"drive letter",
       [] {
         TextFile f;
         return TryCreateText(f, "C:\\X.TXT");
       },
       15},
      {"drive letter (read)",
       [] {
         return StopCode([] {
           TextFile f;
           OpenRead(f, "a:x");
         });
       },
       15},
      {"name too long",
       [] {
         TextFile f;
         return TryCreateText(f, std::string(300, 'N'));
       },
       3},
      {"rename into a missing directory",
       [] { return StopCode([] { RenameFile("PLAIN.TXT", "NODIR\\P.TXT"); }); }, 3},
      {"rename a device", [] { return StopCode([] { RenameFile("NUL", "X.TXT"); }); }, 5},
      {"erase a missing file", [] { return TryEraseFile("NOFILE.TXT"); }, 2},
      {"erase in a missing directory", [] { return TryEraseFile("NODIR\\X.TXT"); }, 3},
      {"erase a directory", [] { return TryEraseFile("SUB"); }, 5},
      {"erase a device", [] { return TryEraseFile("NUL"); }, 5},
      {"a full disk",
       [] {
         return StopCode([] {
           TextFile f;
           CreateText(f, "/dev/full");
           WriteLine(f, "x");
           Close(f);
         });
       },
       101},
      {"read of a closed file",
       [] {
         return StopCode([] {
           TextFile f;
           ReadLine(f);
         });
       },
       103},
      {"write to a closed file",
       [] {
         return StopCode([] {
           TextFile f;
           WriteLine(f, "x");
         });
       },
       103},
      {"close of a closed file",
       [] {
         return StopCode([] {
           TextFile f;
           Close(f);
         });
       },
       103},
      {"read of a file open for writing",
       [] {
         return StopCode([] {
           TextFile f;
           CreateText(f, "W.TXT");
           ReadLine(f);
         });
       },
       104},
      {"write to a file open for reading",
       [] {
         return StopCode([] {
           TextFile f;
           OpenRead(f, "PLAIN.TXT");
           Write(f, "x");
         });
       },
       105},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(c.op(), c.code) << c.what;
}

// The administrator may write onto a read-only file, so the refusal is tried as an
// ordinary user, in a child process whose exit code tells which check failed.
TEST_F(FilesTest, ReadOnlyTargetIsAccessDenied) {
  Put("ro.txt", "keep\r\n");
  chmod("ro.txt", 0444);
  const int failed = AsOrdinaryUser(dir, [] {
    TextFile f;
    if (TryCreateText(f, "RO.TXT") != 5 || IsOpen(f)) return 1;
    if (StopCode([] {
          TextFile g;
          OpenAppend(g, "ro.txt");
        }) != 5)
      return 2;
    if (Get("ro.txt") != "keep\r\n") return 3;
    // Present all the same: it can be read, and that is all FileExists's callers do.
    if (!FileExists("RO.TXT")) return 4;
    return 0;
  });
  EXPECT_EQ(failed, 0) << "1: create not refused, 2: append not refused, 3: file changed, "
                          "4: not present, 99: could not become an ordinary user";
  EXPECT_EQ(Get("ro.txt"), "keep\r\n");
}

TEST_F(FilesTest, IoErrorStopWritesAtTheCursorAndEndsTheRun) {
  MoveCursor(1, 5);
  WriteText("Loading list of Books...");
  NewLine();
  const int code = StopCode([] {
    TextFile f;
    OpenRead(f, "SORVEL.BKL");
  });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(con->Row(6), "Runtime error 2");
  EXPECT_EQ(con->Row(7), "sorvel: cannot open SORVEL.BKL: No such file or directory");

  MoveCursor(1, 10);
  try {
    IoErrorStop(203, "", "out of memory");
    ADD_FAILURE() << "IoErrorStop returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 203);
  }
  EXPECT_EQ(con->Row(10), "Runtime error 203");
  EXPECT_EQ(con->Row(11), "sorvel: out of memory");
}

// Writing a file and copying it back counts create, flush, close, open, read of the one
// block, read at the end, close: seven operations. Failing each in turn must end the run
// with the chosen code at exactly that step.
TEST_F(FilesTest, InjectedFaultStopsTheNthOperation) {
  auto sequence = [] {
    TextFile out;
    CreateText(out, "data.txt");
    WriteLine(out, "hello");
    Close(out);
    TextFile in;
    OpenRead(in, "DATA.TXT");
    const std::string line = ReadLine(in);
    const bool end = AtEnd(in);
    Close(in);
    return line == "hello" && end;
  };
  InjectFileFault(0, 0);
  ASSERT_TRUE(sequence());
  const int steps = FileOperations();
  EXPECT_EQ(steps, 7);
  for (int nth = 1; nth <= steps; ++nth) {
    std::filesystem::remove("data.txt");
    InjectFileFault(nth, 101);
    EXPECT_EQ(StopCode([&] { sequence(); }), 101) << "step " << nth;
    EXPECT_EQ(FileOperations(), nth) << "step " << nth;
    // The fault fires once; the same steps then succeed.
    InjectFileFault(0, 0);
    EXPECT_TRUE(sequence()) << "after step " << nth;
  }
  // A fault at step 2 means the written line never reached the disk.
  InjectFileFault(2, 101);
  StopCode([&] { sequence(); });
  EXPECT_EQ(Get("data.txt"), "");
}

// Replacing a file whole ends with the sync of its directory after the rename, without
// which the new name is not safe on the disk. A failure at any step, that last one
// included, is reported: the rewrite stops with it, the whole-file target's close gives
// its number. Only at the last step is the new text already in place.
TEST_F(FilesTest, EveryStepOfAWholeReplacementReportsItsFailure) {
  struct Way {
    const char* name;
    int (*replace)();  // 0, or the error number reported
  };
  const Way ways[] = {
      {"a rewrite",
       [] {
         Put("new.tmp", "new\r\n");
         const int code = StopCode([] { ReplaceFile("new.tmp", "old.txt"); });
         return code == -1 ? 0 : code;
       }},
      {"a whole-file target",
       [] {
         TextFile f;
         int code = TryCreateWhole(f, "old.txt");
         if (code == 0) code = TryWrite(f, "new\r\n");
         const int closed = TryClose(f);
         return code != 0 ? code : closed;
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Put("old.txt", "old\r\n");
    InjectFileFault(0, 0);
    ASSERT_EQ(way.replace(), 0);
    ASSERT_EQ(Get("old.txt"), "new\r\n");
    const int steps = FileOperations();
    for (int step = 1; step <= steps; ++step) {
      SCOPED_TRACE("step " + std::to_string(step) + " of " + std::to_string(steps));
      Put("old.txt", "old\r\n");
      InjectFileFault(step, ioerr::kDiskWriteError);
      EXPECT_EQ(way.replace(), ioerr::kDiskWriteError);
      InjectFileFault(0, 0);
    }
    EXPECT_EQ(Get("old.txt"), "new\r\n") << "the last step comes after the rename";
  }
}

TEST_F(FilesTest, InjectedFaultsInTheTestingForms) {
  Put("here.txt", "");
  InjectFileFault(1, 5);
  EXPECT_FALSE(FileExists("HERE.TXT"));
  EXPECT_TRUE(FileExists("HERE.TXT"));
  EXPECT_EQ(FileOperations(), 2);

  TextFile f;
  InjectFileFault(1, 152);
  EXPECT_EQ(TryCreateText(f, "X.TXT"), 152);
  EXPECT_FALSE(IsOpen(f));
  EXPECT_FALSE(Has("X.TXT"));
  InjectFileFault(1, 3);
  EXPECT_EQ(TryEraseFile("HERE.TXT"), 3);
  EXPECT_TRUE(Has("here.txt"));
  InjectFileFault(1, 5);
  EXPECT_EQ(StopCode([] { ReplaceFile("here.txt", "there.txt"); }), 5);
  EXPECT_TRUE(Has("here.txt"));
  EXPECT_FALSE(Has("there.txt"));

  ResetFileServices();
  EXPECT_EQ(FileOperations(), 0);
  EXPECT_TRUE(FileExists("HERE.TXT"));
  EXPECT_EQ(FileOperations(), 1);
}

// The export reports a failed write inside its box instead of stopping the run.
TEST_F(FilesTest, TestingWriteAndCloseGiveTheErrorNumber) {
  TextFile f;
  ASSERT_EQ(TryCreateText(f, "/dev/full"), 0);
  EXPECT_EQ(TryWrite(f, "a short line\r\n"), 0);  // still in the buffer
  EXPECT_EQ(TryClose(f), 101);
  EXPECT_FALSE(IsOpen(f));
  EXPECT_EQ(TryWrite(f, "x"), 103);
  EXPECT_EQ(TryClose(f), 103);

  ASSERT_EQ(TryCreateText(f, "/dev/full"), 0);
  int code = 0;
  for (int i = 0; i < 1000 && code == 0; ++i) code = TryWrite(f, std::string(200, 'x'));
  EXPECT_EQ(code, 101) << "a full buffer is written out, and fails, before the close";
  TryClose(f);

  ASSERT_EQ(TryCreateText(f, "OK.TXT"), 0);
  EXPECT_EQ(TryWrite(f, "kept\r\n"), 0);
  EXPECT_EQ(TryClose(f), 0);
  EXPECT_EQ(Get("OK.TXT"), "kept\r\n");
}

}  // namespace

namespace {

TEST_F(FilesTest, NoDescriptorLeftIsTooManyOpenFiles) {
  Put("a.txt", "x");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // The lowest free descriptor becomes the limit, so the next open has none left.
  const int probe = open("/dev/null", O_RDONLY);
  ASSERT_GE(probe, 0);
  close(probe);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(probe);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  TextFile f;
  const int create = TryCreateText(f, "B.TXT");
  const int read = StopCode([] {
    TextFile g;
    OpenRead(g, "A.TXT");
  });
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(create, 4);
  EXPECT_EQ(read, 4);
}

}  // namespace
