// Turning Nave's topics into Sorvel's index term list and topical index.
#include "data/builder/nave_index.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "data/builder/books.h"
#include "data/builder/sword_module.h"
#include "data/builder/verse_spans.h"

namespace {

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string LowerText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

// Words that stay in lower case inside a term, as in titles.
const char* const kSmallWords[] = {"a",    "an", "and", "as", "at",  "by", "for",  "from", "in",
                                   "into", "of", "on",  "or", "the", "to", "unto", "upon", "with"};

bool IsSmallWord(std::string_view lowerWord) {
  for (const char* w : kSmallWords)
    if (lowerWord == w) return true;
  return false;
}

// Topics kept although their names are names; see the rule in the header.
const char* const kKeptNames[] = {"JESUS, THE CHRIST"};

bool IsKeptName(std::string_view name) {
  for (const char* n : kKeptNames)
    if (name == n) return true;
  return false;
}

// A positive decimal number (up to 4 digits) making up all of text.
int ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 4) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Splits text into words of letters; a hyphen between two letters joins them ("Beth-el"
// is one word, "bethel"). Calls f with each word in lower case and whether its first
// letter is a capital and whether it is all lower case.
template <typename F>
void ForEachWord(std::string_view text, F f) {
  size_t i = 0;
  while (i < text.size()) {
    if (!IsLetter(text[i])) {
      ++i;
      continue;
    }
    std::string word;
    bool allLower = true;
    const bool capital = std::isupper(static_cast<unsigned char>(text[i])) != 0;
    while (i < text.size()) {
      if (IsLetter(text[i])) {
        if (std::isupper(static_cast<unsigned char>(text[i]))) allLower = false;
        word += Lower(text[i++]);
      } else if (text[i] == '-' && i + 1 < text.size() && IsLetter(text[i + 1]) && !word.empty()) {
        ++i;
      } else {
        break;
      }
    }
    f(word, capital, allLower);
  }
}

// Drops what may not end a cut term: blanks, punctuation, an unclosed bracket's part and
// connective words.
void TrimCutTerm(std::string& term) {
  for (;;) {
    size_t open = std::count(term.begin(), term.end(), '(');
    size_t close = std::count(term.begin(), term.end(), ')');
    if (open > close) term.erase(term.rfind('('));
    while (!term.empty() && std::string_view(" ,;:-(").find(term.back()) != std::string::npos)
      term.pop_back();
    size_t blank = term.rfind(' ');
    if (blank != std::string::npos && IsSmallWord(LowerText(term.substr(blank + 1)))) {
      term.erase(blank);
      continue;
    }
    return;
  }
}

}  // namespace

std::optional<VerseId> ParseOsisStart(std::string_view osisRef) {
  std::optional<VerseId> start = OsisVerse(osisRef.substr(0, osisRef.find('-')));
  if (start && start->verse == 0) start->verse = 1;
  return start;
}

namespace {

// Nave's books of one chapter whose verses the module's references lose: Nave wrote "Jude
// 7" and the module holds <ref osisRef="Jude.1.1">Jude 1</ref>:7, the chapter taken for
// the verse and the verse left behind the tag.
bool IsOneChapterOsisBook(std::string_view book) {
  return book == "Obad" || book == "Phlm" || book == "2John" || book == "3John" || book == "Jude";
}

// The references written behind such a tag, ":7", ":14,15" or ":8,9,18-21", as osisRefs
// of the book; nothing when the text there is no such list. `at` is the first character
// behind "</ref>".
std::vector<std::string> TrailingVerses(std::string_view book, std::string_view line, size_t at) {
  std::vector<std::string> refs;
  if (at >= line.size() || line[at] != ':') return refs;
  auto number = [&](size_t& pos) {
    size_t start = pos;
    while (pos < line.size() && pos - start < 4 && line[pos] >= '0' && line[pos] <= '9') ++pos;
    return ParseCount(line.substr(start, pos - start));
  };
  const std::string prefix = std::string(book) + ".1.";
  size_t pos = at;
  do {
    ++pos;  // the ':' or ','
    int first = number(pos);
    if (first == 0) break;
    std::string ref = prefix + std::to_string(first);
    if (pos < line.size() && line[pos] == '-') {
      ++pos;
      int last = number(pos);
      if (last < first) break;
      ref += "-" + prefix + std::to_string(last);
    }
    refs.push_back(ref);
  } while (pos < line.size() && line[pos] == ',');
  return refs;
}

}  // namespace

