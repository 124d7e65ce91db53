// The other translations in whole runs: T steps through them at the verse on the top
// row, the top bar names them (and says KJV as it always did for the KJV), P opens the
// parallel view and closes it again at the same verse, every pager key moves both
// columns together up to the ends of a book, and G, F, the index, the study guides, W and
// the configuration go by the translation shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guide_fixture.h"
#include "shell/globals.h"

namespace {

constexpr const char* kRule = "\xB3";

// The data set's Genesis (31, 25 and 24 verses), verse by verse, as another translation
// writes it: `text` and the reference. In the World English Bible's GEN 1:2 runs over
// two lines and GEN 1:3 is missing; the Reina-Valera's are in UTF-8 Spanish.
std::string WebVerse(const std::string& ref) {
  return "Web of " + ref + ".";
}

std::string RvVerseUtf8(const std::string& ref) {
  return "Se\xC3\xB1or de " + ref + ".";
}

std::string RvVerseShown(const std::string& ref) {
  return "Se\xA4or de " + ref + ".";
}

std::string KjvVerse(const std::string& ref) {
  return "Text of " + ref + ".";
}

std::string Ref(const std::string& code, int chapter, int verse) {
  return code + " " + std::to_string(chapter) + ":" + std::to_string(verse);
}

std::string OtherBook(const std::string& code, const std::vector<int>& chapters, bool web) {
  std::vector<std::string> lines;
  for (size_t c = 1; c <= chapters.size(); ++c)
    for (int v = 1; v <= chapters[c - 1]; ++v) {
      const std::string ref = Ref(code, static_cast<int>(c), v);
      if (web && ref == "GEN 1:2") {
        lines.push_back(
            "\x1fGEN 1:2 Web of GEN 1:2, a verse long enough to take three rows of the");
        lines.push_back(" right-hand column in the parallel view.");
      } else if (web && ref == "GEN 1:3") {
        lines.push_back("\x1fGEN 1:3");
      } else {
        lines.push_back("\x1f" + ref + " " + (web ? WebVerse(ref) : RvVerseUtf8(ref)));
      }
    }
  return DosLines(lines);
}

std::string Padded(std::string left) {
  left.resize(39, ' ');
  return left;
}

// The parallel view of the KJV's Genesis beside the World English Bible, row by row.
std::vector<std::string> GenesisBesideWeb() {
  const int chapters[] = {31, 25, 24};
  std::vector<std::string> rows;
  for (int c = 1; c <= 3; ++c)
    for (int v = 1; v <= chapters[c - 1]; ++v) {
      const std::string ref = Ref("GEN", c, v);
      const std::string left = Padded(ref + " " + KjvVerse(ref)) + kRule;
      const std::string cv = std::to_string(c) + ":" + std::to_string(v) + " ";
      if (ref == "GEN 1:2") {
        rows.push_back(left + "1:2 Web of GEN 1:2, a verse long enough");
        rows.push_back(Padded("") + kRule + "to take three rows of the right-hand");
        rows.push_back(Padded("") + kRule + "column in the parallel view.");
      } else if (ref == "GEN 1:3") {
        rows.push_back(left + "1:3 (not in this translation)");
      } else {
        rows.push_back(left + cv + WebVerse(ref));
      }
    }
  return rows;
}

class TranslationViewTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    Put("web/GEN.txt", OtherBook("GEN", {31, 25, 24}, true));
    Put("web/EXO.txt", OtherBook("EXO", {22, 25}, true));
    Put("web/REV.txt", OtherBook("REV", {30}, true));
    Put("web/verses.map", DosLines({"; the WEB's map", "GEN 1:3 -"}));
    Put("rv1909/GEN.txt", OtherBook("GEN", {31, 25, 24}, false));
    Put("rv1909/EXO.txt", OtherBook("EXO", {22, 25}, false));
  }

  // A fresh run with the keys, to the prompt after them.
  void Start(const std::string& keys) {
    NextRun();
    RunToPrompt(keys);
  }

  void ExpectParallelPage(const std::vector<std::string>& rows, size_t top,
                          const std::string& what) {
    for (int row = 2; row <= 24; ++row) {
      const size_t k = top + static_cast<size_t>(row - 2);
      EXPECT_EQ(Row(row), k < rows.size() ? rows[k] : "") << what << ", row " << row;
    }
  }
};

