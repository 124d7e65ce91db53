// The words of a search marked on the page and n/N between the lines that hold them, in
// whole runs: the results of "living water" (John 4:10 wrapped over four lines, 7:38)
// and John reached from them, the marks' colours on colour and monochrome displays, the
// end of the matches, U, a later search, and no search at all.
#include "reader/search_marks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/headless.h"
#include "find_fixture.h"
#include "shell/globals.h"

namespace {

constexpr uint8_t kNormal = 0x0B;  // light cyan on black
constexpr uint8_t kMarked = 0x0E;  // yellow on black

class SearchMarksTest : public FindScenario {
 protected:
  // A run afresh to the prompt after the keys, on a colour or a monochrome display.
  void Walk(const std::string& keys, bool monochrome = false) {
    ResetGlobals();
    con = std::make_unique<HeadlessConsole>(monochrome);
    UseBackend(con.get());
    RunToPrompt(keys);
  }

  // The attributes of row `row` from the column where `text` stands in it, one letter
  // each: M for a marked one, . for a normal one.
  std::string MarksOf(int row, const std::string& text, uint8_t marked = kMarked,
                      uint8_t normal = kNormal) {
    const size_t at = Row(row).find(text);
    if (at == std::string::npos) return "(" + text + " not on row " + std::to_string(row) + ")";
    std::string marks;
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t attr = Attr(static_cast<int>(at + i) + 1, row);
      marks += attr == marked ? 'M' : attr == normal ? '.' : '?';
    }
    return marks;
  }

  std::string Top() { return Row(2); }
};

const char kSearch[] = "F\"living water\"<Enter>";
const char kLiving[] = "have asked of him, and he would have given thee living";
const char kWater[] = "water.";
const char kBelly[] = "his belly shall flow rivers of living water.";

TEST_F(SearchMarksTest, TheResultsShowTheWordsFoundBright) {
  Walk(kSearch);
  // Rows: the heading, TOP OF FILE, the separator, then John 4:10 from row 5.
  EXPECT_EQ(Row(7), kLiving);
  EXPECT_EQ(MarksOf(7, "thee living"), ".....MMMMMM");
  EXPECT_EQ(MarksOf(8, kWater), "MMMMM.");
  EXPECT_EQ(MarksOf(10, "of living water."), "...MMMMMM.MMMMM.");
  EXPECT_EQ(MarksOf(5, "JOH 4:10 Jesus"), "..............") << "the reference and other words";
  EXPECT_EQ(MarksOf(2, "living water"), "............") << "the heading is no verse";
}

TEST_F(SearchMarksTest, OnAMonochromeDisplayTheMarksAreReverse) {
  Walk(kSearch, true);
  EXPECT_EQ(MarksOf(7, "thee living", 0x70, 0x0F), ".....MMMMMM");
}

TEST_F(SearchMarksTest, LowerNGoesDownAndCapitalNUpToTheLinesHoldingTheWords) {
  Walk(std::string(kSearch) + "n");
  EXPECT_EQ(Top(), kLiving);
  Walk(std::string(kSearch) + "nn");
  EXPECT_EQ(Top(), kWater);
  Walk(std::string(kSearch) + "nnn");
  EXPECT_EQ(Top(), kBelly);
  EXPECT_EQ(con->ErrorBeeps(), 0);
  EXPECT_EQ(MarksOf(2, "of living water."), "...MMMMMM.MMMMM.");
  Walk(std::string(kSearch) + "nnnn");
  EXPECT_EQ(Top(), kBelly) << "no further line holds them";
  EXPECT_EQ(con->ErrorBeeps(), 1);
  Walk(std::string(kSearch) + "nnnN");
  EXPECT_EQ(Top(), kWater);
  Walk(std::string(kSearch) + "nnnNNN");
  EXPECT_EQ(Top(), kLiving);
  EXPECT_EQ(con->ErrorBeeps(), 1) << "N finds none above the first";
}

TEST_F(SearchMarksTest, ABookReachedFromTheResultsIsMarkedAndSteppedThrough) {
  // G on the results' first page offers John 4:10, the first verse found.
  const std::string inJohn = std::string(kSearch) + "G<Enter>";
  Walk(inJohn);
  EXPECT_EQ(Row(1), " Sorvel \x03 KJV \x03 John");
  EXPECT_EQ(Top().substr(0, 9), "JOH 4:10 ");
  EXPECT_EQ(MarksOf(4, "thee living"), ".....MMMMMM");
  EXPECT_EQ(MarksOf(7, "of living water."), "...MMMMMM.MMMMM.");
  Walk(inJohn + "n");
  EXPECT_EQ(Top(), kLiving);
  Walk(inJohn + "nnn");
  EXPECT_EQ(Top(), kBelly);
  Walk(inJohn + "nnnN");
  EXPECT_EQ(Top(), kWater);
  Walk(inJohn + "NN");
  EXPECT_EQ(Top().substr(0, 9), "JOH 4:10 ") << "John 4:9 holds neither word";
  EXPECT_EQ(con->ErrorBeeps(), 2);
  // Back in the results, still marked.
  Walk(inJohn + "B");
  EXPECT_EQ(MarksOf(7, "thee living"), ".....MMMMMM");
}

TEST_F(SearchMarksTest, UHidesTheMarksAndNShowsThemAgain) {
  Walk(std::string(kSearch) + "u");
  EXPECT_EQ(MarksOf(7, "thee living"), "...........");
  EXPECT_EQ(con->ErrorBeeps(), 0);
  Walk(std::string(kSearch) + "uU");
  EXPECT_EQ(con->ErrorBeeps(), 1) << "nothing left to hide";
  Walk(std::string(kSearch) + "un");
  EXPECT_EQ(Top(), kLiving);
  EXPECT_EQ(MarksOf(2, "thee living"), ".....MMMMMM");
}

TEST_F(SearchMarksTest, TheNextSearchMarksItsOwnWords) {
  Walk(std::string(kSearch) + "FSamaria<Enter>");
  EXPECT_EQ(Row(5), "JOH 4:9 Then saith the woman of Samaria unto him,");
  EXPECT_EQ(MarksOf(5, "of Samaria unto"), "...MMMMMMM.....");
  Walk(std::string(kSearch) + "FSamaria<Enter>G<Enter>");
  EXPECT_EQ(MarksOf(5, "thee living"), "...........");
}

TEST_F(SearchMarksTest, WithoutASearchNothingIsMarkedAndNAndNBeep) {
  Walk("nNu");
  EXPECT_EQ(con->ErrorBeeps(), 3);
  EXPECT_EQ(Top().substr(0, 8), "GEN 1:1 ");
}

}  // namespace
