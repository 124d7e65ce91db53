// Matching a translation's text to the KJV's verses, on small hand-made books whose
// verses are made of words of their own, so that a verse's text is like the KJV verse it
// translates and like no other: a chapter boundary drawn a verse earlier, verses run
// together under one key, a verse left out, two verses in the other order, a passage
// standing in another chapter; and the same by Strong's numbers alone, as for a
// translation in another language.
#include "data/builder/verse_alignment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A word made of letters only, one for each number.
std::string Word(int n) {
  std::string w = "q";
  for (int x = n; x > 0; x /= 26) w += static_cast<char>('a' + x % 26);
  return w;
}

// The text of "verse" n: five words of its own, as a sentence. With numbers, each word
// carries the Strong's number 1000 + 5n + i, and the words are another language's.
std::string Sentence(int n, bool foreign = false) {
  std::string s;
  for (int i = 0; i < 5; ++i) {
    if (i) s += ' ';
    s += Word(5 * n + i + (foreign ? 50000 : 0));
  }
  return s + ".";
}

std::string Tagged(int n) {
  std::string s;
  for (int i = 0; i < 5; ++i) {
    if (i) s += ' ';
    s += "<w lemma=\"strong:G" + std::to_string(1000 + 5 * n + i) + "\">" +
         Word(5 * n + i + 50000) + "</w>";
  }
  return s + ".";
}

// Book 1 with chapters of the given sizes; verse (c, v)'s text is sentence 100c + v.
std::vector<KjvVerse> Kjv(const std::vector<int>& chapters, WordKeys& words) {
  std::vector<KjvVerse> kjv;
  for (size_t c = 0; c < chapters.size(); ++c)
    for (int v = 1; v <= chapters[c]; ++v) {
      const int n = 100 * static_cast<int>(c + 1) + v;
      OsisOptions o;
      o.spanned = {"w"};
      std::string osis;
      for (int i = 0; i < 5; ++i)
        osis += "<w lemma=\"strong:G" + std::to_string(1000 + 5 * n + i) + "\">" + Word(5 * n + i) +
                "</w> ";
      const OsisPlain plain = OsisToPlain(osis, o);
      kjv.push_back(
          {{1, static_cast<int>(c + 1), v}, Features(plain, 0, plain.text.size(), words)});
    }
  return kjv;
}

// A translation: for each key "c:v", the numbers of the KJV verses whose text stands
// there, in order (none: an empty key). English repeats the KJV's words; foreign carries
// only the numbers.
using Layout = std::map<std::string, std::vector<int>>;

std::vector<ModuleVerse> Translation(const std::vector<int>& chapters, const Layout& layout,
                                     bool foreign) {
  std::vector<ModuleVerse> out;
  OsisOptions o;
  o.spanned = {"w"};
  for (size_t c = 0; c < chapters.size(); ++c)
    for (int v = 1; v <= chapters[c]; ++v) {
      const std::string key = std::to_string(c + 1) + ":" + std::to_string(v);
      std::vector<int> texts{100 * static_cast<int>(c + 1) + v};
      if (auto it = layout.find(key); it != layout.end()) texts = it->second;
      std::string osis;
      for (int n : texts) osis += (osis.empty() ? "" : " ") + (foreign ? Tagged(n) : Sentence(n));
      out.push_back({{1, static_cast<int>(c + 1), v}, OsisToPlain(osis, o)});
    }
  return out;
}

// The alignment as one line a verse: "c:v <- source" for each verse not taken as it
// stands, "c:v -" and "c:v ^" for a verse left out or run into the one before.
std::vector<std::string> Placed(const std::vector<KjvVerse>& kjv, const Alignment& a) {
  std::vector<std::string> out;
  for (size_t i = 0; i < kjv.size(); ++i) {
    const VerseSource& s = a.sources[i];
    const std::string at =
        std::to_string(kjv[i].id.chapter) + ":" + std::to_string(kjv[i].id.verse);
    if (s.kind == SourceKind::kSame) continue;
    if (s.kind == SourceKind::kMissing) {
      out.push_back(at + " -");
      continue;
    }
    if (s.kind == SourceKind::kWithPrevious) {
      out.push_back(at + " ^");
      continue;
    }
    std::string line = at + " <-";
    for (const SourcePart& p : s.parts) {
      line += " " + std::to_string(p.key.chapter) + ":" + std::to_string(p.key.verse);
      if (p.part) line += static_cast<char>('a' + p.part - 1);
    }
    out.push_back(line);
  }
  return out;
}

struct AlignCase {
  const char* name;
  std::vector<int> chapters;
  Layout layout;
  std::vector<std::string> expected;
};

