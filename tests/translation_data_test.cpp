// Checks the built translations beside the KJV (SORVEL_BUILD_DIR/data/web and rv1909):
// their book files pair with the KJV's line of verse by verse, their verse maps read and
// agree with the verses that have no text, and the places where the translations number
// differently hold the text that belongs there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/builder/books.h"
#include "support/built_data.h"
#include "text/verse_map.h"

namespace {

using Verses = BookVerses;

Verses ReadBook(const std::string& directory, const std::string& code) {
  return ReadBuiltBook(directory, code);
}

std::vector<MapEntry> ReadMap(const std::string& directory) {
  std::vector<MapEntry> entries;
  std::string error;
  EXPECT_TRUE(ParseVerseMap(WholeFile(BuiltData() / directory / "verses.map"), entries, error))
      << error;
  return entries;
}

class TranslationData : public testing::TestWithParam<std::string> {};

TEST_P(TranslationData, BookFilesPairWithTheKjvsAndTheMapTellsTheVersesWithoutText) {
  const std::string dir = GetParam();
  const std::vector<MapEntry> map = ReadMap(dir);
  size_t withoutText = 0;
  for (int b = 1; b <= kBooks; ++b) {
    const std::string code = Book(b).code;
    const Verses kjv = ReadBook("kjv", code), other = ReadBook(dir, code);
    ASSERT_EQ(other.order, kjv.order) << dir << "/" << code;
    size_t filled = 0;
    for (const std::string& ref : other.order) {
      const size_t blank = ref.find(' '), colon = ref.find(':');
      const MapEntry* e = FindMapEntry(map, {b, std::stoi(ref.substr(blank + 1, colon - blank - 1)),
                                             std::stoi(ref.substr(colon + 1))});
      const bool noText = e != nullptr && e->kind != MapKind::kOther;
      EXPECT_EQ(other.text.at(ref).empty(), noText) << dir << " " << ref;
      if (noText) ++withoutText;
      if (!other.text.at(ref).empty()) ++filled;
    }
    EXPECT_GT(filled, 0u) << dir << "/" << code << " has no text";
  }
  size_t listed = 0;
  for (const MapEntry& e : map)
    if (e.kind != MapKind::kOther) ++listed;
  EXPECT_EQ(withoutText, listed) << "map entries for verses that are not in the books";
}

INSTANTIATE_TEST_SUITE_P(Both, TranslationData, testing::Values("web", "rv1909"));

struct Place {
  std::string dir, code, ref, begins;  // the verse's text begins so
};

void PrintTo(const Place& p, std::ostream* os) {
  *os << p.dir << " " << p.ref;
}

class TranslationPlaces : public testing::TestWithParam<Place> {};

TEST_P(TranslationPlaces, HoldTheTextThatBelongsThere) {
  const Place& p = GetParam();
  const Verses v = ReadBook(p.dir, p.code);
  ASSERT_TRUE(v.text.count(p.ref)) << p.ref;
  EXPECT_EQ(v.text.at(p.ref).substr(0, p.begins.size()), p.begins) << v.text.at(p.ref);
}

INSTANTIATE_TEST_SUITE_P(
    Known, TranslationPlaces,
    testing::Values(
        // A footnote between two words leaves them apart.
        Place{"web", "JOH", "JOH 3:16",
              "For God so loved the world, that he gave his only born Son,"},
        Place{"web", "LUK", "LUK 17:36", ""},
        // Two verses in the other order, and a doxology printed at the end of chapter 14.
        Place{"web", "MAT", "MAT 23:13",
              "\xE2\x80\x9C"
              "But woe to you, scribes"},
        Place{"web", "MAT", "MAT 23:14",
              "\xE2\x80\x9CWoe to you, scribes and Pharisees, "
              "hypocrites! For you devour widows"},
        Place{"web", "ROM", "ROM 14:23", "But he who doubts is condemned"},
        Place{"web", "ROM", "ROM 16:25", "Now to him who is able to establish you"},
        Place{"web", "ROM", "ROM 16:27", "to the only wise God"},
        // Chapters that begin earlier in the Reina-Valera.
        Place{"rv1909", "JON", "JON 1:17",
              "MAS Jehov\xC3\xA1 hab\xC3\xAD"
              "a prevenido un gran pez"},
        Place{"rv1909", "JON", "JON 2:1", "Y or\xC3\xB3 Jon\xC3\xA1s desde el vientre del pez"},
        Place{"rv1909", "NUM", "NUM 12:16", "Y DESPU\xC3\x89S movi\xC3\xB3 el pueblo de Haseroth"},
        Place{"rv1909", "NUM", "NUM 13:33", "Tambi\xC3\xA9n vimos all\xC3\xAD gigantes"},
        Place{"rv1909", "JOB", "JOB 40:1",
              "A m\xC3\xA1s de eso respondi\xC3\xB3 Jehov\xC3\xA1 "
              "\xC3\xA1 Job"},
        Place{"rv1909", "JOB", "JOB 40:6", "ENTONCES respondi\xC3\xB3 Jehov\xC3\xA1 \xC3\xA1 Job"},
        Place{"rv1909", "HOS", "HOS 11:12", "CERC\xC3\x93ME Ephraim con mentira"},
        Place{"rv1909", "2CO", "2CO 13:14", "La gracia del Se\xC3\xB1or Jesucristo"},
        Place{"rv1909", "EZR", "EZR 2:2", "Los cuales vinieron con Zorobabel"}));

TEST(TranslationText, EndsWithTheVerseAndKeepsAddedWordsApart) {
  // Nothing of the module's glossary after the last verse of Revelation.
  EXPECT_EQ(ReadBook("web", "REV").text.at("REV 22:21"),
            "The grace of the Lord Jesus Christ be with all the saints. Amen.");
  // An added word with no blank beside it in the markup.
  EXPECT_NE(ReadBook("rv1909", "EZR").text.at("EZR 2:2").find("Rehum y Baana"), std::string::npos);
}

}  // namespace
