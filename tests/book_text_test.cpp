// Tests of the book reader: it reads the lines of a book file exactly as the file
// services read them one at a time (which is how the loader reads them), its verse
// index finds the verses of a reference, and a book's file name comes from one place.
#include "text/book_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "console/file_services.h"
#include "navigation/book_picker.h"
#include "shell/globals.h"
#include "support/scenario.h"
#include "text/translation.h"

namespace {

class BookTextTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    LoadBookList();
  }

  // The lines of a file as ReadLine gives them, one call a line.
  std::vector<std::string> LinesOneByOne(const std::string& name) {
    std::vector<std::string> lines;
    TextFile file;
    OpenRead(file, name);
    while (!AtEnd(file)) lines.push_back(ReadLine(file, 255));
    Close(file);
    return lines;
  }

  static std::vector<std::string> LinesOf(const BookText& book) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < book.LineCount(); ++i) lines.emplace_back(book.Line(i));
    return lines;
  }

  void ExpectReadAsOneByOne(const std::string& bytes, const std::string& what) {
    Put("kjv/ODD.txt", bytes);
    BookText book;
    ASSERT_TRUE(ReadBookText("kjv\\ODD.txt", 1, book)) << what;
    const std::vector<std::string> expected = LinesOneByOne("kjv\\ODD.txt");
    ASSERT_EQ(LinesOf(book), expected) << what;
    // The text is those lines, each put back with CR LF.
    std::string text;
    for (const std::string& line : expected) text += line + "\r\n";
    EXPECT_EQ(book.text, text) << what;
    // A line is a verse line exactly when it begins with the marker.
    size_t verse = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      if (expected[i].empty() || expected[i][0] != kVerseMarker) continue;
      ASSERT_LT(verse, book.verses.size()) << what;
      EXPECT_EQ(book.verses[verse++].line, i) << what;
    }
    EXPECT_EQ(verse, book.verses.size()) << what;
  }
};

TEST_F(BookTextTest, ReadsTheLinesAsTheFileServicesReadThem) {
  const std::string longLine = "\x1fODD 1:2 " + std::string(300, 'x') + " end";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"CR LF", "\x1fODD 1:1 a\r\n continued\r\n\x1fODD 1:2 b\r\n"},
      {"CR alone and LF alone", "\x1fODD 1:1 by CR\r text\r\x1fODD 1:2 by LF\n more\n"},
      {"LF CR is two line ends", "one\n\rtwo\r\n"},
      {"blank lines", "\r\n\r\n\x1fODD 1:1 a\r\n\r\n"},
      {"no line end at the end", "\x1fODD 1:1 a\r\n last"},
      {"a line longer than 255", longLine + "\r\n\x1fODD 1:3 after\r\n"},
      {"exactly 255 and 256", std::string(255, 'y') + "\r\n" + std::string(256, 'z') + "\r\n"},
      {"a Ctrl-Z ends the file", "\x1fODD 1:1 a\r\n\x1a\x1fODD 1:2 hidden\r\n"},
      {"a Ctrl-Z inside a line", "\x1fODD 1:1 a\x1a b\r\n"},
      {"empty", ""},
      {"the marker alone", "\x1f\r\n\x1f"},
  };
  for (const auto& c : cases) ExpectReadAsOneByOne(c.bytes, c.what);
}

// Files of random bytes from the characters that matter to the reader, in blocks that
// cross the file services' 64 KiB reads.
TEST_F(BookTextTest, RandomFilesReadAsTheFileServicesReadThem) {
  std::mt19937 random(21);
  const std::string alphabet = "ab :1\r\n\x1f\x1f\r\n";
  for (int round = 0; round < 20; ++round) {
    std::string bytes;
    const size_t size = random() % (round < 10 ? 2000 : 200000);
    while (bytes.size() < size) {
      if (random() % 50 == 0)
        bytes += std::string(random() % 600, 'w');
      else
        bytes += alphabet[random() % alphabet.size()];
    }
    if (round % 4 == 3 && !bytes.empty()) bytes[random() % bytes.size()] = '\x1a';
    ExpectReadAsOneByOne(bytes, "round " + std::to_string(round));
  }
}

