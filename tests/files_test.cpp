// Tests of the text file services: line ends and Ctrl-Z on reading, reads that stop at
// the line end, CR LF on writing, appending, DOS names resolved without regard to case,
// the whole-file operations, the directory search and the error numbers.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "files_fixture.h"

namespace {

// Every line of a file as ReadLine gives them, until AtEnd.
std::vector<std::string> ReadAllLines(const std::string& name) {
  TextFile f;
  // OpenRead gives no result to test: a file it can't open ends the run with ProgramEnd, so a
  // wrong name never passes for an empty list.
  OpenRead(f, name);
  std::vector<std::string> lines;
  while (!AtEnd(f)) lines.push_back(ReadLine(f));
  Close(f);
  return lines;
}

// The bytes come from C string literals, so a case can't hold a zero byte: the string would end
// there. The first field only labels a failed check.
struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

// CR, LF and CR LF each end one line, so in "a\n\rb" the LF ends "a" and the CR ends an empty
// line. Ctrl-Z (0x1A) ends the text wherever it stands. Text before it still counts as a line, but
// at a line start it adds no empty one.
TEST_F(FilesTest, LineEndsAndCtrlZ) {
  // The literals are split after \x1a because a hex escape takes in every hex digit that follows:
  // "\x1acd" would be read as one escape, not as Ctrl-Z and "cd".
  const LineCase cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"CR alone", "one\rtwo\r", {"one", "two"}},
      {"LF alone", "one\ntwo\n", {"one", "two"}},
      {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines kept", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
      {"no final line end", "one\r\ntwo", {"one", "two"}},
      {"one line with its end", "abc\r\n", {"abc"}},
      {"only a line end", "\r\n", {""}},
      {"empty file", "", {}},
      {"Ctrl-Z mid-line",
       "ab\x1a"
       "cd\r\nef\r\n",
       {"ab"}},
      {"Ctrl-Z at a line start",
       "ab\r\n\x1a"
       "cd\r\n",
       {"ab"}},
      {"Ctrl-Z as the first byte",
       "\x1a"
       "ab\r\n",
       {}},
      {"Ctrl-Z after the last line", "ab\r\n\x1a", {"ab"}},
  };
  for (const LineCase& c : cases) {
    Put("t.txt", c.bytes);
    EXPECT_EQ(ReadAllLines("t.txt"), c.lines) << c.what;
  }
}

// ReadText takes at most the count given and stops before the line end, so 300 characters come as
// 255 and then 45.
TEST_F(FilesTest, LongLineIsCutAtTheReadAndTheRestSkipped) {
  Put("long.txt", std::string(300, 'x') + "\r\nnext\r\n");
  TextFile f;
  OpenRead(f, "long.txt");
  EXPECT_EQ(ReadText(f, 255), std::string(255, 'x'));
  // The line end was not reached: a second read carries on in the same line.
  EXPECT_EQ(ReadText(f, 255), std::string(45, 'x'));
  // At the line end ReadText gives an empty string and stays there. Only SkipLine goes on to the
  // next line, so a loop of ReadText calls without it would never get past the first line.
  EXPECT_EQ(ReadText(f, 255), "");
  EXPECT_FALSE(AtEnd(f));
  SkipLine(f);
  EXPECT_EQ(ReadLine(f), "next");
  EXPECT_TRUE(AtEnd(f));
  Close(f);

  // ReadLine differs from ReadText here: it cuts the line at 255 and drops the other 45 characters
  // together with the line end, so the second string is "next" and not a tail of y's.
  Put("long.txt", std::string(300, 'y') + "\r\nnext\r\n");
  EXPECT_EQ(ReadAllLines("long.txt"), (std::vector<std::string>{std::string(255, 'y'), "next"}));
}

