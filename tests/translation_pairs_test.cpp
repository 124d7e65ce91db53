// The parallel view over the built translations, at the places where they number their
// verses otherwise than the KJV: after G to the verse and P (and T for the Reina-Valera),
// the top row holds that verse on both sides, the right-hand side's text the one its
// verse map puts there, in the code page, or the note of a verse it lacks.
#include <gtest/gtest.h>

#include <string>

#include "support/built_data.h"
#include "support/scenario.h"
#include "text/code_page_text.h"

namespace {

struct Pair {
  const char* keys;   // to the verse, the parallel view and its right-hand translation
  const char* left;   // the top row begins so: the KJV's reference
  const char* right;  // and its right-hand column so, in UTF-8
};

void PrintTo(const Pair& p, std::ostream* os) {
  *os << p.keys;
}

class TranslationPairs : public ScenarioTest, public testing::WithParamInterface<Pair> {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    Put("sorvel.bkl", WholeFile(BuiltData() / "sorvel.bkl"));
    for (const char* books : {"kjv", "web", "rv1909"})
      for (const char* code :
           {"NUM", "1CH", "JOB", "HOS", "JON", "MAT", "LUK", "JOH", "ACT", "ROM", "2CO"})
        Put(std::string(books) + "/" + code + ".txt",
            WholeFile(BuiltData() / books / (std::string(code) + ".txt")));
    for (const char* books : {"web", "rv1909"})
      Put(std::string(books) + "/verses.map", WholeFile(BuiltData() / books / "verses.map"));
  }
};

TEST_P(TranslationPairs, BothSidesOfTheTopRowAreTheSameVerse) {
  const Pair& p = GetParam();
  RunToPrompt(p.keys);
  const std::string row = Row(2);
  ASSERT_GT(row.size(), 40u) << row;
  EXPECT_EQ(row.substr(0, std::string(p.left).size()), p.left) << row;
  std::string right;
  AppendUtf8AsCodePage(p.right, right);
  EXPECT_EQ(row.substr(40, right.size()), right) << row;
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Mapped, TranslationPairs,
    testing::Values(
        Pair{"Gjoh 3:16<Enter>p", "JOH 3:16 ", "3:16 For God so loved the world,"},
        Pair{"Gluk 17:36<Enter>p", "LUK 17:36 ", "17:36 (not in this translation)"},
        Pair{"Gact 8:37<Enter>p", "ACT 8:37 ", "8:37 (not in this translation)"},
        Pair{"Gmat 23:13<Enter>p", "MAT 23:13 ",
             "23:13 \xE2\x80\x9C"
             "But woe to you, scribes"},
        Pair{"Grom 14:23<Enter>p", "ROM 14:23 ", "14:23 But he who doubts is"},
        Pair{"Grom 16:25<Enter>p", "ROM 16:25 ", "16:25 Now to him who is able"},
        Pair{"Grom 16:26<Enter>p", "ROM 16:26 ", "16:26 (in the verse before)"},
        Pair{"Gjon 1:17<Enter>pt", "JON 1:17 ",
             "1:17 MAS Jehov\xC3\xA1 hab\xC3\xAD"
             "a"},
        Pair{"Gjon 2:1<Enter>pt", "JON 2:1 ", "2:1 Y or\xC3\xB3 Jon\xC3\xA1s desde el"},
        Pair{"Gnum 13:33<Enter>pt", "NUM 13:33 ", "13:33 Tambi\xC3\xA9n vimos all\xC3\xAD"},
        Pair{"Gjob 40:1<Enter>pt", "JOB 40:1 ", "40:1 A m\xC3\xA1s de eso respondi\xC3\xB3"},
        // A letter that the code page lacks (O acute) comes as its plain letter.
        Pair{"Ghos 11:12<Enter>pt", "HOS 11:12 ", "11:12 CERCOME Ephraim con"},
        Pair{"G2co 13:14<Enter>pt", "2CO 13:14 ", "13:14 La gracia del Se\xC3\xB1or"},
        Pair{"G1ch 1:31<Enter>pt", "1CH 1:31 ", "1:31 (in the verse before)"}));

}  // namespace