TEST_F(BookTextTest, TheVerseIndexFindsTheVersesOfAReference) {
  Put("kjv/GEN.txt", DosLines({" THE FIRST BOOK OF MOSES", "\x1fGEN 1:1 In the beginning",
                               " continued", "\x1fGEN 1:2 two", "\x1fGEN 1:10 ten", "\x1fGEN 2:1 a",
                               "\x1fGEN 2:2 b", " more of b", "\x1fGEN 2:3 c"}));
  BookText book;
  ASSERT_TRUE(ReadBookText(BookFileName(DefaultTranslation(), 1), 1, book));
  ASSERT_EQ(book.verses.size(), 6u);
  EXPECT_EQ(book.verses[2].place, (VersePlace{1, 1, 10}));
  const size_t none = BookText::kNoVerse;
  const struct {
    ReferenceSpan span;
    std::vector<uint32_t> verses;
    size_t cutAt;  // the verse where a run written past the book's verses stops
  } cases[] = {
      {{{1, 1, 1}, {1, 1, 1}}, {0}, none},        // GEN 1:1 is not GEN 1:10
      {{{1, 1, 0}, {1, 1, 0}}, {0, 1, 2}, none},  // a chapter
      {{{1, 0, 0}, {1, 0, 0}}, {0, 1, 2, 3, 4, 5}, none},
      {{{1, 2, 2}, {1, 2, 3}}, {4, 5}, none},
      {{{1, 2, 2}, {1, 2, 40}}, {4, 5}, 5},  // past the chapter's end: as far as it goes
      {{{1, 1, 3}, {1, 1, 10}}, {2}, none},
      {{{1, 3, 0}, {1, 3, 0}}, {}, none},
      {{{1, 1, 5}, {1, 1, 5}}, {}, none},
      {{{1, 1, 2}, {1, 2, 2}}, {1, 2, 3, 4}, none},   // across chapters
      {{{1, 1, 10}, {1, 0, 0}}, {2, 3, 4, 5}, none},  // to the end of the book
      {{{1, 2, 2}, {1, 2, 0}}, {4, 5}, none},         // to the end of the chapter
      {{{1, 1, 2}, {1, 9, 1}}, {1, 2, 3, 4, 5}, 5},   // to a chapter the book lacks
      {{{1, 1, 2}, {1, 9, 0}}, {1, 2, 3, 4, 5}, 5},
      {{{1, 1, 2}, {2, 1, 1}}, {1, 2, 3, 4, 5}, none},  // into the next book
      {{{1, 2, 9}, {1, 2, 12}}, {}, none},              // nothing there to cut
      {{{2, 1, 1}, {2, 2, 2}}, {}, none},               // another book
  };
  for (const auto& c : cases) {
    const std::string what =
        std::to_string(c.span.first.chapter) + ":" + std::to_string(c.span.first.verse) + "-" +
        std::to_string(c.span.last.book) + " " + std::to_string(c.span.last.chapter) + ":" +
        std::to_string(c.span.last.verse);
    EXPECT_EQ(VersesOf(book, c.span), c.verses) << what;
    EXPECT_EQ(CutEnd(book, c.span), c.cutAt) << what;
  }
  // A verse's lines are its own up to the next verse line; the heading before the first
  // verse belongs to none.
  EXPECT_EQ(book.VerseLines(0), "\x1fGEN 1:1 In the beginning\r\n continued\r\n");
  EXPECT_EQ(book.VerseAt(0), BookText::kNoVerse);
  EXPECT_EQ(book.VerseAt(book.VerseOffset(0)), 0u);
  EXPECT_EQ(book.VerseAt(book.VerseOffset(1) - 1), 0u);
  EXPECT_EQ(book.VerseAt(book.text.size() - 1), 5u);
  std::string text;
  AppendVerseText(book, 4, text);
  EXPECT_EQ(text, "b more of b");
}

