// The built topical index (SORVEL_BUILD_DIR/data) under the real index search: terms
// that begin other terms (Sin and Sinai, King and Kingdom of Heaven) reach their own
// verses, and a person's long list is walked forward from book to book.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/helpers.h"
#include "navigation/book_picker.h"
#include "navigation/index_search.h"
#include "navigation/term_picker.h"
#include "reader/document.h"
#include "shell/globals.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = fs::path(SORVEL_BUILD_DIR) / "data";

std::string HostBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class RealIndexTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    ASSERT_TRUE(fs::exists(kDataDir / "sorvel.idx")) << "build the data directory first";
    for (const char* name : {"sorvel.bkl", "sorvel.idl", "sorvel.idx"})
      Put(name, HostBytes(kDataDir / name));
    for (const auto& entry : fs::directory_iterator(kDataDir / "kjv"))
      Put("kjv/" + entry.path().filename().string(), HostBytes(entry.path()));
    NormalColor = 11;
    LoadBookList();
    LoadIndexTerms();
    // Genesis, its first line on top, as after the first start on book 1.
    CurrentBook = 1;
    LoadDocument();
    PageStart = PageTop = ListHead->next;
  }

  // Enter on the term in the picker, as IndexTermPicker hands it to the search.
  void Search(const std::string& term) {
    SelectedTerm = 0;
    for (int i = 1; i <= TermCount; ++i)
      if (TrimRight(IndexTermTable[i]) == term) SelectedTerm = i;
    ASSERT_NE(SelectedTerm, 0) << term << " is not an index term";
    SavedTerm = SelectedTerm;
    PageStart = PageTop;
    IndexSearch();
  }

  // The reference at the start of the page's top line ("GEN 2:17").
  static std::string TopReference() {
    const std::string& text = PageTop->text;
    return text.substr(0, text.find(' ', 4));
  }
};

TEST_F(RealIndexTest, EachTermFromGenesisReachesItsOwnFirstVerse) {
  const struct {
    const char* term;
    const char* first;
  } cases[] = {
      {"Sin", "GEN 2:17"},
      {"Sinai", "EXO 16:1"},
      {"Sincerity", "GEN 20:1"},
      {"King", "DEU 17:14"},
      {"Kingdom of Heaven", "MAT 13:24"},
      {"Righteous", "GEN 15:1"},
      {"Righteousness", "GEN 15:6"},
      {"Satan", "GEN 3:1"},
      {"Lord's Supper", "MAT 26:17"},
      {"Moses", "EXO 2:1"},
      {"Jerusalem", "GEN 14:18"},
  };
  for (const auto& c : cases) {
    if (CurrentBook != 1) {
      FreeDocument();
      CurrentBook = 1;
      LoadDocument();
    }
    PageTop = ListHead->next;
    Search(c.term);
    EXPECT_EQ(TopReference(), c.first) << c.term;
  }
}

TEST_F(RealIndexTest, EnterAgainOnAPersonStepsOnThroughTheBooks) {
  const char* const stops[] = {"NUM 24:17", "NUM 24:19", "RUT 4:18", "1SA 13:14", "1SA 16:1"};
  for (const char* stop : stops) {
    Search("David");
    EXPECT_EQ(TopReference(), stop);
  }
  EXPECT_EQ(CurrentBook, 9);
  EXPECT_EQ(DocTitle, "1 Samuel");
}

}  // namespace
