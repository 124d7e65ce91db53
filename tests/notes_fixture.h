// Shared set-up of the tests of a verse's notes: the small data set with a small set of
// notes files beside it, written as the data builder writes them (the related-verses
// files by the builder's own code, from a few hand-made Nave's topics).
//
// The small Bible of these notes: Genesis (chapters of 31, 25 and 24 verses), Exodus (22
// and 25), the Psalms (23 chapters of 6 verses), Jude (25) and Revelation (30), every
// other book one chapter of one verse. The notes:
//   Matthew Henry  GEN 1:1-5 (citing EXO 2:10), GEN 1:6-31; JUD (on the whole book)
//   Scofield       GEN 1 (the chapter), GEN 1:3 (citing EXO 1:7, REV 1:16 and GEN 1:3
//                  itself), GEN 1:5
//   Treasury       PSA 23 (the Psalm), PSA 23:1, PSA 23:2
//   Nave's         Creation (GEN 1, EXO 2:10), Darkness (GEN 1:2), Light (GEN 1:3 and
//                  fourteen more: the twelve nearest to GEN 1:3 are shown)
#pragma once

#include <string>
#include <vector>

#include "data/builder/kjv_text.h"
#include "data/builder/nave_index.h"
#include "data/builder/related_verses.h"
#include "data/builder/verse_spans.h"
#include "guide_fixture.h"
#include "text/reference.h"

class NotesTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    PutNotes();
  }

  static std::vector<Verse> SmallBible() {
    std::vector<Verse> verses;
    const auto add = [&](int book, const std::vector<int>& chapters) {
      for (size_t c = 0; c < chapters.size(); ++c)
        for (int v = 1; v <= chapters[c]; ++v)
          verses.push_back({{book, static_cast<int>(c) + 1, v}, "text"});
    };
    for (int book = 1; book <= 66; ++book) {
      if (book == 1)
        add(book, {31, 25, 24});
      else if (book == 2)
        add(book, {22, 25});
      else if (book == 19)
        add(book, std::vector<int>(23, 6));
      else if (book == 65)
        add(book, {25});
      else if (book == 66)
        add(book, {30});
      else
        add(book, {1});
    }
    return verses;
  }

  void PutNotes() {
    const VerseOrder order(SmallBible());
    const RelatedVerses related =
        BuildRelatedVerses({{"CREATION", {"Gen.1", "Exod.2.10"}},
                            {"DARKNESS", {"Gen.1.2"}},
                            {"LIGHT",
                             {"Gen.1.3", "Gen.1.4", "Gen.1.1", "Gen.1.14-Gen.1.18", "Gen.1.20",
                              "Gen.1.22", "Gen.1.24", "Gen.1.26", "Gen.1.28", "Gen.1.30", "Gen.2.5",
                              "Gen.3.1", "Exod.1.7", "Exod.2.1", "Rev.1.16"}}},
                           order);
    const RelatedFiles files = RelatedFileLines(related, order);
    Put("notes/nave/chapters.txt", DosLines(files.chapters));
    Put("notes/nave/topics.txt", DosLines(files.topics));
    for (const RelatedFiles::Chapter& c : files.chapterFiles)
      if (!c.lines.empty())
        Put("notes/nave/" + ChapterFileName(c.book, c.chapter), DosLines(c.lines));
    Put("notes/mhcc/GEN001.txt",
        DosLines({"\x1eGEN 1:1-5", "Verses 1-5", "", "The first section, as EXO 2:10 tells.",
                  "\x1eGEN 1:6-31", "Verses 6-31", "The rest."}));
    Put("notes/mhcc/JUD000.txt", DosLines({"\x1eJUD", "The whole letter."}));
    Put("notes/scofield/GEN001.txt",
        DosLines({"\x1eGEN 1", "On the chapter.", "\x1eGEN 1:3", "light", "",
                  "Light, EXO 1:7; REV 1:16; and GEN 1:3.", "", "\x1eGEN 1:5", "On verse 5."}));
    Put("notes/tdavid/PSA023.txt", DosLines({"\x1ePSA 23\tPsalm 23 OVERVIEW", "The shepherd psalm.",
                                             "\x1ePSA 23:1\tEXPOSITION", "On the first verse.",
                                             "\x1ePSA 23:2\tEXPOSITION", "On the second verse."}));
  }

  // A heading of the notes, a whole row of rules around the title.
  static std::string Heading(const std::string& title) {
    std::string heading = "\xC4\xC4 " + title + " ";
    heading.append(79 - heading.size(), '\xC4');
    return heading;
  }
};