TEST_F(BookTextTest, AVerseLineWithoutTextOrNumbers) {
  Put("kjv/GEN.txt", DosLines({"\x1fGEN 1:1", "\x1fGEN", "\x1f", "\x1fGEN 3:x"}));
  BookText book;
  ASSERT_TRUE(ReadBookText("kjv\\GEN.txt", 1, book));
  ASSERT_EQ(book.verses.size(), 4u);
  EXPECT_EQ(book.verses[0].place, (VersePlace{1, 1, 1}));
  EXPECT_EQ(book.verses[1].place, (VersePlace{1, 0, 0}));
  EXPECT_EQ(book.verses[3].place, (VersePlace{1, 3, 0}));
  for (size_t v = 0; v < 3; ++v) {
    std::string text;
    AppendVerseText(book, v, text);
    EXPECT_EQ(text, "") << v;
  }
}

TEST_F(BookTextTest, MissingAndUnreadableBooks) {
  BookText book;
  EXPECT_FALSE(ReadBookText("kjv\\NONE.txt", 1, book));
  EXPECT_FALSE(TryReadBookText("kjv\\NONE.txt", 1, book));
  EXPECT_FALSE(ReadBookText("", 1, book));
  // A directory in a book's place is passed over by the reader that may pass it over.
  std::filesystem::create_directory(Path("kjv/DIR.txt"));
  EXPECT_FALSE(TryReadBookText("kjv\\DIR.txt", 1, book));
}

TEST_F(BookTextTest, ABookFileNameComesFromTheBookListsCode) {
  BookTable[43] = {"JOH", "John"};
  EXPECT_EQ(BookFileName(DefaultTranslation(), 43), "kjv\\JOH.txt");
  EXPECT_EQ(BookFileName(DefaultTranslation(), "XYZ"), "kjv\\XYZ.txt");
  BookTable[43] = {"", ""};
  EXPECT_EQ(BookFileName(DefaultTranslation(), 43), "");
  EXPECT_EQ(BookFileName(DefaultTranslation(), 0), "");
  EXPECT_EQ(BookFileName(DefaultTranslation(), 67), "");
  ASSERT_NE(FindTranslation("kjv"), nullptr);
  EXPECT_EQ(FindTranslation("kjv")->id, "KJV");
  EXPECT_EQ(FindTranslation("XYZ"), nullptr);
}

TEST_F(BookTextTest, AShelfReadsEachBookOnce) {
  Remove("kjv/REV.txt");
  BookShelf shelf(DefaultTranslation());
  EXPECT_EQ(shelf.Book(66), nullptr);  // not there yet
  const BookText* genesis = shelf.Book(1);
  ASSERT_NE(genesis, nullptr);
  const std::string first(genesis->VerseLines(0));
  Put("kjv/GEN.txt", DosLines({"\x1fGEN 1:1 changed"}));
  EXPECT_EQ(shelf.Book(1), genesis);
  EXPECT_EQ(std::string(shelf.Book(1)->VerseLines(0)), first);
  Put("kjv/REV.txt", DosLines({"\x1fREV 1:1 now"}));
  ASSERT_NE(shelf.Book(66), nullptr);
  EXPECT_EQ(shelf.Book(66)->verses.size(), 1u);
}

TEST(VerseLineReference, ReadsOnlyTheFirstLineOfAVerse) {
  ResetGlobals();
  BookTable[1] = {"GEN", "Genesis"};
  BookTable[43] = {"JOH", "John"};
  BibleRef ref{};
  ASSERT_TRUE(VerseLineReference("JOH 3:16 For God so loved", ref));
  EXPECT_EQ(ref.book, 43);
  EXPECT_EQ(ref.chapter, 3);
  EXPECT_EQ(ref.verse, 16);
  ASSERT_TRUE(VerseLineReference("GEN 50:26", ref));
  EXPECT_EQ(ref.verse, 26);
  for (const char* other : {"continued text of GEN 1:2", "JOH 3:16x", "JOH 3 16", "XYZ 1:1 a",
                            "    [Heading]", "GEN :1 a", ""})
    EXPECT_FALSE(VerseLineReference(other, ref)) << other;
  ResetGlobals();
}

}  // namespace
