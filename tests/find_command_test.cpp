// `sorvel --find`: the verses on standard output one a line, --count, the exit codes,
// and what is said when there is nothing to search for or no book list.
#include "shell/find_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "find_fixture.h"
#include "support/locale_env.h"

namespace {

class FindCommandTest : public FindScenario {
 protected:
  // Runs the command with the arguments after "--find"; its output and messages land
  // in out and err.
  int Find(std::vector<const char*> args) {
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    const int code = RunFindCommand(static_cast<int>(args.size()), args.data(), o, e);
    out = Contents(o);
    err = Contents(e);
    return code;
  }
  static std::string Contents(std::FILE* f) {
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
  }
  std::string out, err;
};

TEST_F(FindCommandTest, VersesOneALineWithTheirReferences) {
  EXPECT_EQ(Find({"\"living", "water\""}), 0);
  EXPECT_EQ(out,
            "John 4:10 Jesus answered and said unto her, If thou knewest the gift of God, and "
            "who it is that saith to thee, Give me to drink; thou wouldest have asked of him, "
            "and he would have given thee living water.\n"
            "John 7:38 He that believeth on me, as the scripture hath said, out of his belly "
            "shall flow rivers of living water.\n");
  EXPECT_EQ(err, "");
}

TEST_F(FindCommandTest, CountGivesTheNumberAlone) {
  // --count may stand anywhere among the words.
  for (std::vector<const char*> args : {std::vector<const char*>{"water", "--count"},
                                        std::vector<const char*>{"--count", "water"}}) {
    EXPECT_EQ(Find(args), 0);
    EXPECT_EQ(out, "3\n");
  }
  EXPECT_EQ(Find({"water", "in", "john", "--count"}), 0);
  EXPECT_EQ(out, "2\n");
}

TEST_F(FindCommandTest, AStrongsNumberListsAndCountsItsVerses) {
  EXPECT_EQ(Find({"G2198", "--count"}), 0);
  EXPECT_EQ(out, "2\n");
  EXPECT_EQ(Find({"h4325"}), 0);
  EXPECT_EQ(out.rfind("Jeremiah 2:13 For my people", 0), 0u) << out;
  EXPECT_EQ(Find({"G2198", "-jesus"}), 0);
  EXPECT_EQ(out.rfind("John 7:38 He that", 0), 0u) << out;
  EXPECT_EQ(Find({"G1", "--count"}), 1);
  EXPECT_EQ(out, "0\n");
}

TEST_F(FindCommandTest, NothingFoundExitsWithOne) {
  EXPECT_EQ(Find({"zebra"}), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(Find({"zebra", "--count"}), 1);
  EXPECT_EQ(out, "0\n");
}

TEST_F(FindCommandTest, NothingToSearchForOrNoBookListIsTrouble) {
  EXPECT_EQ(Find({}), 2);
  EXPECT_EQ(err, "sorvel: --find needs a word to look for\n");
  EXPECT_EQ(Find({"--count", "*"}), 2);
  EXPECT_EQ(out, "");
  Remove("sorvel.bkl");
  EXPECT_EQ(Find({"water"}), 2);
  EXPECT_EQ(err, "sorvel: no book list (sorvel.bkl) in this directory\n");
}

TEST_F(FindCommandTest, CurlyQuotesCopiedFromADocumentAreQuotes) {
  struct Case {
    const char* locale;
    const char* words;
    const char* count;
  };
  const Case cases[] = {
      {"C.UTF-8", "\xE2\x80\x9Cliving water\xE2\x80\x9D", "2\n"},
      {"xx_XX.CP1252", "\x93living water\x94", "2\n"},
      {"C.UTF-8", "\xE2\x80\x9Cliving waters\xE2\x80\x9D", "1\n"},
  };
  for (const Case& c : cases) {
    LocaleEnv locale(c.locale, nullptr);
    EXPECT_EQ(Find({c.words, "--count"}), 0) << c.locale << " " << c.words;
    EXPECT_EQ(out, c.count) << c.locale << " " << c.words;
  }
}

TEST_F(FindCommandTest, TextOutsideAsciiComesOutAsUtf8) {
  Put("kjv/REV.txt", DosLines({"\x1fREV 1:1 Alpha \xE0nd omega water"}));
  EXPECT_EQ(Find({"omega"}), 0);
  EXPECT_EQ(out, "Revelation 1:1 Alpha \xCE\xB1nd omega water\n");
}

}  // namespace