// The book list reads fixed fields: a 3-character code, one separator, a 16-character
// name, then the rest of the line is skipped.
TEST_F(FilesTest, FixedFieldReadsLikeTheBookList) {
  Put("books.txt",
      "GEN Genesis\r\n"
      "EXO-Exodus and a great deal more\r\n"
      "ab\r\n"
      "LEV Leviticus");
  TextFile f;
  OpenRead(f, "books.txt");
  std::vector<std::string> got;
  while (!AtEnd(f)) {
    // ReadText stops at the line end, so "ab" comes back with two characters instead of three.
    // ReadChar then gives the CR (13), the name is empty, and SkipLine finishes that same line,
    // which keeps "LEV" whole for the next round.
    std::string code = ReadText(f, 3);
    const uint8_t sep = ReadChar(f);
    std::string name = ReadText(f, 16);
    SkipLine(f);
    // The separator is written as a number so that the CR of the short line shows as 13 beside the
    // space (32) and the hyphen (45).
    got.push_back(code + "|" + std::to_string(sep) + "|" + name);
  }
  Close(f);
  // A line too short for its separator gives 13 there and does not eat the next line.
  EXPECT_EQ(got, (std::vector<std::string>{"GEN|32|Genesis", "EXO|45|Exodus and a gre", "ab|13|",
                                           "LEV|32|Leviticus"}));
}

// Reading past the last byte is no error: ReadChar gives 26, the code of Ctrl-Z, as often as it is
// asked. A loop over it has to stop at 26 or at AtEnd, since nothing else will end it.
TEST_F(FilesTest, ReadCharGivesCtrlZAtTheEnd) {
  Put("c.txt", "ab");
  TextFile f;
  OpenRead(f, "c.txt");
  EXPECT_EQ(ReadChar(f), 'a');
  EXPECT_EQ(ReadChar(f), 'b');
  EXPECT_EQ(ReadChar(f), 26);
  EXPECT_EQ(ReadChar(f), 26);
  EXPECT_TRUE(AtEnd(f));
  Close(f);
}

// Lines that straddle the 64 KiB read blocks, including a CR LF split between two.
TEST_F(FilesTest, LinesAcrossReadBlocks) {
  const size_t block = 64 * 1024;
  const std::string first(block - 1, 'a');  // its CR ends block 1, its LF starts block 2
  // The second line starts at offset 65537 and has 65536 letters, so its last "b" is at offset
  // 131072, the first byte of block 3. It therefore crosses a block border inside its text, where
  // the first line crosses one inside its line end.
  const std::string second(block, 'b');
  Put("big.txt", first + "\r\n" + second + "\r\nlast\r\n");
  TextFile f;
  OpenRead(f, "big.txt");
  std::string line;
  // ReadLine would cut the line at 255, so it is gathered in pieces. Its 65535 characters are
  // exactly 257 pieces of 255: no short piece marks the end, only the empty one read at the line
  // end.
  for (;;) {
    const std::string part = ReadText(f, 255);
    if (part.empty()) break;
    line += part;
  }
  EXPECT_EQ(line, first);
  // SkipLine has to take the CR from one block and the LF from the next as a single line end. If
  // the LF were left over it would count as an empty line, and the loop below would stop at once
  // with nothing gathered.
  SkipLine(f);
  line.clear();
  for (;;) {
    const std::string part = ReadText(f, 255);
    if (part.empty()) break;
    line += part;
  }
  EXPECT_EQ(line, second);
  SkipLine(f);
  EXPECT_EQ(ReadLine(f), "last");
  EXPECT_TRUE(AtEnd(f));
  Close(f);
}

TEST_F(FilesTest, WritingEndsLinesWithCrLfAndCreateEmptiesTheFile) {
  Put("out.txt", "old content that is longer\r\n");
  TextFile f;
  // The old text is 28 bytes and the new one 16, so a create that did not empty the file would
  // leave a tail of the old text behind.
  CreateText(f, "out.txt");
  Write(f, "one");
  Write(f, " two");
  WriteLine(f);
  WriteLine(f, "three");
  Close(f);
  EXPECT_EQ(Get("out.txt"), "one two\r\nthree\r\n");

  CreateText(f, "out.txt");
  Close(f);
  EXPECT_EQ(Get("out.txt"), "");
}

TEST_F(FilesTest, LargeWritesArriveWhole) {
  std::string expected;
  TextFile f;
  CreateText(f, "big.txt");
  // The lines add up to 253,890 bytes, more than the write buffer holds, so some of them go to
  // disk while writing is still under way and the rest at the close. A block lost, doubled or out
  // of order would show in the comparison.
  for (int i = 0; i < 5000; ++i) {
    const std::string line = "line " + std::to_string(i) + std::string(40, '.');
    WriteLine(f, line);
    expected += line + "\r\n";
  }
  CloseDurably(f);
  EXPECT_FALSE(IsOpen(f));
  EXPECT_EQ(Get("big.txt"), expected);
}

