// A translation's text as the program holds it: its UTF-8 read into the code page once,
// when a line comes from its book file (and the KJV's bytes left exactly as they are),
// the words of the search without accents, and the note a verse without text gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/file_services.h"
#include "navigation/book_picker.h"
#include "shell/globals.h"
#include "support/scenario.h"
#include "text/book_text.h"
#include "text/code_page_text.h"
#include "text/translation.h"
#include "text/verse_map.h"
#include "text/verse_words.h"

namespace {

const Translation& Web() {
  return *FindTranslation("WEB");
}

const Translation& Rv1909() {
  return *FindTranslation("rv1909");
}

TEST(CodePageText, EachCharacterAsTheCodePageHasIt) {
  const struct {
    const char* what;
    std::string utf8;
    std::string shown;
  } cases[] = {
      {"ASCII", "In the beginning.", "In the beginning."},
      {"the Spanish letters of the code page",
       "\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xB1\xC3\x91\xC3\xBC\xC2\xBF\xC2\xA1\xC3\x89",
       "\xA0\x82\xA1\xA2\xA3\xA4\xA5\x81\xA8\xAD\x90"},
      {"circumflexes it has", "\xC3\xA2\xC3\xAA\xC3\xAE\xC3\xB4\xC3\xBB", "\x83\x88\x8C\x93\x96"},
      {"capitals it lacks", "\xC3\x81 \xC3\x8D \xC3\x93 \xC3\x9A \xC3\x8E", "A I O U I"},
      {"other Latin letters", "\xC5\x9A\xC5\x82\xC5\x93\xC3\xB8", "Slo\x6F"},
      {"a transliteration's macrons and marks",
       "I\xC4\x93so\xC3\xBBs m\xC3\xA9n\xC5\x8D \xCA\xBC\xCA\xBF", "Ieso\x96s m\x82no ''"},
      {"curly quotes", "\xE2\x80\x9CHe said, \xE2\x80\x98I\xE2\x80\x99m\xE2\x80\x99\xE2\x80\x9D",
       "\"He said, 'I'm'\""},
      {"dashes", "one\xE2\x80\x94two\xE2\x80\x93three", "one-two-three"},
      {"no-break space",
       "a\xC2\xA0"
       "b",
       "a b"},
      {"a combining accent", "Sen\xCC\x83or", "Senor"},
      {"a glyph of a control code", "\xE2\x98\xBA\xE2\x96\xBC", "??"},
      {"no such character", "\xE4\xB8\xAD", "?"},
      {"broken sequences",
       "a\xC3"
       "b\xFF"
       "c",
       "a?b?c"},
      {"cut at the end", "a\xE2\x80", "a?"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendUtf8AsCodePage(c.utf8, out);
    EXPECT_EQ(out, c.shown) << c.what;
    std::string inPlace = c.utf8;
    MakeCodePageText(inPlace);
    EXPECT_EQ(inPlace, c.shown) << c.what;
  }
}

class TranslationBookTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    LoadBookList();
  }
};

