// Seeded random searches of every kind over the whole Bible as `make data` built it,
// each found three ways that must agree: through the word index, by the search's own
// scan of the books, and by trying every verse of the range one by one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "navigation/book_picker.h"
#include "navigation/word_index.h"
#include "navigation/word_search.h"
#include "shell/globals.h"
#include "text/translation.h"
#include "text/verse_words.h"

namespace {

struct Verse {
  VersePlace place;
  std::string text;  // its words' text, as the search reads it
};

// Every verse of the books, read once.
std::vector<Verse> AllVerses() {
  std::vector<Verse> verses;
  BookText book;
  for (int b = 1; b <= kBookCount; ++b) {
    if (!TryReadBookText(BookFileName(DefaultTranslation(), b), b, book)) continue;
    for (size_t v = 0; v < book.verses.size(); ++v) {
      Verse verse{book.verses[v].place, {}};
      VerseWordsText(book, v, verse.text);
      verses.push_back(std::move(verse));
    }
  }
  return verses;
}

// Makes search texts out of the words of verses picked at random, in every form the
// search takes: plain, prefixes, exact case, possessives, compounds with and without
// their hyphens and their parts, phrases, excluded words, either of two, and ranges.
class SearchMaker {
 public:
  SearchMaker(const std::vector<Verse>& verses, unsigned seed) : verses_(verses), random_(seed) {}

  std::string Make() {
    Pick();
    std::string text;
    const int clauses = 1 + Below(3);
    for (int c = 0; c < clauses; ++c) {
      if (c > 0) text += ' ';
      text += Alternative();
      if (Below(3) == 0) text += (Below(2) == 0 ? " | " : " OR ") + Alternative();
    }
    static const char* const kRanges[] = {" in rom-jude", " in ps 1-50",     " in gen 1, exo 20",
                                          " in 1jn",      " in mt 5:1-7:29", " in gen-deut"};
    if (Below(3) == 0) text += kRanges[Below(std::size(kRanges))];
    return text;
  }

 private:
  int Below(size_t n) { return static_cast<int>(random_() % n); }

  // A verse to take words from, and its words.
  void Pick() {
    do {
      verse_ = &verses_[static_cast<size_t>(random_() % verses_.size())];
      words_.Split(verse_->text);
    } while (words_.words.size() < 2);
  }

  std::string Written(size_t w) const {
    return std::string(verse_->text.substr(words_.words[w].start, words_.words[w].word.size()));
  }

  std::string Alternative() {
    const size_t n = words_.words.size();
    const size_t w = static_cast<size_t>(Below(n));
    const std::string word(words_.words[w].word);
    switch (Below(9)) {
      case 0:
        return word.size() > 3 ? word.substr(0, word.size() - 2) + "*" : word;
      case 1:
        return "=" + Written(w);
      case 2:
        return "=" + word;  // small letters kept: finds only what the text writes so
      case 3:
        return Written(w) + "'s";
      case 4: {
        // A compound: the run of words a hyphen joins, spelt with or without it.
        for (size_t k = 0; k + 1 < n; ++k)
          if (words_.words[k].joined)
            return std::string(words_.words[k].word) + (Below(2) == 0 ? "-" : "") +
                   std::string(words_.words[k + 1].word);
        return word;
      }
      case 5:
        return w + 1 < n ? "\"" + word + " " + std::string(words_.words[w + 1].word) + "\"" : word;
      case 6:
        return "-" + word;
      default:
        return word;
    }
  }

  const std::vector<Verse>& verses_;
  std::mt19937 random_;
  const Verse* verse_ = nullptr;
  VerseWords words_;
};

std::vector<std::string> Places(const std::vector<FoundVerse>& found) {
  std::vector<std::string> places;
  for (const FoundVerse& v : found) places.push_back(FoundReference(v));
  return places;
}

TEST(RandomSearches, TheIndexTheScanAndEveryVerseAgree) {
  const std::string data = std::string(SORVEL_BUILD_DIR) + "/data";
  ASSERT_TRUE(std::filesystem::exists(data + "/" + kWordIndexFile)) << "make data wrote no index";
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(data.c_str()), 0);
  ResetGlobals();
  LoadBookList();
  const std::vector<Verse> verses = AllVerses();
  ASSERT_GT(verses.size(), 31000u);
  SearchMaker maker(verses, 20261221);
  int found = 0;
  for (int round = 0; round < 40; ++round) {
    const std::string text = maker.Make();
    SCOPED_TRACE(text);
    SearchQuery query;
    if (!ParseSearch(text, query)) continue;
    std::vector<std::string> tried;
    for (const Verse& v : verses)
      if (query.InRange(v.place) && VerseMatches(query, v.text))
        tried.push_back(PlaceReference(v.place));
    const std::vector<std::string> scanned = Places(FindVersesByScan(query));
    EXPECT_EQ(scanned, tried);
    std::vector<FoundVerse> indexed;
    if (FindVersesByIndex(query, indexed)) {
      EXPECT_EQ(Places(indexed), tried);
    }
    EXPECT_EQ(Places(FindVerses(query)), tried);
    EXPECT_EQ(CountFoundVerses(query), tried.size());
    if (!tried.empty()) ++found;
  }
  // The searches are made of the verses' own words: most of them find something.
  EXPECT_GT(found, 20);
  ResetGlobals();
  ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