// Reading stops at a Ctrl-Z, so text appended behind one would never be read back. OpenAppend
// therefore looks for it in the last 128 bytes and cuts the file there, together with whatever
// follows it.
TEST_F(FilesTest, AppendCutsATrailingCtrlZ) {
  struct AppendCase {
    const char* what;
    std::string before;
    std::string after;
  };
  // With 200 dots behind it the Ctrl-Z is 201 bytes from the end, out of reach of the search, and
  // the new line simply goes after the dots.
  const std::string far(200, '.');
  const AppendCase cases[] = {
      {"Ctrl-Z at the end", "a\r\n\x1a", "a\r\nb\r\n"},
      {"Ctrl-Z with junk after it",
       "a\r\n\x1a"
       "junk",
       "a\r\nb\r\n"},
      {"no Ctrl-Z", "a\r\n", "a\r\nb\r\n"},
      {"Ctrl-Z further back than 128 bytes stays", "\x1a" + far, "\x1a" + far + "b\r\n"},
  };
  for (const AppendCase& c : cases) {
    Put("a.txt", c.before);
    TextFile f;
    // The file on disk is "a.txt". If the name were not matched without regard to case, a second
    // file would be made and "a.txt" would stay as it was.
    OpenAppend(f, "A.TXT");
    WriteLine(f, "b");
    Close(f);
    EXPECT_EQ(Get("a.txt"), c.after) << c.what;
  }
  TextFile f;
  OpenAppend(f, "NEW.TXT");
  WriteLine(f, "first");
  Close(f);
  EXPECT_EQ(Get("NEW.TXT"), "first\r\n");
}

TEST_F(FilesTest, NamesMatchExistingPartsWithoutRegardToCase) {
  Put("kjv/GEN.txt",
      "\x1f"
      "GEN 1:1 In the beginning\r\n");
  EXPECT_EQ(ReadAllLines("KJV\\GEN.TXT"), (std::vector<std::string>{"\x1f"
                                                                    "GEN 1:1 In the beginning"}));
  EXPECT_EQ(ReadAllLines("kjv/gen.txt").size(), 1u);
  EXPECT_EQ(HostPath("KJV\\GEN.TXT"), "kjv/GEN.txt");
  // HostPath turns backslashes into "/", takes a doubled one as a single separator, and gives each
  // part the spelling found on disk.
  EXPECT_EQ(HostPath("kjv\\\\Gen.Txt"), "kjv/GEN.txt");

  // A missing part keeps the case given: that is the name a new file gets.
  TextFile f;
  CreateText(f, "KJV\\NEW.TXT");
  Close(f);
  EXPECT_TRUE(Has("kjv/NEW.TXT"));
  // "Kjv" is found as "kjv". "Sub" does not exist, so it and the part after it stay as typed.
  EXPECT_EQ(HostPath("Kjv\\Sub\\X.TXT"), "kjv/Sub/X.TXT");
}

TEST_F(FilesTest, ExactSpellingWinsOverOtherCases) {
  Put("a.txt", "lower");
  // This needs a file system that tells case apart, or the second Put would overwrite the first
  // file. For the last check, "A" (65) comes before "a" (97) in byte order.
  Put("A.TXT", "upper");
  EXPECT_EQ(ReadAllLines("a.txt"), std::vector<std::string>{"lower"});
  EXPECT_EQ(ReadAllLines("A.TXT"), std::vector<std::string>{"upper"});
  // No exact match: the first in byte order, the same on every run.
  EXPECT_EQ(HostPath("a.TXT"), "A.TXT");
}

// The callers upper-case what the user types, so an absolute Linux path arrives in upper
// case and must still find its directories.
TEST_F(FilesTest, UpperCasedAbsolutePathFindsTheDirectories) {
  Put("notes/Keep.txt", "kept\r\n");
  std::string upper = dir;
  // toupper is undefined for negative values, hence the cast to unsigned char first.
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(ReadAllLines(upper + "/NOTES/KEEP.TXT"), std::vector<std::string>{"kept"});
  TextFile f;
  CreateText(f, upper + "\\NOTES\\OUT.TXT");
  WriteLine(f, "x");
  Close(f);
  EXPECT_EQ(Get("notes/OUT.TXT"), "x\r\n");
}