TEST_F(TranslationViewTest, TStepsThroughTheTranslationsAtTheTopVerseAndTheBarNamesThem) {
  const struct {
    const char* keys;
    std::string bar;
    std::string top;
  } cases[] = {
      {"<PgDn>", " Sorvel \x03 KJV \x03 Genesis", "GEN 1:23 " + KjvVerse("GEN 1:23")},
      {"<PgDn>t", " Sorvel \x03 WEB \x03 Genesis", "GEN 1:23 " + WebVerse("GEN 1:23")},
      {"<PgDn>tt", " Sorvel \x03 RV1909 \x03 Genesis", "GEN 1:23 " + RvVerseShown("GEN 1:23")},
      {"<PgDn>ttt", " Sorvel \x03 KJV \x03 Genesis", "GEN 1:23 " + KjvVerse("GEN 1:23")},
      // Lower and upper case alike; the verse a translation lacks says so.
      {"<Down><Down>T", " Sorvel \x03 WEB \x03 Genesis", "GEN 1:3 (not in this translation)"},
      // The continuation line of a verse on top stands for its verse.
      {"tt<Down><Down>t", " Sorvel \x03 KJV \x03 Genesis", "GEN 1:3 " + KjvVerse("GEN 1:3")},
      {"t<Down><Down>t", " Sorvel \x03 RV1909 \x03 Genesis", "GEN 1:2 " + RvVerseShown("GEN 1:2")},
  };
  for (const auto& c : cases) {
    Start(c.keys);
    EXPECT_EQ(Row(1), c.bar) << c.keys;
    EXPECT_EQ(Row(2), c.top) << c.keys;
    EXPECT_EQ(con->ErrorBeeps(), 0) << c.keys;
  }
  // The other translations' lines are the code page's: the UTF-8 of the file is gone.
  Start("tt");
  EXPECT_EQ(con->CharAt(11, 2), 0xA4);
}

TEST_F(TranslationViewTest, TPassesOverATranslationWithoutTheBookAndIsRefusedWhenNoneHasIt) {
  // Revelation is in the KJV and the WEB only.
  Start("Grev 1:5<Enter>t");
  EXPECT_EQ(Row(1), " Sorvel \x03 WEB \x03 Revelation");
  Start("Grev 1:5<Enter>tt");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Revelation");
  EXPECT_EQ(Row(2), "REV 1:5 " + KjvVerse("REV 1:5"));
  EXPECT_EQ(con->ErrorBeeps(), 0);
  Remove("web/REV.txt");
  Start("Grev 1:5<Enter>t");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Revelation");
  EXPECT_EQ(Row(2), "REV 1:5 " + KjvVerse("REV 1:5"));
  EXPECT_EQ(con->ErrorBeeps(), 1);
  // Nor does P open without a second translation.
  Start("Grev 1:5<Enter>p");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Revelation");
  EXPECT_EQ(con->ErrorBeeps(), 1);
}

