// Tests of the text files: line ends and Ctrl-Z on reading, reads that stop at the line
// end, reads across the buffer's blocks, CR LF on writing, and appending.
#include <string>
#include <vector>

#include "file_services_fixture.h"

namespace {

struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(FilesTest, LineEndsAndCtrlZ) {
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

TEST_F(FilesTest, LongLineIsCutAtTheReadAndTheRestSkipped) {
  Put("long.txt", std::string(300, 'x') + "\r\nnext\r\n");
  TextFile f;
  OpenRead(f, "long.txt");
  EXPECT_EQ(ReadText(f, 255), std::string(255, 'x'));
  // The line end was not reached: a second read carries on in the same line.
  EXPECT_EQ(ReadText(f, 255), std::string(45, 'x'));
  EXPECT_EQ(ReadText(f, 255), "");
  EXPECT_FALSE(AtEnd(f));
  SkipLine(f);
  EXPECT_EQ(ReadLine(f), "next");
  EXPECT_TRUE(AtEnd(f));
  Close(f);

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
    std::string code = ReadText(f, 3);
    const uint8_t sep = ReadChar(f);
    std::string name = ReadText(f, 16);
    SkipLine(f);
    got.push_back(code + "|" + std::to_string(sep) + "|" + name);
  }
  Close(f);
  // A line too short for its separator gives 13 there and does not eat the next line.
  EXPECT_EQ(got, (std::vector<std::string>{"GEN|32|Genesis", "EXO|45|Exodus and a gre", "ab|13|",
                                           "LEV|32|Leviticus"}));
}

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
  const std::string second(block, 'b');
  Put("big.txt", first + "\r\n" + second + "\r\nlast\r\n");
  TextFile f;
  OpenRead(f, "big.txt");
  std::string line;
  for (;;) {
    const std::string part = ReadText(f, 255);
    if (part.empty()) break;
    line += part;
  }
  EXPECT_EQ(line, first);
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
  for (int i = 0; i < 5000; ++i) {
    const std::string line = "line " + std::to_string(i) + std::string(40, '.');
    WriteLine(f, line);
    expected += line + "\r\n";
  }
  CloseDurably(f);
  EXPECT_FALSE(IsOpen(f));
  EXPECT_EQ(Get("big.txt"), expected);
}

TEST_F(FilesTest, AppendCutsATrailingCtrlZ) {
  struct AppendCase {
    const char* what;
    std::string before;
    std::string after;
  };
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

}  // namespace
