// Data files that would keep the program from answering: a file that never ends (a link
// to a character device, a named pipe) and a document too large for memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "reader/document.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "support/scenario.h"

namespace {

class DataLimitsTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
  }

  std::string Screen() const {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += Row(row) + "\n";
    return all;
  }
};

struct NotRegularCase {
  const char* file;
  bool fifo;         // a named pipe, else a link to /dev/zero
  const char* keys;  // what reaches the file's reading
};

class NotRegularFile : public DataLimitsTest,
                       public ::testing::WithParamInterface<NotRegularCase> {};

TEST_P(NotRegularFile, IsRefusedAsAccessDeniedWithTheReason) {
  const NotRegularCase& c = GetParam();
  Remove(c.file);
  if (c.fifo) {
    ASSERT_EQ(mkfifo(Path(c.file).c_str(), 0600), 0);
  } else {
    ASSERT_EQ(symlink("/dev/zero", Path(c.file).c_str()), 0);
  }
  EXPECT_EQ(Run(c.keys), 5) << c.file;
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Runtime error 5"), std::string::npos) << screen;
  EXPECT_NE(screen.find("not a regular file"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(Files, NotRegularFile,
                         ::testing::Values(NotRegularCase{"kjv/GEN.txt", false, ""},
                                           NotRegularCase{"kjv/GEN.txt", true, ""},
                                           NotRegularCase{"sorvel.bkl", false, ""},
                                           NotRegularCase{"sorvel.cfg", false, ""},
                                           NotRegularCase{"sorvel.idx", false, "I<Enter>"},
                                           NotRegularCase{"sorvel.idx", true, "I<Enter>"}));

// Book text of `lines` lines of `width` letters, each behind its marker.
std::string Lines(size_t lines, size_t width) {
  std::string line = "\x1f" + std::string(width, 'x') + "\r\n";
  std::string all;
  all.reserve(lines * line.size());
  for (size_t i = 0; i < lines; ++i) all += line;
  return all;
}

TEST_F(DataLimitsTest, LinesKeepNoRoomBeyondTheirText) {
  // A line cut down to what a row shows keeps no room for the rest it was read with.
  Put("kjv/GEN.txt", Lines(20000, 3) + Lines(20000, 70) + Lines(20000, 250));
  StartUp();
  CurrentBook = 1;
  FreeDocument();
  LoadDocument();
  size_t text = 0, room = 0, lines = 0;
  for (const LineNode* node = ListHead->next; node != nullptr; node = node->next) {
    text += node->text.size();
    room += node->text.capacity();
    ++lines;
  }
  EXPECT_EQ(lines, 60000u);
  EXPECT_LE(room, 2 * text + 16 * lines);
}

TEST_F(DataLimitsTest, ADocumentPastTheBoundEndsWithOutOfMemory) {
  // 64 MB at 3 characters and a node a line: about a million lines of a 5 MB file.
  Put("kjv/GEN.txt", Lines(1100000, 3));
  EXPECT_EQ(Run(""), 203);
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Runtime error 203"), std::string::npos) << screen;
  EXPECT_NE(screen.find("too large"), std::string::npos) << screen;
}

TEST_F(DataLimitsTest, ADocumentWithinTheBoundLoads) {
  // The size of the whole Bible in one document, many times any single book.
  Put("kjv/GEN.txt", Lines(72000, 60));
  StartUp();
  CurrentBook = 1;
  FreeDocument();
  LoadDocument();
  EXPECT_EQ(DocTitle, "Genesis");
  EXPECT_EQ(LastNode->text, std::string(60, 'x'));
}

}  // namespace
