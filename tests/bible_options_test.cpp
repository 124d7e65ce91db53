// The command line's translations: --bible and --parallel taken out of the arguments
// wherever they stand, the verses printed and searched in the translation named (UTF-8
// out, a verse it lacks said so), each followed by the same verse of the second, and
// the messages for a name of none.
#include "shell/bible_options.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/find_command.h"
#include "shell/print_verses.h"
#include "support/locale_env.h"
#include "support/scenario.h"

namespace {

TEST(BibleOptions, TakenOutOfTheArgumentsWhereverTheyStand) {
  struct Case {
    std::vector<std::string> args;
    const char* first;
    const char* second;  // "" for none
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{"--bible", "web", "john", "3:16"}, "WEB", "", {"john", "3:16"}},
      {{"--bible=Rv1909", "--find", "amor"}, "RV1909", "", {"--find", "amor"}},
      {{"--find", "love", "--bible", "WEB", "--count"}, "WEB", "", {"--find", "love", "--count"}},
      {{"gen1:1", "--parallel", "rv1909"}, "KJV", "RV1909", {"gen1:1"}},
      {{"--parallel=kjv", "--bible", "web", "ps23"}, "WEB", "KJV", {"ps23"}},
      {{"--bible", "web", "--bible", "kjv", "ps23"}, "KJV", "", {"ps23"}},
      {{"ps23", "--count"}, "KJV", "", {"ps23", "--count"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    BibleChoice choice;
    std::string error;
    ASSERT_TRUE(TakeBibleOptions(args, choice, error)) << c.args[0] << ": " << error;
    EXPECT_EQ(choice.first->id, c.first) << c.args[0];
    EXPECT_EQ(choice.second == nullptr ? "" : choice.second->id, c.second) << c.args[0];
    EXPECT_EQ(args, c.rest) << c.args[0];
  }
}

TEST(BibleOptions, ANameOfNoTranslationOrNoneIsRefused) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bible"}, "--bible needs a translation (KJV, WEB, RV1909)"},
      {{"gen1:1", "--parallel="}, "--parallel needs a translation (KJV, WEB, RV1909)"},
      {{"--bible", "niv", "gen1:1"}, "no translation 'niv' (KJV, WEB, RV1909)"},
      {{"--bible=web", "--parallel", "--find"}, "no translation '--find' (KJV, WEB, RV1909)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    BibleChoice choice;
    std::string error;
    EXPECT_FALSE(TakeBibleOptions(args, choice, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

struct Output {
  int code;
  std::string out;
  std::string err;
};

// The small data set with Genesis in both other translations: the WEB's lacks GEN 1:3
// and has no Exodus, the Reina-Valera's is Spanish in UTF-8.
class TranslationCommandTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    Put("web/GEN.txt", DosLines({"\x1fGEN 1:1 In the beginning, God created the heavens.",
                                 "\x1fGEN 1:2 The earth was formless and empty.", "\x1fGEN 1:3",
                                 "\x1fGEN 1:4 God saw the light, and saw that it was good."}));
    Put("web/verses.map", DosLines({"GEN 1:3 -"}));
    Put("rv1909/GEN.txt",
        DosLines({"\x1fGEN 1:1 EN el principio cri\xC3\xB3 Dios los cielos y la tierra.",
                  "\x1fGEN 1:2 Y la tierra estaba desordenada y vac\xC3\xAD"
                  "a, y el",
                  " Esp\xC3\xADritu de Dios se mov\xC3\xAD\x61 sobre la haz de las aguas.",
                  "\x1fGEN 1:3 Y dijo el Se\xC3\xB1or: Sea la luz."}));
  }

  LocaleEnv locale_{"C.UTF-8", nullptr};

  // The whole command line, as main() takes it apart.
  Output Command(std::vector<std::string> args) {
    Output o{};
    BibleChoice choice;
    std::string error;
    if (!TakeBibleOptions(args, choice, error)) return {kUsageError, "", error};
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0;
    size_t errSize = 0;
    FILE* out = open_memstream(&outText, &outSize);
    FILE* err = open_memstream(&errText, &errSize);
    if (!args.empty() && args[0] == "--find") {
      std::vector<const char*> words;
      for (size_t i = 1; i < args.size(); ++i) words.push_back(args[i].c_str());
      o.code = RunFindCommand(static_cast<int>(words.size()), words.data(), out, err, choice);
    } else {
      o.code = PrintVerses(args, out, err, choice);
    }
    std::fclose(out);
    std::fclose(err);
    o.out.assign(outText, outSize);
    o.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return o;
  }
};

TEST_F(TranslationCommandTest, TheVersesOfTheTranslationNamed) {
  const struct {
    std::vector<std::string> args;
    std::string out;
    int code;
  } cases[] = {
      {{"--bible", "WEB", "gen", "1:2-4"},
       "Genesis 1:2 The earth was formless and empty.\n"
       "Genesis 1:3 (not in this translation)\n"
       "Genesis 1:4 God saw the light, and saw that it was good.\n",
       0},
      {{"gen 1:2", "--bible=rv1909"},
       "Genesis 1:2 Y la tierra estaba desordenada y vac\xC3\xAD\x61, y el Esp\xC3\xADritu de "
       "Dios se mov\xC3\xAD\x61 sobre la haz de las aguas.\n",
       0},
      // The KJV's verse, then the same verse of the second translation.
      {{"--parallel", "web", "gen1:2-3"},
       "Genesis 1:2 Text of GEN 1:2.\nGenesis 1:2 The earth was formless and empty.\n"
       "Genesis 1:3 Text of GEN 1:3.\nGenesis 1:3 (not in this translation)\n",
       0},
      {{"--bible", "rv1909", "--parallel", "web", "gen1:3"},
       "Genesis 1:3 Y dijo el Se\xC3\xB1or: Sea la luz.\nGenesis 1:3 (not in this translation)\n",
       0},
      // A book the second translation lacks: each verse says so.
      {{"--parallel", "web", "exo1:1"},
       "Exodus 1:1 Text of EXO 1:1.\nExodus 1:1 (not in this translation)\n",
       0},
  };
  for (const auto& c : cases) {
    const Output o = Command(c.args);
    EXPECT_EQ(o.out, c.out) << c.args[0];
    EXPECT_EQ(o.err, "") << c.args[0];
    EXPECT_EQ(o.code, c.code) << c.args[0];
  }
  // A book the translation lacks names no verse there.
  const Output o = Command({"--bible", "web", "exo", "1:1"});
  EXPECT_EQ(o.code, kNamedNothing);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "sorvel: exo 1:1: no such verse here\n");
}

TEST_F(TranslationCommandTest, FindSearchesTheTranslationNamedWithoutRegardToAccents) {
  Output o = Command({"--bible", "RV1909", "--find", "senor"});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "Genesis 1:3 Y dijo el Se\xC3\xB1or: Sea la luz.\n");
  o = Command({"--find", "ESPÍRITU", "--count", "--bible", "rv1909"});
  EXPECT_EQ(o.out, "1\n");
  // The KJV's text has no such word, the WEB's no "tierra".
  EXPECT_EQ(Command({"--find", "senor"}).code, 1);
  EXPECT_EQ(Command({"--bible", "web", "--find", "tierra"}).code, 1);
  o = Command({"--bible", "web", "--parallel", "rv1909", "--find", "formless"});
  EXPECT_EQ(o.out,
            "Genesis 1:2 The earth was formless and empty.\n"
            "Genesis 1:2 Y la tierra estaba desordenada y vac\xC3\xAD\x61, y el Esp\xC3\xADritu "
            "de Dios se mov\xC3\xAD\x61 sobre la haz de las aguas.\n");
}

// The program itself: the options reach both commands, and a name of no translation is
// a usage error told on standard error.
TEST_F(TranslationCommandTest, TheProgramTakesTheOptions) {
  for (const auto& [args, expected] : std::vector<std::pair<std::string, std::string>>{
           {"--bible web gen 1:1",
            "Genesis 1:1 In the beginning, God created the heavens.\nrc=0\n"},
           {"--bible RV1909 --find senor --count", "1\nrc=0\n"},
           {"--bible niv gen 1:1 2>&1",
            "sorvel: no translation 'niv' (KJV, WEB, RV1909)\nrc=2\n"}}) {
    const std::string command =
        "cd '" + dir + "' && '" SORVEL_BUILD_DIR "/sorvel' " + args + " </dev/null; echo rc=$?";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, got);
    pclose(pipe);
    EXPECT_EQ(out, expected) << args;
  }
}

}  // namespace