std::vector<NaveTopic> ParseNaveDump(std::string_view dump) {
  std::vector<NaveTopic> topics;
  const std::string_view attr = "osisRef=\"";
  const std::string_view endTag = "</ref>";
  for (const SwordRecord& record : ParseModuleRecords(dump)) {
    topics.push_back({record.key, {}});
    const std::string_view text = record.text;
    for (size_t at = text.find(attr); at != std::string_view::npos; at = text.find(attr, at)) {
      at += attr.size();
      size_t close = text.find('"', at);
      if (close == std::string_view::npos) break;
      std::string_view ref = text.substr(at, close - at);
      at = close;
      std::string_view book = ref.substr(0, ref.find('.'));
      size_t tagEnd = text.find(endTag, close);
      if (IsOneChapterOsisBook(book) && ref == std::string(book) + ".1.1" &&
          tagEnd != std::string_view::npos && text.find('<', close) == tagEnd) {
        std::vector<std::string> verses = TrailingVerses(book, text, tagEnd + endTag.size());
        if (!verses.empty()) {
          for (std::string& v : verses) topics.back().refs.push_back(std::move(v));
          continue;
        }
      }
      topics.back().refs.emplace_back(ref);
    }
  }
  return topics;
}

std::string ReadableTopicName(std::string_view naveName) {
  std::string name(naveName);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  std::string out;
  bool firstWord = true;
  size_t i = 0;
  while (i < name.size()) {
    if (!IsLetter(name[i])) {
      out += name[i++];
      continue;
    }
    size_t j = i;
    while (j < name.size() && (IsLetter(name[j]) || name[j] == '\'')) ++j;
    std::string word = LowerText(name.substr(i, j - i));
    if (!(IsSmallWord(word) && !firstWord)) word[0] = Upper(word[0]);
    out += word;
    firstWord = false;
    i = j;
  }
  return out;
}

std::string ReadableTermName(std::string_view naveName) {
  std::string out = ReadableTopicName(naveName);
  if (out.size() > static_cast<size_t>(kTermWidth)) {
    size_t cut = static_cast<size_t>(kTermWidth);
    while (cut > 0 && out[cut] != ' ') --cut;  // out[cut] is the character after the piece
    out.erase(cut == 0 ? kTermWidth : cut);
    // A pair cut in half ("Amusements and Worldly") reads better as its first part.
    size_t pair = out.rfind(" and ");
    if (pair != std::string::npos) out.erase(pair);
    TrimCutTerm(out);
  }
  return out;
}

WordCases CollectWordCases(const std::vector<Verse>& verses) {
  WordCases words;
  for (const Verse& v : verses)
    ForEachWord(v.text, [&](const std::string& w, bool capital, bool allLower) {
      WordCase& wc = words[w];
      if (allLower) wc.lower = true;
      if (capital) wc.capital = true;
    });
  return words;
}

bool IsProperName(std::string_view naveName, const WordCases& words) {
  bool proper = false;
  ForEachWord(naveName, [&](const std::string& w, bool, bool) {
    auto it = words.find(w);
    if (it != words.end() && it->second.capital && !it->second.lower) proper = true;
  });
  return proper;
}

std::vector<VerseId> TopicEntries(const NaveTopic& topic, const std::vector<Verse>& verses) {
  std::set<VerseId> found;
  for (const std::string& ref : topic.refs) {
    std::optional<VerseId> id = ParseOsisStart(ref);
    if (id && VerseExists(verses, *id)) found.insert(*id);
  }
  return {found.begin(), found.end()};
}

std::vector<IndexTerm> SelectIndexTerms(const std::vector<NaveTopic>& topics,
                                        const std::vector<Verse>& verses, const WordCases& words,
                                        int maxTerms) {
  struct Candidate {
    const NaveTopic* topic;
    std::vector<VerseId> entries;
  };
  std::vector<Candidate> candidates;
  for (const NaveTopic& t : topics) {
    if (IsProperName(t.name, words) && !IsKeptName(t.name)) continue;
    std::vector<VerseId> entries = TopicEntries(t, verses);
    if (!entries.empty()) candidates.push_back({&t, std::move(entries)});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     if (a.entries.size() != b.entries.size())
                       return a.entries.size() > b.entries.size();
                     return a.topic->name < b.topic->name;
                   });
  std::vector<IndexTerm> terms;
  std::set<std::string> taken;  // lower-cased terms
  for (Candidate& c : candidates) {
    if (static_cast<int>(terms.size()) >= maxTerms) break;
    std::string term = ReadableTermName(c.topic->name);
    if (term.empty() || !taken.insert(LowerText(term)).second) continue;
    terms.push_back({term, std::move(c.entries)});
  }
  SortIndexTerms(terms);
  return terms;
}

void SortIndexTerms(std::vector<IndexTerm>& terms) {
  std::sort(terms.begin(), terms.end(), [](const IndexTerm& a, const IndexTerm& b) {
    std::string la = LowerText(a.term), lb = LowerText(b.term);
    return la != lb ? la < lb : a.term < b.term;
  });
}

std::string IndexEntryLine(const VerseId& id) {
  return std::to_string(id.book) + ": " + std::to_string(id.chapter) + ": " +
         std::to_string(id.verse);
}

std::vector<std::string> IndexFileLines(const std::vector<IndexTerm>& terms) {
  std::vector<std::string> lines;
  for (const IndexTerm& t : terms) {
    lines.push_back("index=" + t.term);
    for (const VerseId& id : t.entries) lines.push_back(IndexEntryLine(id));
    lines.emplace_back();
  }
  return lines;
}
