// Tests of `sorvel REFERENCE...`: the lines printed for a verse, a range, a chapter, a
// book and several arguments, the exit codes and messages, UTF-8 output, and the real
// program in a pipe.
#include "shell/print_verses.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "console/file_services.h"
#include "support/locale_env.h"
#include "support/scenario.h"

namespace {

struct Printed {
  int code;
  std::string out;
  std::string err;
};

class PrintVersesTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
  }

  // The arguments come as a UTF-8 terminal's shell passes them.
  LocaleEnv locale_{"C.UTF-8", nullptr};

  Printed Print(const std::vector<std::string>& args) {
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0;
    size_t errSize = 0;
    FILE* out = open_memstream(&outText, &outSize);
    FILE* err = open_memstream(&errText, &errSize);
    Printed p;
    // PrintVerses writes into memory streams instead of the real standard output and error, so a
    // test can compare each of them byte for byte.
    p.code = PrintVerses(args, out, err);
    // The pointers and sizes of open_memstream are only up to date after a flush or close, so both
    // streams are closed before the text is copied. The buffers then belong to the caller, who has
    // to free them.
    std::fclose(out);
    std::fclose(err);
    p.out.assign(outText, outSize);
    p.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return p;
  }
};

// Builds the expected output, one line for each reference. The code inside the text is the first
// three letters of the name in capitals: "1:5" with "Genesis" gives "Genesis 1:5 Text of GEN 1:5."
// and a line feed. It serves only books whose code is formed that way.
std::string Lines(const std::vector<std::string>& refs, const std::string& name) {
  std::string text;
  for (const std::string& r : refs) {
    std::string code = name.substr(0, 3);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text += name + " " + r + " Text of " + code + " " + r + ".\n";
  }
  return text;
}

// "c:from" to "c:to".
std::vector<std::string> Verses(int chapter, int from, int to) {
  // Both ends are included, so Verses(3, 1, 24) gives "3:1" to "3:24"; a from greater than to
  // gives an empty list.
  std::vector<std::string> refs;
  for (int v = from; v <= to; ++v)
    refs.push_back(std::to_string(chapter) + ":" + std::to_string(v));
  return refs;
}

struct PrintCase {
  const char* what;
  std::vector<std::string> args;
  std::string out;
};

class PrintsVerses : public PrintVersesTest, public ::testing::WithParamInterface<PrintCase> {};

// Standard error must stay empty, so a reference that prints its verses but also draws a remark,
// such as a range cut short, belongs in WhatIsSaidBesideTheVerses and not in this table.
TEST_P(PrintsVerses, OneVerseALineAndExitCodeZero) {
  const PrintCase& c = GetParam();
  const Printed p = Print(c.args);
  EXPECT_EQ(p.code, 0) << c.what;
  EXPECT_EQ(p.out, c.out) << c.what;
  EXPECT_EQ(p.err, "") << c.what;
}

std::string ChapterOfExodus() {
  return Lines(Verses(1, 1, 22), "Exodus");
}

std::string WholeRevelation() {
  std::vector<std::string> refs;
  for (int v = 1; v <= 30; ++v) refs.push_back("1:" + std::to_string(v));
  std::string text;
  for (const std::string& r : refs) text += "Revelation " + r + " Text of REV " + r + ".\n";
  return text;
}