void PrintTo(const AlignCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<int> kChapters = {6, 6, 6};

const AlignCase kCases[] = {
    {"asItStands", kChapters, {}, {}},
    // Chapter 2 begins a verse earlier: 1:6 stands under 2:1, every verse of chapter 2
    // one later, and the last two run together under 2:6.
    {"chapterBoundaryEarlier",
     kChapters,
     {{"1:6", {}},
      {"2:1", {106}},
      {"2:2", {201}},
      {"2:3", {202}},
      {"2:4", {203}},
      {"2:5", {204}},
      {"2:6", {205, 206}}},
     {"1:6 <- 2:1", "2:1 <- 2:2", "2:2 <- 2:3", "2:3 <- 2:4", "2:4 <- 2:5", "2:5 <- 2:6a",
      "2:6 <- 2:6b"}},
    // Two verses under one key, the next key empty: cut where the sentences part.
    {"twoUnderOneKey",
     kChapters,
     {{"3:2", {302, 303}}, {"3:3", {}}},
     {"3:2 <- 3:2a", "3:3 <- 3:2b"}},
    {"verseLeftOut", kChapters, {{"2:4", {}}}, {"2:4 -"}},
    {"twoVersesSwapped", kChapters, {{"1:3", {104}}, {"1:4", {103}}}, {"1:3 <- 1:4", "1:4 <- 1:3"}},
    // A closing passage (3:5 and 3:6) printed at the end of 2:3 instead.
    {"passageElsewhere",
     kChapters,
     {{"2:3", {203, 305, 306}}, {"3:5", {}}, {"3:6", {}}},
     {"2:3 <- 2:3a", "3:5 <- 2:3b", "3:6 <- 2:3c"}},
};

class AlignTest : public testing::TestWithParam<AlignCase> {};

TEST_P(AlignTest, ByWords) {
  WordKeys words;
  const std::vector<KjvVerse> kjv = Kjv(GetParam().chapters, words);
  const Alignment a =
      AlignTranslation(kjv, Translation(GetParam().chapters, GetParam().layout, false), words, "T");
  EXPECT_EQ(a.measure, Measure::kWords);
  EXPECT_EQ(Placed(kjv, a), GetParam().expected);
}

TEST_P(AlignTest, ByNumbers) {
  WordKeys words;
  const std::vector<KjvVerse> kjv = Kjv(GetParam().chapters, words);
  const Alignment a =
      AlignTranslation(kjv, Translation(GetParam().chapters, GetParam().layout, true), words, "T");
  EXPECT_EQ(a.measure, Measure::kNumbers);
  EXPECT_EQ(Placed(kjv, a), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlignTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AlignCase>& p) {
                           return std::string(p.param.name);
                         });

// The texts that stand for the verses are the translation's own, cut at the sentence.
TEST(Align, GivesTheTextOfEachPart) {
  WordKeys words;
  const std::vector<KjvVerse> kjv = Kjv(kChapters, words);
  const Alignment a = AlignTranslation(
      kjv, Translation(kChapters, {{"3:2", {302, 303}}, {"3:3", {}}}, false), words, "T");
  EXPECT_EQ(a.sources[13].text, Sentence(302));
  EXPECT_EQ(a.sources[14].text, Sentence(303));
  EXPECT_EQ(a.sources[15].text, Sentence(304));
  EXPECT_EQ(a.sources[15].kind, SourceKind::kSame);
}

// Two verses in one sentence cannot be cut apart: the second runs into the first.
TEST(Align, VersesInOneSentenceRunTogether) {
  WordKeys words;
  const std::vector<KjvVerse> kjv = Kjv(kChapters, words);
  std::vector<ModuleVerse> t = Translation(kChapters, {{"2:2", {}}}, false);
  OsisOptions o;
  std::string both = Sentence(201) + " " + Sentence(202);
  both.erase(both.find('.'), 1);  // one sentence
  t[6].plain = OsisToPlain(both, o);
  const Alignment a = AlignTranslation(kjv, t, words, "T");
  EXPECT_EQ(Placed(kjv, a), (std::vector<std::string>{"2:2 ^"}));
  EXPECT_EQ(a.sources[6].text, both);
}

TEST(Align, TextUnderAKeyTheKjvLacksStopsTheBuild) {
  WordKeys words;
  const std::vector<KjvVerse> kjv = Kjv(kChapters, words);
  std::vector<ModuleVerse> t = Translation(kChapters, {}, false);
  t.push_back({{1, 3, 7}, OsisToPlain(Sentence(999), {})});
  EXPECT_THROW(AlignTranslation(kjv, t, words, "T"), ModuleError);
  t.back().plain.text.clear();  // an empty key of the translation's own is no matter
  EXPECT_NO_THROW(AlignTranslation(kjv, t, words, "T"));
}

TEST(Likeness, IsTheShareOfItemsInCommon) {
  TextFeatures a{{1, 2, 3, 3}, {7}}, b{{3, 3, 4, 5}, {}};
  EXPECT_DOUBLE_EQ(Likeness(a, b, Measure::kNumbers), 0.5);
  EXPECT_DOUBLE_EQ(Likeness(a, a, Measure::kWords), 1.0);
  EXPECT_DOUBLE_EQ(Likeness(a, b, Measure::kWords), 0.0);
}

}  // namespace
