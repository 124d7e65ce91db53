// `sorvel --find`: the verses on standard output one a line, --count, the exit codes,
// and what is said when there is nothing to search for, no book list, a book file that
// cannot be read, a standard output that cannot be written, too many words; and
// `sorvel --strongs`, the lexicon's entries.
#include "shell/find_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "find_fixture.h"
#include "shell/strongs_command.h"
#include "support/locale_env.h"

namespace {

class FindCommandTest : public FindScenario {
 protected:
  // Runs the command with the arguments after "--find"; its output and messages land
  // in out and err.
  int Find(std::vector<const char*> args, decltype(RunFindCommand)* command = RunFindCommand) {
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    const int code = command(static_cast<int>(args.size()), args.data(), o, e);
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

TEST_F(FindCommandTest, StrongsPrintsTheEntriesInUtf8) {
  EXPECT_EQ(Find({"g01431", "H4325"}, RunStrongsCommand), 0);
  EXPECT_EQ(out,
            "G1431  \xCE\xB4\xCF\x89\xCF\x81\xCE\xB5\xCE\xAC  d\xC5\x8Dre\xC3\xA1  [do-reh-ah']\n"
            "Definition: from G1435; a gratuity:--gift.\n"
            "KJV: gift 11\n"
            "\n"
            "H4325  mayim  [mah'-yim]\n"
            "Definition: water.\n"
            "KJV: water 580\n");
  EXPECT_EQ(err, "");
}

TEST_F(FindCommandTest, StrongsSaysWhatIsWrong) {
  struct Case {
    std::vector<const char*> args;
    int code;
    const char* printed;
    const char* said;
  };
  const Case cases[] = {
      {{"G2316", "H4325"}, 1, "H4325  mayim", "no entry for G2316"},
      {{"G25x"}, 2, "", "not a Strong's number: G25x"},
      {{"H4325", "0"}, 2, "", "not a Strong's number: 0"},
      {{}, 2, "", "needs a Strong's number"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.args, RunStrongsCommand), c.code) << c.said;
    EXPECT_EQ(out.rfind(c.printed, 0), 0u) << out;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
  }
  Remove("sorvel.lex");
  EXPECT_EQ(Find({"G25"}, RunStrongsCommand), 2);
  EXPECT_NE(err.find("no lexicon"), std::string::npos) << err;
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

TEST_F(FindCommandTest, AnArgumentWithABlankIsAPhrase) {
  // John 4:10 and 7:38 say "living water"; Jeremiah 2:13 holds both words apart.
  const struct {
    std::vector<const char*> args;
    int code;
    const char* out;
    const char* err;
  } cases[] = {
      {{"living water", "--count"}, 0, "2\n", ""},
      {{"living", "water", "--count"}, 0, "3\n", ""},
      {{"living water in john", "--count"}, 0, "2\n", ""},
      {{"living water", "in", "jer", "--count"}, 1, "0\n", ""},
      {{"\"living water\" | cisterns", "--count"}, 0, "3\n", ""},
      {{"water", "in", "galatia", "--count"},
       1,
       "0\n",
       "sorvel: \"galatia\" is not a book: searched as words\n"},
      {{"water", "in", "jer", "3", "--count"}, 2, "", "sorvel: jer 3: no such verse here\n"},
  };
  for (const auto& c : cases) {
    const std::string line = c.args[0] + std::string(" ") + c.args[1];
    EXPECT_EQ(Find(c.args), c.code) << line;
    EXPECT_EQ(out, c.out) << line;
    EXPECT_EQ(err, c.err) << line;
  }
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

// A book file that is there but is no book: its name and what it is go to standard
// error and the exit code is 2, the verses of the other books printed all the same. A
// missing book is passed over without a word, as a smaller data set has none.
TEST_F(FindCommandTest, ABookThatCannotBeReadIsAnErrorWithItsName) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"directory", [](const std::string& p) { mkdir(p.c_str(), 0755); }, "it is a directory"},
      {"named pipe", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, "it is a named pipe"},
      {"device", [](const std::string& p) { symlink("/dev/zero", p.c_str()); }, "it is a device"},
      {"link loop", [](const std::string& p) { symlink("JOH.txt", p.c_str()); },
       "Too many levels of symbolic links"},
      {"link to nowhere", [](const std::string& p) { symlink("gone.txt", p.c_str()); },
       "No such file or directory"},
  };
  const std::string jeremiah =
      "Jeremiah 2:13 For my people have committed two evils; they have forsaken me the "
      "fountain of living waters, and hewed them out cisterns, broken cisterns, that can "
      "hold no water.\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("kjv/JOH.txt");
    std::filesystem::remove_all(path);
    c.make(path);
    const std::string told =
        std::string("sorvel: cannot read the book file kjv/JOH.txt: ") + c.reason + "\n";
    EXPECT_EQ(Find({"water"}), 2);
    EXPECT_EQ(out, jeremiah);
    EXPECT_EQ(err, told);
    EXPECT_EQ(Find({"water", "--count"}), 2);
    EXPECT_EQ(out, "1\n");
    EXPECT_EQ(err, told);
  }
  std::filesystem::remove_all(Path("kjv/JOH.txt"));
  EXPECT_EQ(Find({"water"}), 0);
  EXPECT_EQ(out, jeremiah);
  EXPECT_EQ(err, "");
}

// A standard output that cannot take the verses (here a full disk) is not "nothing
// found" nor "no word": it has an exit code of its own, for both forms.
TEST_F(FindCommandTest, AStandardOutputThatCannotBeWrittenHasItsOwnExitCode) {
  for (std::vector<const char*> args :
       {std::vector<const char*>{"water"}, std::vector<const char*>{"water", "--count"}}) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* e = std::tmpfile();
    EXPECT_EQ(RunFindCommand(static_cast<int>(args.size()), args.data(), full, e), 3);
    std::fclose(full);
    EXPECT_EQ(Contents(e), "sorvel: cannot write the verses found\n");
  }
}

// Every word costs a pass, so a search of thousands ran for minutes: the command line
// takes as many as a screen line holds, 40, words of phrases included.
TEST_F(FindCommandTest, MoreWordsThanAScreenLineHoldsAreRefused) {
  std::vector<const char*> words(40, "water");
  EXPECT_EQ(Find(words), 0);
  words.push_back("living");
  EXPECT_EQ(Find(words), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "sorvel: --find takes at most 40 words (this search has 41)\n");
  std::string phrase = "\"living";
  for (int i = 0; i < 40; ++i) phrase += " water";
  phrase += "\"";
  EXPECT_EQ(Find({phrase.c_str()}), 2);
  EXPECT_EQ(err, "sorvel: --find takes at most 40 words (this search has 41)\n");
}

}  // namespace