TEST_F(TranslationBookTest, ATranslationsBookComesInTheCodePageTheKjvsAsItIs) {
  const std::string utf8 = DosLines({"\x1fJON 1:1 Y FU\xC3\x89 palabra de Jehov\xC3\xA1,",
                                     " \xC2\xBF"
                                     "d\xC3\xB3nde?",
                                     "\x1fJON 1:2 \xC3\x81 N\xC3\xADnive"});
  const std::vector<std::string> shown = {"\x1fJON 1:1 Y FU\x90 palabra de Jehov\xA0,",
                                          " \xA8"
                                          "d\xA2nde?",
                                          "\x1fJON 1:2 A N\xA1nive"};
  Put("rv1909/JON.txt", utf8);
  // The KJV's files are the code page's bytes: the same bytes there stay as they are.
  Put("kjv/JON.txt", utf8);

  BookText book;
  ASSERT_TRUE(ReadBookText(Rv1909(), BookFileName(Rv1909(), "JON"), 32, book));
  ASSERT_EQ(book.LineCount(), shown.size());
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(book.Line(i), shown[i]) << i;
  ASSERT_EQ(book.verses.size(), 2u);
  EXPECT_EQ(book.verses[1].place, (VersePlace{32, 1, 2}));
  ASSERT_TRUE(TryReadBookText(Rv1909(), "rv1909\\JON.txt", 32, book));
  EXPECT_EQ(book.Line(0), shown[0]);

  ASSERT_TRUE(ReadBookText(DefaultTranslation(), "kjv\\JON.txt", 32, book));
  EXPECT_EQ(book.text, utf8);

  // The loader's line by line reading gives the same lines.
  for (const Translation* t : {&Rv1909(), &DefaultTranslation()}) {
    TextFile file;
    OpenRead(file, BookFileName(*t, "JON"));
    std::vector<std::string> lines;
    std::string line;
    while (ReadBookLine(*t, file, line)) lines.push_back(line);
    Close(file);
    if (t->utf8) {
      EXPECT_EQ(lines, shown);
    } else {
      ASSERT_EQ(lines.size(), 3u);
      EXPECT_EQ(lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n", utf8);
    }
  }
  // A shelf reads in its own translation.
  BookShelf shelf(Rv1909());
  ASSERT_NE(shelf.Book(32), nullptr);
  EXPECT_EQ(shelf.Book(32)->Line(2), shown[2]);
}

TEST(VerseWords, AccentsAndCaseAreFoldedOneByteForOne) {
  const struct {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"Se\xA4or, \xA8"
       "D\xA2nde?",
       {"senor", "donde"}},
      {"\x90L dijo: \xAD"
       "Ay!",
       {"el", "dijo", "ay"}},
      {"PING\x9A"
       "INO \x80"
       "a\x87"
       "a",
       {"pinguino", "caca"}},
      {"the LORD's house", {"the", "lord", "house"}},
      {"a\xE1"
       "b",
       {"a", "b"}},  // the sharp s of a Greek beta is no letter of a word
  };
  for (const auto& c : cases) {
    std::string lowered;
    std::vector<std::string_view> words;
    SplitWords(c.text, lowered, words);
    std::vector<std::string> got(words.begin(), words.end());
    EXPECT_EQ(got, c.words) << c.text;
    ASSERT_EQ(lowered.size(), c.text.size());
    // The fast lowering of whole texts folds alike, whatever the text's alignment.
    for (size_t skip = 0; skip < 8; ++skip) {
      const std::string padded = std::string(skip, 'X') + c.text + "AbC\xA4\xA5";
      std::string fast;
      LowerInto(padded, fast);
      std::string slow;
      std::vector<std::string_view> ignored;
      SplitWords(padded, slow, ignored);
      EXPECT_EQ(fast, slow) << c.text << " after " << skip;
    }
  }
}

TEST_F(TranslationBookTest, AVerseWithoutTextSaysWhy) {
  Put("web/verses.map",
      DosLines({"; the map", "MAT 23:13 23:14", "LUK 17:36 -", "ROM 16:26 ^", "ROM 16:25 14:23b"}));
  const std::vector<MapEntry> map = ReadVerseMap(Web());
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(EmptyVerseNote(map, {42, 17, 36}), "(not in this translation)");
  EXPECT_EQ(EmptyVerseNote(map, {45, 16, 26}), "(in the verse before)");
  EXPECT_EQ(EmptyVerseNote(map, {40, 23, 13}), "(not in this translation)");
  // No map, or a damaged one: the verse is simply not there.
  EXPECT_TRUE(ReadVerseMap(DefaultTranslation()).empty());
  Put("web/verses.map", DosLines({"LUK 17:36 -", "XYZ 1:1 -"}));
  EXPECT_TRUE(ReadVerseMap(Web()).empty());
}

TEST(Translations, TStepsThroughTheTableAndBackToTheFirst) {
  ASSERT_GE(std::size(kTranslations), 3u);
  EXPECT_EQ(NextTranslation(kTranslations[0]).id, "WEB");
  EXPECT_EQ(NextTranslation(Web()).id, "RV1909");
  EXPECT_EQ(&NextTranslation(Rv1909()), &DefaultTranslation());
  EXPECT_EQ(VerseMapFileName(Web()), "web\\verses.map");
  // Every translation has a directory, a word index and a compiled-guide tag of its own.
  for (size_t i = 0; i < std::size(kTranslations); ++i)
    for (size_t k = i + 1; k < std::size(kTranslations); ++k) {
      EXPECT_NE(kTranslations[i].directory, kTranslations[k].directory);
      EXPECT_NE(kTranslations[i].wordIndex, kTranslations[k].wordIndex);
      EXPECT_NE(kTranslations[i].guideTag, kTranslations[k].guideTag);
    }
}

}  // namespace
