// The search's matcher. A verse's words are the runs of letters and digits of its text
// (text/verse_words.h), each known with the bytes it stands at, whether a possessive
// "'s" follows it and whether a hyphen joins it to the next. A word of the search
// matches a word of the verse that is the same without regard to case (or, written with
// "=", in the same case), begins with it when it ends in "*", and has its "'s" when the
// search wrote one; and it matches a run of words joined by hyphens that spell it, so
// "lovingkindness" finds "loving-kindness" (whose parts still find it one by one). A
// phrase is words of the search matched one after another.
#include "navigation/search_match.h"

#include <algorithm>
#include <utility>

#include "text/book_text.h"

namespace {

// The bytes a verse word stands at, in the case the text writes it.
std::string_view Written(const VerseWords& v, const VerseWord& w) {
  return v.text.substr(w.start, w.word.size());
}

bool WordMatches(const SearchWord& q, const VerseWords& v, const VerseWord& w) {
  if (q.possessive && !w.possessive) return false;
  const std::string_view have = q.cased.empty() ? w.word : Written(v, w);
  const std::string& want = q.cased.empty() ? q.text : q.cased;
  return q.prefix ? have.starts_with(want) : have == want;
}

// The end of the run of words from i, joined by hyphens, that spells the search's word
// (for a prefix, begins with it); 0 when no such run starts at i.
size_t CompoundEnd(const SearchWord& q, const VerseWords& v, size_t i) {
  if (!v.words[i].joined) return 0;
  const std::string& want = q.cased.empty() ? q.text : q.cased;
  std::string have;
  for (size_t k = i; k < v.words.size(); ++k) {
    const VerseWord& w = v.words[k];
    have += q.cased.empty() ? w.word : Written(v, w);
    if (k > i && (q.prefix ? have.starts_with(want) : have == want))
      return !q.possessive || w.possessive ? k + 1 : 0;
    if (have.size() >= want.size() || !want.starts_with(have) || !w.joined) return 0;
  }
  return 0;
}

// A run of verse words [first, end) that one word of the search took, and whether the
// search asked for its possessive.
struct Taken {
  size_t first, end;
  bool possessive;
};

// Whether the words of the term from its k-th on match the verse's words from i on, one
// after another; the runs they take are added to `taken` (last first) when they do.
bool MatchesFrom(const SearchTerm& term, size_t k, const VerseWords& v, size_t i,
                 std::vector<Taken>* taken) {
  if (k == term.words.size()) return true;
  if (i >= v.words.size()) return false;
  const SearchWord& q = term.words[k];
  size_t end = WordMatches(q, v, v.words[i]) ? i + 1 : 0;
  if (end == 0 || !MatchesFrom(term, k + 1, v, end, taken)) {
    end = CompoundEnd(q, v, i);
    if (end == 0 || !MatchesFrom(term, k + 1, v, end, taken)) return false;
  }
  if (taken != nullptr) taken->push_back({i, end, q.possessive});
  return true;
}

bool TermOccurs(const SearchTerm& term, const VerseWords& v) {
  if (term.words.empty()) return false;
  for (size_t i = 0; i < v.words.size(); ++i)
    if (MatchesFrom(term, 0, v, i, nullptr)) return true;
  return false;
}

}  // namespace

void VerseWords::Split(std::string_view verseText) {
  text = verseText;
  SplitVerseWords(verseText, lowered, words);
}

bool WordsAnswer(const SearchQuery& query, const VerseWords& words, const NumberHeld& held) {
  for (const SearchClause& clause : query.clauses) {
    bool holds = false;
    for (const SearchTerm& term : clause.either)
      if ((term.number ? held && held(*term.number) : TermOccurs(term, words)) != term.excluded) {
        holds = true;
        break;
      }
    if (!holds) return false;
  }
  return true;
}

bool VerseMatches(const SearchQuery& query, std::string_view verseText,
                  const std::vector<StrongsNumber>& verseNumbers) {
  VerseWords words;
  words.Split(verseText);
  return WordsAnswer(query, words, [&](const StrongsNumber& n) {
    return std::find(verseNumbers.begin(), verseNumbers.end(), n) != verseNumbers.end();
  });
}

std::vector<MarkedSpan> MatchedSpans(const SearchQuery& query,
                                     const std::vector<std::string_view>& lines) {
  // The lines joined by blanks, as the search reads a verse, and where each begins there.
  std::string text;
  std::vector<size_t> lineAt, skipped;
  for (size_t l = 0; l < lines.size(); ++l) {
    std::string_view line = lines[l];
    size_t skip = 0;
    BibleRef ref{};
    if (l == 0 && VerseLineReference(line, ref)) {
      const size_t blank = line.find(' ', 4);
      skip = blank == std::string_view::npos ? line.size() : blank + 1;
    }
    if (l > 0) text += ' ';
    lineAt.push_back(text.size());
    skipped.push_back(skip);
    text.append(line.substr(skip));
  }
  VerseWords v;
  v.Split(text);
  std::vector<MarkedSpan> spans;
  std::vector<Taken> taken;
  for (const SearchClause& clause : query.clauses) {
    for (const SearchTerm& term : clause.either) {
      if (term.excluded || term.words.empty()) continue;
      for (size_t i = 0; i < v.words.size(); ++i) {
        taken.clear();
        if (!MatchesFrom(term, 0, v, i, &taken)) continue;
        for (const Taken& t : taken) {
          const size_t start = v.words[t.first].start;
          const VerseWord& last = v.words[t.end - 1];
          const size_t end = last.start + last.word.size() + (t.possessive ? 2 : 0);
          // Every word stands on one line: the lines are joined by a blank.
          const size_t l =
              static_cast<size_t>(std::upper_bound(lineAt.begin(), lineAt.end(), start) -
                                  lineAt.begin()) -
              1;
          spans.push_back({l, start - lineAt[l] + skipped[l], end - lineAt[l] + skipped[l]});
        }
      }
    }
  }
  std::sort(spans.begin(), spans.end(), [](const MarkedSpan& a, const MarkedSpan& b) {
    return std::pair(a.line, a.start) < std::pair(b.line, b.start) ||
           (std::pair(a.line, a.start) == std::pair(b.line, b.start) && a.end > b.end);
  });
  // Spans that overlap (a word that two terms ask for, or a word inside a compound that
  // another term marks whole) become one.
  std::vector<MarkedSpan> merged;
  for (const MarkedSpan& s : spans) {
    if (!merged.empty() && merged.back().line == s.line && s.start < merged.back().end)
      merged.back().end = std::max(merged.back().end, s.end);
    else
      merged.push_back(s);
  }
  return merged;
}