// Some literals are split before a digit because a hex escape takes in every hex digit that
// follows: "\x935" would be read as one escape and not as the last byte of the dash and a 5. The
// ranges across chapters rest on the chapter lengths of the standard data, so Gen 1:30-2:2 runs
// through 1:31, the last verse of its chapter, before 2:1.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintsVerses,
    ::testing::Values(
        PrintCase{"one verse", {"gen1:5"}, Lines({"1:5"}, "Genesis")},
        PrintCase{"split by the shell", {"Genesis", "1:5"}, Lines({"1:5"}, "Genesis")},
        PrintCase{"split at every sign",
                  {"Gen", "2", ":", "3", "-", "4", "exo", "1:1"},
                  Lines({"2:3", "2:4"}, "Genesis") + Lines({"1:1"}, "Exodus")},
        PrintCase{"a range", {"GEN 2:3-5"}, Lines({"2:3", "2:4", "2:5"}, "Genesis")},
        PrintCase{"an en dash pasted into a range",
                  {"GEN 2:3\xE2\x80\x93"
                   "5"},
                  Lines({"2:3", "2:4", "2:5"}, "Genesis")},
        PrintCase{"no-break spaces",
                  {"Gen\xC2\xA0"
                   "2:3"},
                  Lines({"2:3"}, "Genesis")},
        PrintCase{"a chapter", {"ex", "1"}, ChapterOfExodus()},
        PrintCase{"a book", {"Rev"}, WholeRevelation()},
        PrintCase{"a list", {"gen 1:1,3"}, Lines({"1:1", "1:3"}, "Genesis")},
        PrintCase{"a list over arguments",
                  {"Gen", "2:3,", "5;", "3:1"},
                  Lines({"2:3", "2:5", "3:1"}, "Genesis")},
        PrintCase{"a list over arguments into another book",
                  {"Gen", "1:1,", "Exo", "1:2"},
                  Lines({"1:1"}, "Genesis") + Lines({"1:2"}, "Exodus")},
        PrintCase{"a range over arguments into another book",
                  {"Gen", "3:24", "to", "Exo", "1:1"},
                  Lines({"3:24"}, "Genesis") + Lines({"1:1"}, "Exodus")},
        PrintCase{"a range across chapters",
                  {"Gen 1:30-2:2"},
                  Lines({"1:30", "1:31", "2:1", "2:2"}, "Genesis")},
        PrintCase{"a range across books",
                  {"Gen 3:24-Exo 1:2"},
                  Lines({"3:24"}, "Genesis") + Lines({"1:1", "1:2"}, "Exodus")},
        PrintCase{"an open end", {"Exo 2:24-"}, Lines({"2:24", "2:25"}, "Exodus")},
        PrintCase{"to as the range mark",
                  {"gen", "2:3", "to", "5"},
                  Lines({"2:3", "2:4", "2:5"}, "Genesis")},
        PrintCase{"the parts in the order given",
                  {"exo 1:2; gen 1:1"},
                  Lines({"1:2"}, "Exodus") + Lines({"1:1"}, "Genesis")},
        PrintCase{"several in turn",
                  {"exo2:3", "Gen", "1:1-2", "gen", "3:1"},
                  Lines({"2:3"}, "Exodus") + Lines({"1:1", "1:2", "3:1"}, "Genesis")}));

// However many references name a book, it is read once: the file operations of a
// command are the same for one reference as for several into the same book.
TEST_F(PrintVersesTest, EachBookIsReadOnce) {
  // The count is reset before each command so that it covers that command alone. ASSERT stops the
  // test if a command fails, as the count of a failed run would say nothing.
  ResetFileServices();
  ASSERT_EQ(Print({"gen1:1"}).code, 0);
  const int once = FileOperations();
  ResetFileServices();
  ASSERT_EQ(Print({"gen1:1", "gen 2", "Genesis", "gen1:1-3", "ge3:24"}).code, 0);
  EXPECT_EQ(FileOperations(), once);
}

TEST_F(PrintVersesTest, JoinsTheLinesOfALongVerse) {
  // The book has chapters of 31, 25 and 24 verses, and 1:3 alone runs on to a second line. Asking
  // for 1:4 as well shows that the joining ends where the next verse begins.
  Put("kjv/GEN.txt", BookFile("GEN", {31, 25, 24}, {"1:3"}));
  EXPECT_EQ(Print({"gen 1:3-4"}).out,
            "Genesis 1:3 Text of GEN 1:3. continued text of GEN 1:3\n"
            "Genesis 1:4 Text of GEN 1:4.\n");
}

TEST_F(PrintVersesTest, WritesUtf8WithoutMarkersOrCarriageReturns) {
  // The second line lacks the leading \x1f, so it continues verse 1:1 and is not a verse of its
  // own. The single bytes \x82, \x9c and \x14 must come out as the UTF-8 for é, £ and ¶. Verse 1:3
  // has no text and must print without a blank at the end.
  Put("kjv/GEN.txt",
      "\x1fGEN 1:1 Caf\x82 \x9c 3\r\n \x14 end\r\n\x1fGEN 1:2 Two\r\n\x1fGEN 1:3\r\n");
  EXPECT_EQ(Print({"gen 1"}).out,
            "Genesis 1:1 Caf\xC3\xA9 \xC2\xA3 3 \xC2\xB6 end\nGenesis 1:2 Two\nGenesis 1:3\n");
}

TEST_F(PrintVersesTest, AReferenceThatNamesNothingIsToldAndTheOthersStillPrint) {
  // The failing references differ in kind: a chapter past the end of Genesis, a verse past the 22
  // of Exodus 1, and a book name that is understood but has no verse here. Each gets a message
  // with the argument as typed, and the exit code is 1 although other verses were printed.
  const Printed p = Print({"gen 1:1", "gen 4:1", "exo 1:30", "John 3:16", "exo 2:1"});
  EXPECT_EQ(p.code, 1);
  EXPECT_EQ(p.out, Lines({"1:1"}, "Genesis") + Lines({"2:1"}, "Exodus"));
  EXPECT_EQ(p.err,
            "sorvel: gen 4:1: no such verse here\n"
            "sorvel: exo 1:30: no such verse here\n"
            "sorvel: John 3:16: no such verse here\n");
}