TEST_F(TranslationViewTest, PShowsTwoColumnsEachVerseOnTheSameRowAndClosesAtTheSameVerse) {
  const std::vector<std::string> rows = GenesisBesideWeb();
  Start("p");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV/WEB \x03 Genesis");
  ExpectParallelPage(rows, 0, "first page");
  EXPECT_EQ(Row(25),
            " \x18\x19 PgUp/Down, Home/End, Esc=Books, I=Index, S=Study, W=Write, Alt-X Exit");
  // From the WEB, P puts the WEB on the right, and closes back to the WEB.
  Start("<Down>tp");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV/WEB \x03 Genesis");
  ExpectParallelPage(rows, 1, "opened from the WEB at 1:2");
  Start("<Down>tp<Down><Down><Down>p");
  EXPECT_EQ(Row(1), " Sorvel \x03 WEB \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 1:3 (not in this translation)");
  // A padding row on top stands for its verse.
  Start("p<Down><Down>p");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 1:2 " + KjvVerse("GEN 1:2"));
  // In the parallel view T changes the right-hand column, passing over the KJV.
  Start("pt");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV/RV1909 \x03 Genesis");
  EXPECT_EQ(Row(2),
            Padded("GEN 1:1 " + KjvVerse("GEN 1:1")) + kRule + "1:1 " + RvVerseShown("GEN 1:1"));
  Start("ptt");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV/WEB \x03 Genesis");
  // P then closes to the translation T chose last.
  Start("ptp");
  EXPECT_EQ(Row(1), " Sorvel \x03 RV1909 \x03 Genesis");
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

// Every pager key in the parallel view, at both ends of the book, with T and P on the
// way: both columns move together, a key that cannot move is refused, and the verse on
// the top row is kept by each switch.
TEST_F(TranslationViewTest, EveryPagerKeyMovesBothColumnsToTheEndsOfABook) {
  const std::vector<std::string> web = GenesisBesideWeb();
  std::vector<std::string> rv;
  for (const std::string& row : web) {
    if (row.substr(0, 3) != "GEN") continue;  // one row a verse beside the Reina-Valera
    const std::string ref = row.substr(0, row.find(' ', 4));
    rv.push_back(row.substr(0, 40) + ref.substr(4) + " " + RvVerseShown(ref));
  }
  const size_t last = web.size() - 1;  // the row of GEN 3:24
  const struct {
    const char* keys;
    const std::vector<std::string>* rows;
    size_t top;
    int beeps;
  } steps[] = {
      {"p<Home><PgUp><Up>", &web, 0, 3},
      {"p<PgDn>", &web, 22, 0},
      {"p<PgDn><Down>", &web, 23, 0},
      {"p<PgDn><Down><PgUp>", &web, 1, 0},
      {"p<End>", &web, last - 22, 0},
      {"p<End><PgDn><End><Down>", &web, last - 22, 3},
      {"p<End><Up>", &web, last - 23, 0},
      {"p<End>t", &rv, rv.size() - 1 - 22, 0},  // the top verse kept, GEN 3:2
      {"p<End>t<Up>", &rv, rv.size() - 1 - 23, 0},
      {"p<End>t<PgUp><Home>", &rv, 0, 0},
      {"p<End>t<Down><PgDn><End>", &rv, rv.size() - 1 - 22, 3},
      {"p<End>tt<Home><PgDn><PgDn><PgDn><PgDn>", &web, last - 22, 1},
  };
  for (const auto& s : steps) {
    Start(s.keys);
    ExpectParallelPage(*s.rows, s.top, s.keys);
    EXPECT_EQ(con->ErrorBeeps(), s.beeps) << s.keys;
  }
  // P at the end of the book closes at the verse on the top row.
  Start("p<End>p");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 3:2 " + KjvVerse("GEN 3:2"));
  EXPECT_EQ(Row(24), "GEN 3:24 " + KjvVerse("GEN 3:24"));
  Start("p<End>tp");
  EXPECT_EQ(Row(1), " Sorvel \x03 RV1909 \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 3:2 " + RvVerseShown("GEN 3:2"));
}

TEST_F(TranslationViewTest, GoToTheIndexAndTheBookPickerOpenInTheTranslationShown) {
  Start("tGexo 2:3<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 WEB \x03 Exodus");
  EXPECT_EQ(Row(2), "EXO 2:3 " + WebVerse("EXO 2:3"));
  Start("pGexo 2:3<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV/WEB \x03 Exodus");
  EXPECT_EQ(Row(2),
            Padded("EXO 2:3 " + KjvVerse("EXO 2:3")) + kRule + "2:3 " + WebVerse("EXO 2:3"));
  // The index's next entry for Alpha after GEN 1:3 is GEN 2:5, then EXO 2:10.
  Start("ttI<Enter>I<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 RV1909 \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 2:5 " + RvVerseShown("GEN 2:5"));
  Start("pI<Enter>I<Enter>I<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV/WEB \x03 Exodus");
  EXPECT_EQ(Row(2),
            Padded("EXO 2:10 " + KjvVerse("EXO 2:10")) + kRule + "2:10 " + WebVerse("EXO 2:10"));
  // Esc and the picker: Exodus, the book after Genesis.
  Start("t<Esc><Down><Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 WEB \x03 Exodus");
  EXPECT_EQ(Row(2), "EXO 1:1 " + WebVerse("EXO 1:1"));
}

TEST_F(TranslationViewTest, FindSearchesTheTranslationShown) {
  Start("tFweb of<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 WEB \x03 Find: web of");
  EXPECT_NE(Row(2).find("verses found"), std::string::npos);
  EXPECT_EQ(Row(5), "GEN 1:1 " + WebVerse("GEN 1:1"));
  // Accents are no part of matching.
  Start("ttFsenor de \"gen 2:4\"<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 RV1909 \x03 Find: senor de \"gen 2:4\"");
  EXPECT_EQ(Row(5), "GEN 2:4 " + RvVerseShown("GEN 2:4"));
  // In the parallel view the left-hand column is searched and the results shown beside.
  Start("tpF\"text of exo 1:7\"<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV/WEB \x03 Find: \"text of exo 1:7\"");
  EXPECT_EQ(Row(5),
            Padded("EXO 1:7 " + KjvVerse("EXO 1:7")) + kRule + "1:7 " + WebVerse("EXO 1:7"));
  // T on the results searches again in the next translation, at the same verse.
  Start("Fgen 2<Enter><Down><Down><Down><Down><Down><Down>t");
  EXPECT_EQ(Row(1), " Sorvel \x03 WEB \x03 Find: gen 2");
  EXPECT_EQ(Row(2), "GEN 2:3 " + WebVerse("GEN 2:3"));
  // A search that the next translation does not answer leaves the results as they were.
  Start("Ftext of gen 3<Enter><Down>t");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Find: text of gen 3");
  EXPECT_EQ(Row(2), "    TOP OF FILE");
  EXPECT_EQ(con->ErrorBeeps(), 1);  // "*** NOT FOUND ***" told it
}

TEST_F(TranslationViewTest, AGuideCompilesInTheTranslationShownUnderANameOfItsOwn) {
  PutGuides({{"Hope", {"GEN 1:5", "[Head]", "gen 1:3"}}, {"Other", {"EXO 1:1-22", "gen 1:3"}}});
  Start("tS<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 WEB \x03 Hope");
  EXPECT_EQ(Get("1web.csg"), CompiledFile(1, "Hope",
                                          {"\x1fGEN 1:5 " + WebVerse("GEN 1:5"), " \xFF",
                                           "     [Head]", " \xFF", "\x1fGEN 1:3"}));
  EXPECT_EQ(Row(5), "GEN 1:5 " + WebVerse("GEN 1:5"));
  EXPECT_EQ(Row(9), "GEN 1:3 (not in this translation)");
  EXPECT_FALSE(Has("1.csg"));
  // The KJV's is its own, and the WEB's is not served for it.
  Start("S<Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 Hope");
  EXPECT_EQ(Row(5), "GEN 1:5 " + KjvVerse("GEN 1:5"));
  EXPECT_NE(Get("1.csg").find(KjvVerse("GEN 1:5")), std::string::npos);
  EXPECT_NE(Get("1web.csg").find(WebVerse("GEN 1:5")), std::string::npos);
  // T on a guide opens it compiled in the next translation, at the same verse (the
  // guide's last page begins at EXO 1:4).
  Start("S<Down><Enter><PgDn>tt");
  EXPECT_EQ(Row(1), " Sorvel \x03 RV1909 \x03 Other");
  EXPECT_EQ(Row(2), "EXO 1:4 " + RvVerseShown("EXO 1:4"));
  EXPECT_TRUE(Has("2rv.csg"));
  EXPECT_TRUE(Has("2web.csg"));
  // The parallel view of a guide: its headings and frame across the row, its verses in
  // two columns.
  Start("S<Enter>p");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV/WEB \x03 Hope");
  EXPECT_EQ(Row(2), "    [Sorvel Study Guide #1: Hope]");
  EXPECT_EQ(Row(5),
            Padded("GEN 1:5 " + KjvVerse("GEN 1:5")) + kRule + "1:5 " + WebVerse("GEN 1:5"));
  EXPECT_EQ(Row(7), "    [Head]");
  EXPECT_EQ(Row(9),
            Padded("GEN 1:3 " + KjvVerse("GEN 1:3")) + kRule + "1:3 (not in this translation)");
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(TranslationViewTest, EveryTranslationsCompiledGuidesGoWhenTheirNumbersChange) {
  PutNumberedGuides(3);
  for (const char* name : {"2.csg", "2web.csg", "2rv.csg", "3web.csg", "1web.csg"})
    Put(name, "compiled\r\n");
  RunToPrompt("S<Down>R<Enter>");
  for (const char* gone : {"2.csg", "2web.csg", "2rv.csg", "3web.csg"})
    EXPECT_FALSE(Has(gone)) << gone;
  EXPECT_TRUE(Has("1web.csg"));
  // Adding a guide under a number with compiled documents left over takes them away.
  Put("g.txt", DosLines({"New", "GEN 1:1"}));
  Put("3web.csg", "some other guide's text\r\n");
  Start("SAg.txt<Enter>");
  EXPECT_EQ(GuideCount, 3);
  EXPECT_FALSE(Has("3web.csg"));
}

TEST_F(TranslationViewTest, WWritesWhatIsShown) {
  Start("t<Down>Wout.txt<Enter>");
  const std::string web = Get("OUT.TXT");
  EXPECT_EQ(
      web.substr(0, web.find("GEN 1:4")),
      DosLines({"GEN 1:1 " + WebVerse("GEN 1:1"),
                "GEN 1:2 Web of GEN 1:2, a verse long enough to take three rows of the",
                "right-hand column in the parallel view.", "GEN 1:3 (not in this translation)"}));
  EXPECT_TRUE(web.ends_with(".\r\nGEN 3:24 " + WebVerse("GEN 3:24") + "\r\n"));
  Start("ttWout.txt<Enter>");
  EXPECT_EQ(Get("OUT.TXT").substr(0, 30), "GEN 1:1 Se\xA4or de GEN 1:1.\r\nGEN");
  // The parallel view, both columns, row by row.
  Start("pWout.txt<Enter>");
  std::vector<std::string> rows = GenesisBesideWeb();
  EXPECT_EQ(Get("OUT.TXT"), DosLines(rows));
  // The KJV's book is written from its file as it always was.
  Start("Wout.txt<Enter>");
  EXPECT_EQ(Get("OUT.TXT").substr(0, 26), "GEN 1:1 Text of GEN 1:1.\r\n");
}

TEST_F(TranslationViewTest, TheNextStartOpensTheDocumentInTheTranslationItWasReadIn) {
  const std::string cfg = Get("sorvel.cfg");
  Run("t<PgDn><Alt-X>");
  EXPECT_EQ(Get("sorvel.cfg"),
            cfg + DosLines({"", ";LAST LINE READ will be the top line at the next start",
                            "Last_Line_Read = 23", "",
                            ";LAST TRANSLATION is the one the last file is opened in",
                            "Last_Translation = WEB for KJV 1"}));
  Start("");
  EXPECT_EQ(Row(1), " Sorvel \x03 WEB \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 1:22 " + WebVerse("GEN 1:22"));
  // The parallel view, and the line replaced where it stands.
  NextRun();
  Run("p<PgDn><Alt-X>");
  EXPECT_NE(Get("sorvel.cfg").find("\r\nLast_Translation = KJV/WEB for KJV 1\r\n"),
            std::string::npos);
  // (The run began where the last left the WEB, at GEN 1:22, the parallel view's row 23.)
  Start("");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV/WEB \x03 Genesis");
  ExpectParallelPage(GenesisBesideWeb(), 45, "reopened");
  // Back in the KJV the line says so, and the line count stays with its document.
  NextRun();
  Run("p<Alt-X>");
  EXPECT_NE(Get("sorvel.cfg").find("\r\nLast_Translation = KJV for KJV 1\r\n"), std::string::npos);
  // Search results stand for the document read before them, in its translation.
  NextRun();
  Run("t<PgDn>Fgen<Enter>t<Alt-X>");
  EXPECT_NE(Get("sorvel.cfg").find("\r\nLast_Translation = WEB for KJV 1\r\n"), std::string::npos);
  // (That run began at GEN 2:6, line 37, where the one before left the KJV.)
  EXPECT_NE(Get("sorvel.cfg").find("\r\nLast_Line_Read = 59\r\n"), std::string::npos)
      << Get("sorvel.cfg");
}

// The way back and forward opens each place in the translation it was read in, the
// parallel view too, and reading goes on in that one.
TEST_F(TranslationViewTest, TheWayBackKeepsTheTranslationOfEachPlace) {
  Start("t<PgDn>Gexo 1:3<Enter>tB");
  EXPECT_EQ(Row(1), " Sorvel \x03 WEB \x03 Genesis");
  EXPECT_EQ(Row(2), "GEN 1:22 " + WebVerse("GEN 1:22"));
  Start("t<PgDn>Gexo 1:3<Enter>tB<Alt-Right>");
  EXPECT_EQ(Row(1), " Sorvel \x03 RV1909 \x03 Exodus");
  EXPECT_EQ(Row(2), "EXO 1:3 " + RvVerseShown("EXO 1:3"));
  // Back in the WEB, the book picker's next book opens in the WEB.
  Start("t<PgDn>Gexo 1:3<Enter>tB<Esc><End><Enter>");
  EXPECT_EQ(Row(1), " Sorvel \x03 WEB \x03 Revelation");
  Start("pGexo 1:3<Enter>B");
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV/WEB \x03 Genesis");
  ExpectParallelPage(GenesisBesideWeb(), 0, "back in the parallel view");
  EXPECT_EQ(con->ErrorBeeps(), 0);
}

TEST_F(TranslationViewTest, TheRecordedTranslationIsTheOneOfTheDocumentRecorded) {
  const struct {
    const char* line;
    const char* bar;
  } cases[] = {
      {"Last_Translation = WEB for KJV 1", " Sorvel \x03 WEB \x03 Genesis"},
      {"last_translation = rv1909 for kjv 1   ", " Sorvel \x03 RV1909 \x03 Genesis"},
      {"Last_Translation = KJV/RV1909 for KJV 1", " Sorvel \x03 KJV/RV1909 \x03 Genesis"},
      // Another document recorded since (by a reader that does not know the key).
      {"Last_Translation = WEB for KJV 2", " Sorvel \x03 KJV \x03 Genesis"},
      {"Last_Translation = WEB", " Sorvel \x03 KJV \x03 Genesis"},
      {"Last_Translation = XYZ for KJV 1", " Sorvel \x03 KJV \x03 Genesis"},
      {"Last_Translation = WEB/KJV for KJV 1", " Sorvel \x03 KJV \x03 Genesis"},
      {"Last_Translation = KJV/KJV for KJV 1", " Sorvel \x03 KJV \x03 Genesis"},
      {";Last_Translation = WEB for KJV 1", " Sorvel \x03 KJV \x03 Genesis"},
  };
  for (const auto& c : cases) {
    Put("sorvel.cfg", DosLines({"Last_File_Read = KJV 1", c.line, "Last_Study_Guide = 1"}));
    Start("");
    EXPECT_EQ(Row(1), c.bar) << c.line;
  }
}

}  // namespace
