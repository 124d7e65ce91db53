// The scenario data set with a few real verses for the word search: John 4:9, 4:10
// (wrapped over four lines as the data builder wraps it, "living" and "water" on two of
// them), 7:38, and Jeremiah 2:13, whose "living waters" is another word.
#pragma once

#include "support/scenario.h"

class FindScenario : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    Put("kjv/JOH.txt",
        DosLines({"\x1fJOH 4:9 Then saith the woman of Samaria unto him,",
                  "\x1fJOH 4:10 Jesus answered and said unto her, If thou knewest the gift of",
                  " God, and who it is that saith to thee, Give me to drink; thou wouldest",
                  " have asked of him, and he would have given thee living", " water.",
                  "\x1fJOH 7:38 He that believeth on me, as the scripture hath said, out of",
                  " his belly shall flow rivers of living water."}));
    Put("kjv/JER.txt", DosLines({"\x1fJER 2:13 For my people have committed two evils; they "
                                 "have forsaken me the fountain of living waters, and hewed "
                                 "them out cisterns, broken cisterns, that can hold no water."}));
  }
};