// What is said on standard error beside the verses printed, and the exit code.
TEST_F(PrintVersesTest, WhatIsSaidBesideTheVerses) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    const char* err;
    int code;
  };
  // A range cut at the end of its chapter or book still counts as success, with code 0. An
  // argument that can't be read gives 2 even when others print, and "3:16" does not take over the
  // book of the argument before it. A missing part of a list gives 1 and is told by the book's
  // full name, "Genesis 4:1", and not as typed.
  const Case cases[] = {
      {{"gen 3:23-40"},
       Lines({"3:23", "3:24"}, "Genesis"),
       "sorvel: gen 3:23-40 stops at Genesis 3:24, the last verse of the chapter\n",
       0},
      {{"Gen 2:24-5:1"},
       Lines({"2:24", "2:25"}, "Genesis") + Lines(Verses(3, 1, 24), "Genesis"),
       "sorvel: Gen 2:24-5:1 stops at Genesis 3:24, the last verse of the book\n",
       0},
      {{"gen 1:1", "xyzzy", "exo 1:1"},
       Lines({"1:1"}, "Genesis") + Lines({"1:1"}, "Exodus"),
       "sorvel: 'xyzzy' is not a Bible reference\n",
       2},
      {{"gen 1:1", "3:16"},
       Lines({"1:1"}, "Genesis"),
       "sorvel: '3:16' is not a Bible reference\n",
       2},
      {{"gen 1:1, 4:1, 2:1"},
       Lines({"1:1", "2:1"}, "Genesis"),
       "sorvel: Genesis 4:1: no such verse here\n",
       1},
  };
  for (const Case& c : cases) {
    const Printed p = Print(c.args);
    EXPECT_EQ(p.code, c.code) << c.args[0];
    EXPECT_EQ(p.out, c.out) << c.args[0];
    EXPECT_EQ(p.err, c.err) << c.args[0];
  }
}

TEST_F(PrintVersesTest, ArgumentsThatAreNoReferencesAreAUsageErrorAndPrintNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The bad option comes after a good reference, which still must not print.
  const Case cases[] = {
      {{}, ""},
      {{"xyzzy"}, "sorvel: 'xyzzy' is not a Bible reference\n"},
      {{"gen 1:1", "--bogus"}, "sorvel: unknown option '--bogus'\n"},
  };
  for (const Case& c : cases) {
    const Printed p = Print(c.args);
    EXPECT_EQ(p.code, 2) << c.message;
    EXPECT_EQ(p.out, "") << c.message;
    // Only the start is compared because the usage text follows the message. For the empty
    // argument list the message is empty and matches anything, so there the search for the usage
    // line does the checking.
    EXPECT_TRUE(p.err.starts_with(c.message)) << p.err;
    EXPECT_NE(p.err.find("Usage: sorvel"), std::string::npos) << p.err;
  }
}

TEST_F(PrintVersesTest, WithoutTheBookListItSaysWhereToRunIt) {
  Remove("sorvel.bkl");
  const Printed p = Print({"gen 1:1"});
  // A missing book list gives 1, not the 2 of a usage error.
  EXPECT_EQ(p.code, 1);
  EXPECT_EQ(p.out, "");
  EXPECT_NE(p.err.find("sorvel.bkl"), std::string::npos) << p.err;
}

// The program itself, its output a pipe and no terminal anywhere: the same lines, and
// the exit code.
TEST_F(PrintVersesTest, TheProgramPrintsIntoAPipe) {
  // The arguments reach the shell unquoted, so it splits them into words and acts on the
  // redirections to /dev/full, where each write fails for lack of space. The expected text ends
  // with the exit code that the command echoes.
  for (const auto& [args, expected] : std::vector<std::pair<std::string, std::string>>{
           {"Gen 1:2-3", Lines({"1:2", "1:3"}, "Genesis") + "rc=0\n"},
           {"gen 9:9", "rc=1\n"},
           {"xyzzy", "rc=2\n"},
           // A write that fails is told, with an exit code of its own, for both forms.
           {"gen 1:1 >/dev/full", "rc=3\n"},
           {"--find text >/dev/full", "rc=3\n"}}) {
    // The program runs in the scratch directory, where the test's data lies. Its exit code is
    // echoed into the pipe because pclose would report the status of the echo, the shell's last
    // command.
    const std::string command = "cd '" + dir + "' && '" SORVEL_BUILD_DIR "/sorvel' " + args +
                                " </dev/null 2>/dev/null; echo rc=$?";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // The pipe is read to its end before pclose; closing it earlier could cut the program off in
    // the middle of its output.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, got);
    pclose(pipe);
    EXPECT_EQ(out, expected) << args;
  }
}

}  // namespace