TEST_F(FilesTest, ErrorNumbers) {
  Put("plain.txt", "x");
  std::filesystem::create_directory("sub");
  // The operations are plain function pointers, so their lambdas can't capture anything and each
  // one opens its own TextFile. Forms that end the run go through StopCode, which turns ProgramEnd
  // into its code; the Try forms return the number themselves.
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
           // A missing file in a directory that exists gives 2; a missing directory on the way
           // gives 3.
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
           // Linux lets /dev/full be opened but refuses every write for want of space. The short
           // line only goes into the buffer, so the error comes up at Close.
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
  // The cases share "plain.txt" and "sub", so none of them may succeed in renaming, erasing or
  // changing these.
  for (const ErrorCase& c : cases) EXPECT_EQ(c.op(), c.code) << c.what;
}

TEST_F(FilesTest, ReadOnlyTargetIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
  Put("ro.txt", "keep\r\n");
  chmod("ro.txt", 0444);
  TextFile f;
  // A create that got through would empty the file, which the check of its content below would
  // show.
  EXPECT_EQ(TryCreateText(f, "RO.TXT"), 5);
  EXPECT_FALSE(IsOpen(f));
  EXPECT_EQ(StopCode([] {
              TextFile g;
              OpenAppend(g, "ro.txt");
            }),
            5);
  EXPECT_EQ(Get("ro.txt"), "keep\r\n");
  // Present all the same: it can be read, and that is all FileExists's callers do.
  EXPECT_TRUE(FileExists("RO.TXT"));
}

TEST_F(FilesTest, FileExists) {
  Put("here.txt", "");
  std::filesystem::create_directory("sub");
  // Names that can't be a file, such as an empty one, a directory or one with a drive letter, give
  // a plain false and no error stop. A file of zero length counts as present, and so does the
  // device NUL.
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("gone.txt"));
  EXPECT_FALSE(FileExists("SUB"));
  EXPECT_FALSE(FileExists("C:HERE.TXT"));
  EXPECT_TRUE(FileExists("HERE.TXT"));
  EXPECT_TRUE(FileExists("NUL"));
}

TEST_F(FilesTest, RenameRefusesAnExistingNameAndEraseRemoves) {
  Put("1.sgl", "one");
  Put("2.sgl", "two");
  // Unlike the POSIX rename, which silently replaces its target, RenameFile refuses a name in use
  // with error 5. That is why "1.sgl" has to be erased before "2.sgl" can take its name.
  EXPECT_EQ(StopCode([] { RenameFile("2.SGL", "1.SGL"); }), 5);
  EXPECT_EQ(Get("1.sgl"), "one");
  EXPECT_EQ(Get("2.sgl"), "two");
  EraseFile("1.SGL");
  EXPECT_FALSE(Has("1.sgl"));
  RenameFile("2.SGL", "1.sgl");
  EXPECT_EQ(Get("1.sgl"), "two");
  EXPECT_FALSE(Has("2.sgl"));
  EXPECT_EQ(StopCode([] { RenameFile("9.SGL", "8.SGL"); }), 2);
  EXPECT_EQ(StopCode([] { EraseFile("9.SGL"); }), 2);
  EXPECT_EQ(TryEraseFile("1.SGL"), 0);
  EXPECT_FALSE(Has("1.sgl"));
}

TEST_F(FilesTest, ReplaceFilePutsTheScratchInPlace) {
  Put("sorvel.cfg", "old\r\n");
  TextFile f;
  CreateText(f, "~tmp~");
  WriteLine(f, "new");
  CloseDurably(f);
  // ReplaceFile does overwrite an existing target, where RenameFile would stop with 5. The scratch
  // is closed first, so that all its text is on disk before it takes over the name.
  ReplaceFile("~tmp~", "SORVEL.CFG");
  EXPECT_EQ(Get("sorvel.cfg"), "new\r\n");
  EXPECT_FALSE(Has("~tmp~"));
  // A target that does not exist yet is simply created.
  Put("temp", "list\r\n");
  ReplaceFile("TEMP", "sorvel.sgl");
  EXPECT_EQ(Get("sorvel.sgl"), "list\r\n");
  // The scratch went away with the first replacement, so this one stops with 2 and must leave the
  // target untouched.
  EXPECT_EQ(StopCode([] { ReplaceFile("~tmp~", "sorvel.cfg"); }), 2);
  EXPECT_EQ(Get("sorvel.cfg"), "new\r\n");
}

