// The guide journal at start: checked against the files before anything is replayed.
// A journal that an add or remove of these files wrote, cut short at any of its steps,
// is finished or undone; one whose numbers do not fit the list, or whose sources are
// not there as finishing needs them, is set aside as "~sgl~.bad" with a message, and
// the list and every source stay byte for byte.
#include "guides/journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guide_fixture.h"

namespace {

constexpr const char* kSetAside =
    "*** THE GUIDE JOURNAL DOES NOT MATCH THE GUIDES: SET ASIDE AS ~sgl~.bad ***";

struct JournalCase {
  const char* name;
  std::vector<std::string> journal;
  std::vector<std::string> list;      // the list as the cut-short run left it
  std::vector<int> missing;           // sources that run left missing
  std::vector<std::string> expected;  // the titles after the start
  bool setAside;
};

// Three guides before each case; a remove of guide 2 moves guide 3's source to 2.
const std::vector<std::string> kThree = {"Guide 1", "Guide 2", "Guide 3"};
const std::vector<std::string> kAdded = {"Guide 1", "Guide 2", "Guide 3", "Added"};
const std::vector<std::string> kRemoved = {"Guide 1", "Guide 3"};

const JournalCase kCases[] = {
    // Written by an add or a remove of these files, cut short: replayed.
    {"add before its title", {"ADD", "4", "0", "3", "0"}, kThree, {}, kThree, false},
    {"add after its title", {"ADD", "4", "0", "3", "0"}, kAdded, {}, kThree, false},
    {"remove before any move", {"REMOVE", "2", "3", "3", "2"}, kThree, {}, kRemoved, false},
    {"remove after its moves", {"REMOVE", "2", "3", "3", "3"}, kThree, {3}, kRemoved, false},
    {"remove after its list", {"REMOVE", "2", "3", "3", "3"}, kRemoved, {3}, kRemoved, false},
    // Numbers that do not fit the list: the add would empty it, the remove move sources
    // tens of thousands of times.
    {"add of a guide the list has", {"ADD", "1", "0", "0", "0"}, kThree, {}, kThree, true},
    {"add past a longer list",
     {"ADD", "4", "0", "3", "0"},
     {"A", "B", "C", "D", "E"},
     {},
     {"A", "B", "C", "D", "E"},
     true},
    {"add of a hundredth guide", {"ADD", "100", "0", "99", "0"}, kThree, {}, kThree, true},
    {"remove of more guides than listed",
     {"REMOVE", "1", "30000", "6", "1"},
     kThree,
     {},
     kThree,
     true},
    {"remove of a guide past the list", {"REMOVE", "5", "3", "3", "5"}, kThree, {}, kThree, true},
    {"remove moved past its guides", {"REMOVE", "2", "3", "3", "4"}, kThree, {}, kThree, true},
    {"remove moved before its guide", {"REMOVE", "2", "3", "3", "1"}, kThree, {}, kThree, true},
    {"remove of negative numbers", {"REMOVE", "-2", "-1", "3", "-2"}, kThree, {}, kThree, true},
    // Files not there as finishing needs them: the source still to move is gone.
    {"remove without its next source", {"REMOVE", "2", "3", "3", "2"}, kThree, {3}, kThree, true},
    // A list shorter than a remove can leave before its moves are done.
    {"remove with its list cut early",
     {"REMOVE", "2", "3", "3", "2"},
     kRemoved,
     {},
     kRemoved,
     true},
    {"not a journal of ours", {"RENAME", "1"}, kThree, {}, kThree, true},
    {"empty", {}, kThree, {}, kThree, true},
};

class JournalTest : public GuideTest {};

TEST_F(JournalTest, AJournalIsReplayedOnlyWhenItFitsTheFiles) {
  for (const JournalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"~sgl~.bad", "4.sgl", "5.sgl"}) Remove(name);
    PutGuides({{"Guide 1", {"[Guide 1]"}}, {"Guide 2", {"[Guide 2]"}}, {"Guide 3", {"[Guide 3]"}}});
    // A remove's moves done: guide 3's source stands under 2 as well.
    if (c.expected == kRemoved && !c.setAside) Put("2.sgl", DosLines({"[Guide 3]"}));
    Put("sorvel.sgl", DosLines(c.list));
    for (const int n : c.missing) Remove(std::to_string(n) + ".sgl");
    if (c.list == kAdded) Put("4.sgl", DosLines({"[Added]"}));
    const std::string journal = DosLines(c.journal);
    Put("~sgl~.jnl", journal);
    std::vector<std::string> sourcesBefore;
    for (int n = 1; n <= 5; ++n) {
      const std::string name = std::to_string(n) + ".sgl";
      sourcesBefore.push_back(Has(name) ? Get(name) : "(none)");
    }

    NextRun();
    con->RecordPresents();
    RunToPrompt("");
    bool told = false;
    for (const auto& screen : con->PresentedScreens())
      for (const std::string& row : screen) told = told || row.find(kSetAside) != std::string::npos;
    EXPECT_EQ(told, c.setAside);
    EXPECT_FALSE(Has("~sgl~.jnl"));
    EXPECT_EQ(Get("sorvel.sgl"), DosLines(c.expected));
    if (c.setAside) {
      EXPECT_EQ(Get("~sgl~.bad"), journal);
      for (int n = 1; n <= 5; ++n) {
        const std::string name = std::to_string(n) + ".sgl";
        EXPECT_EQ(Has(name) ? Get(name) : "(none)", sourcesBefore[n - 1]) << name;
      }
    } else {
      EXPECT_FALSE(Has("~sgl~.bad"));
      for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(Get(std::to_string(i + 1) + ".sgl"), DosLines({"[" + c.expected[i] + "]"}))
            << "title " << i + 1 << " opens another guide's source";
      EXPECT_FALSE(Has(std::to_string(c.expected.size() + 1) + ".sgl"));
    }
  }
}

// A journal set aside earlier is replaced by the next one set aside.
TEST_F(JournalTest, ASecondJournalSetAsideReplacesTheFirst) {
  PutNumberedGuides(2);
  Put("~sgl~.bad", "an older one\r\n");
  Put("~sgl~.jnl", DosLines({"ADD", "1", "0", "0", "0"}));
  RunToPrompt("");
  EXPECT_EQ(Get("~sgl~.bad"), DosLines({"ADD", "1", "0", "0", "0"}));
  EXPECT_EQ(Get("sorvel.sgl"), DosLines({"Guide 1", "Guide 2"}));
}

}  // namespace
