// The scenario data set with a few real verses for the word search: John 4:9, 4:10
// (wrapped over four lines as the data builder wraps it, "living" and "water" on two of
// them), 7:38, and Jeremiah 2:13, whose "living waters" is another word. Their words
// carry some of their Strong's numbers (the word tags, sorvel.tag), John 4:10 an added
// word and the words of Christ; the lexicon (sorvel.lex) has a few of those numbers.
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
    Put("sorvel.tag",
        DosLines({"; word tags", "JER 2:13 S 66+8=H4726 78+6=H2416 85+6=H4325 156+5=H4325",
                  "JOH 4:9 S 5+5=G3004 15+5=G1135 24+7=G4542",
                  "JOH 4:10 S 0+5=G2424 6+8=G611 54+4=G1431 62+3=G2316 86+5=G3004 112+5=G4095",
                  "JOH 4:10 S 181+6=G2198 188+5=G5204", "JOH 4:10 A 75+5", "JOH 4:10 J 34+160",
                  "JOH 7:38 S 8+9=G4100 32+9=G1124 91+6=G2198 98+5=G5204", "JOH 7:38 J 0+104"}));
    Put("sorvel.lex", DosLines({"; lexicon",
                                "",
                                "entry G611",
                                "translit apokr\xC3\xADnomai",
                                "pron ap-ok-ree'-nom-ahee",
                                "def from G575 and G2919; to conclude for oneself.",
                                "kjv answer 250",
                                "",
                                "entry G1431",
                                "word \xCE\xB4\xCF\x89\xCF\x81\xCE\xB5\xCE\xAC",
                                "translit d\xC5\x8Dre\xC3\xA1",
                                "pron do-reh-ah'",
                                "def from G1435; a gratuity:--gift.",
                                "kjv gift 11",
                                "",
                                "entry G2198",
                                "translit z\xC3\xA1\xC5\x8D",
                                "pron dzah'-o",
                                "def a primary verb; to live.",
                                "kjv live 117, living 13, quick 4",
                                "",
                                "entry G2424",
                                "translit I\xC4\x93so\xC3\xBBs",
                                "pron ee-ay-sooce'",
                                "def of Hebrew origin (H3091); Jesus.",
                                "kjv Jesus 935",
                                "",
                                "entry H4325",
                                "translit mayim",
                                "pron mah'-yim",
                                "def water.",
                                "kjv water 580",
                                ""}));
  }
};