TEST_F(FilesTest, FindFirstAndNextListMatchingNormalFilesInOrder) {
  for (const char* name : {"3.csg", "12.CSG", "1.csgx", "a.sgl", ".hidden.csg"}) Put(name, "");
  std::filesystem::create_directory("dir.csg");
  std::filesystem::create_directory("sub");
  Put("sub/4.csg", "");
  FindState state;
  std::string name;
  std::vector<std::string> found;
  for (bool more = FindFirst("*.CSG", state, name); more; more = FindNext(state, name))
    found.push_back(name);
  // The order is by bytes, not by number: "1" sorts before "3", so 12 precedes 3. Left out are the
  // longer extension "csgx", the name that starts with a dot, the directory "dir.csg" and the file
  // inside "sub".
  EXPECT_EQ(found, (std::vector<std::string>{"12.CSG", "3.csg"}));

  // Each "?" stands for exactly one character, so "12.CSG" does not match. The same state serves
  // for one search after another, since FindFirst starts it afresh.
  EXPECT_TRUE(FindFirst("?.c?g", state, name));
  EXPECT_EQ(name, "3.csg");
  EXPECT_FALSE(FindNext(state, name));
  EXPECT_FALSE(FindFirst("*.XYZ", state, name));
  found.clear();
  for (bool more = FindFirst("*.*", state, name); more; more = FindNext(state, name))
    found.push_back(name);
  EXPECT_EQ(found, (std::vector<std::string>{"1.csgx", "12.CSG", "3.csg", "a.sgl"}));
}

TEST_F(FilesTest, IoErrorStopWritesAtTheCursorAndEndsTheRun) {
  // The text goes on row 5 and NewLine moves the cursor to row 6, which is where the error stop
  // has to begin.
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
  // With zeros no fault is set and the count starts again, so FileOperations afterwards gives the
  // number of steps in one undisturbed run.
  InjectFileFault(0, 0);
  ASSERT_TRUE(sequence());
  const int steps = FileOperations();
  EXPECT_EQ(steps, 7);
  for (int nth = 1; nth <= steps; ++nth) {
    std::filesystem::remove("data.txt");
    InjectFileFault(nth, 101);
    EXPECT_EQ(StopCode([&] { sequence(); }), 101) << "step " << nth;
    // The count must stand at the failing step: nothing more may be counted while ProgramEnd
    // unwinds past the open files.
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

TEST_F(FilesTest, InjectedFaultsInTheTestingForms) {
  Put("here.txt", "");
  // FileExists is itself one counted operation. The fault makes the first call say false for a
  // file that is there; the second call finds it, and both are counted.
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

  // The reset sets the count back to zero, so the next call is counted as operation 1.
  ResetFileServices();
  EXPECT_EQ(FileOperations(), 0);
  EXPECT_TRUE(FileExists("HERE.TXT"));
  EXPECT_EQ(FileOperations(), 1);
}

}  // namespace

namespace {

// The export reports a failed write inside its box instead of stopping the run.
TEST_F(FilesTest, TestingWriteAndCloseGiveTheErrorNumber) {
  TextFile f;
  ASSERT_EQ(TryCreateText(f, "/dev/full"), 0);
  EXPECT_EQ(TryWrite(f, "a short line\r\n"), 0);  // still in the buffer
  // The buffer is written out here, so this is where the full disk shows. The file ends up closed
  // even though the close failed, and later calls on it give 103.
  EXPECT_EQ(TryClose(f), 101);
  EXPECT_FALSE(IsOpen(f));
  EXPECT_EQ(TryWrite(f, "x"), 103);
  EXPECT_EQ(TryClose(f), 103);

  ASSERT_EQ(TryCreateText(f, "/dev/full"), 0);
  int code = 0;
  // Up to 200,000 bytes are offered, more than the buffer holds, and the loop stops at the first
  // error.
  for (int i = 0; i < 1000 && code == 0; ++i) code = TryWrite(f, std::string(200, 'x'));
  EXPECT_EQ(code, 101) << "a full buffer is written out, and fails, before the close";
  // Its result doesn't matter here, but the file must be closed before the same variable is used
  // for "OK.TXT".
  TryClose(f);

  ASSERT_EQ(TryCreateText(f, "OK.TXT"), 0);
  EXPECT_EQ(TryWrite(f, "kept\r\n"), 0);
  EXPECT_EQ(TryClose(f), 0);
  EXPECT_EQ(Get("OK.TXT"), "kept\r\n");
}

}  // namespace
