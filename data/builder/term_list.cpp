// Reading the hand-chosen term list and making the index terms from it.
#include "data/builder/term_list.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

// Turns the hand-chosen lines into index terms and sets them out as a table in place of a marker
// line. ParseTermList makes the choices, IndexTermsFromList finds each choice's topic and verses
// and sorts the terms, and PutTermTable writes the terms it is given into the source lines.
// LeftOffTopics works from the same choices and names large topics that are not among them. The
// first two stop at the first fault and return false with a message in error, which begins with
// the line number unless there are too many terms.
std::string Trimmed(std::string_view s) {
  size_t from = s.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  return std::string(s.substr(from, s.find_last_not_of(' ') - from + 1));
}

std::string LowerText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string UpperCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string LinePrefix(int line) {
  return "line " + std::to_string(line) + ": ";
}

}  // namespace

// Lines count from 1 with blank and comment lines included, so a message's number matches the
// list. "WORD OF GOD = Bible" gives that topic the term "Bible"; without "=", the term comes from
// ReadableTermName. On false, choices keeps the lines read before the fault.
bool ParseTermList(const std::vector<std::string>& lines, std::vector<TermChoice>& choices,
                   std::string& error) {
  choices.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::string text = Trimmed(lines[i]);
    if (text.empty() || text[0] == '#') continue;
    const size_t equals = text.find('=');
    TermChoice c;
    c.line = line;
    c.topic = Trimmed(std::string_view(text).substr(0, equals));
    if (c.topic.empty()) {
      error = LinePrefix(line) + "no Nave's topic before \"=\"";
      return false;
    }
    if (equals != std::string::npos) {
      c.term = Trimmed(std::string_view(text).substr(equals + 1));
      if (c.term.empty()) {
        error = LinePrefix(line) + "no name to show after \"=\"";
        return false;
      }
    } else if (c.topic.size() > static_cast<size_t>(kTermWidth)) {
      error = LinePrefix(line) + "\"" + c.topic + "\" is longer than " +
              std::to_string(kTermWidth) + " characters: give a shorter name after \"=\"";
      return false;
    } else {
      c.term = ReadableTermName(c.topic);
    }
    if (c.term.size() > static_cast<size_t>(kTermWidth)) {
      error = LinePrefix(line) + "the name \"" + c.term + "\" is longer than " +
              std::to_string(kTermWidth) + " characters";
      return false;
    }
    choices.push_back(std::move(c));
  }
  return true;
}

bool IndexTermsFromList(const std::vector<TermChoice>& choices,
                        const std::vector<NaveTopic>& topics, const std::vector<Verse>& verses,
                        int maxTerms, std::vector<IndexTerm>& terms,
                        std::vector<std::string>& report, std::string& error) {
  terms.clear();
  report.clear();
  if (static_cast<int>(choices.size()) > maxTerms) {
    error = std::to_string(choices.size()) + " terms, more than the " + std::to_string(maxTerms) +
            " that the term table holds";
    return false;
  }
  std::multimap<std::string_view, const NaveTopic*> byName;
  for (const NaveTopic& t : topics) byName.emplace(t.name, &t);

  struct Chosen {
    IndexTerm term;
    std::string topic;
    size_t sameNamed;
  };
  std::vector<Chosen> chosen;
  std::map<std::string, int> topicLine, termLine;  // the line that took each, lower-cased term
  for (const TermChoice& c : choices) {
    const std::string at = LinePrefix(c.line);
    // emplace leaves an existing entry alone, so it->second is still the line that took the topic
    // first.
    if (auto [it, fresh] = topicLine.emplace(c.topic, c.line); !fresh) {
      error = at + "Nave's topic \"" + c.topic + "\" is chosen on line " +
              std::to_string(it->second) + " already";
      return false;
    }
    // Compared in lower case, so "Ark" and "ARK" count as the same name.
    if (auto [it, fresh] = termLine.emplace(LowerText(c.term), c.line); !fresh) {
      error = at + "the name \"" + c.term + "\" is shown for line " + std::to_string(it->second) +
              " already";
      return false;
    }
    auto [from, to] = byName.equal_range(c.topic);
    if (from == to) {
      error = at + "Nave's has no topic \"" + c.topic + "\"";
      return false;
    }
    std::vector<VerseId> best;
    size_t sameNamed = 0;
    // Of several topics with one name, the one with the most entries is kept, the earlier one on a
    // tie; sameNamed counts them all, even those without an entry.
    for (auto it = from; it != to; ++it, ++sameNamed) {
      std::vector<VerseId> entries = TopicEntries(*it->second, verses);
      if (entries.size() > best.size()) best = std::move(entries);
    }
    if (best.empty()) {
      error = at + "Nave's topic \"" + c.topic + "\" lists no verse of the text";
      return false;
    }
    chosen.push_back({{c.term, std::move(best)}, c.topic, sameNamed});
  }

  // Copied only after every choice has passed, so a fault leaves terms empty.
  for (const Chosen& c : chosen) terms.push_back(c.term);
  SortIndexTerms(terms);
  // The report in the terms' order; the terms are unique, so a term finds its choice.
  std::map<std::string, const Chosen*> byTerm;
  // The pointers stay valid because chosen no longer grows.
  for (const Chosen& c : chosen) byTerm[c.term.term] = &c;
  for (const IndexTerm& t : terms) {
    const Chosen& c = *byTerm.at(t.term);
    std::string line = t.term + ": " + std::to_string(t.entries.size()) +
                       (t.entries.size() == 1 ? " entry" : " entries");
    // The topic is named only when the term is more than a change of case: "Aaron" for AARON adds
    // nothing, while "Bible" for WORD OF GOD adds " (Nave's WORD OF GOD)".
    if (UpperCopy(t.term) != c.topic) line += " (Nave's " + c.topic + ")";
    if (c.sameNamed > 1)
      line += " (the largest of " + std::to_string(c.sameNamed) + " topics of that name)";
    report.push_back(std::move(line));
  }
  return true;
}

std::string LeftOffTopics(const std::vector<NaveTopic>& topics, const std::vector<Verse>& verses,
                          const std::vector<TermChoice>& choices, size_t count) {
  std::set<std::string> chosen;
  for (const TermChoice& c : choices) chosen.insert(ReadableTermName(c.topic));
  // Asks for enough terms that count of them can remain after the chosen ones are passed over.
  std::vector<IndexTerm> ranked = SelectIndexTerms(topics, verses, CollectWordCases(verses),
                                                   static_cast<int>(choices.size() + count));
  std::stable_sort(ranked.begin(), ranked.end(), [](const IndexTerm& a, const IndexTerm& b) {
    return a.entries.size() > b.entries.size();
  });
  std::string out;
  for (const IndexTerm& t : ranked) {
    // count runs down to 0 and must stop there, as a size_t would wrap round to a huge number.
    if (chosen.count(t.term) || count == 0) continue;
    out += (out.empty() ? "" : ", ") + t.term + " (" + std::to_string(t.entries.size()) + ")";
    --count;
  }
  return out;
}

std::vector<std::string> TermTableLines(const std::vector<IndexTerm>& terms, int width) {
  size_t longest = 1;
  for (const IndexTerm& t : terms) longest = std::max(longest, t.term.size());
  const size_t cell = longest + 2;
  // The last column needs no gap, so the two blanks are added to width: with a longest term of 8
  // and a width of 78, 80 / 10 gives 8 columns, which fill at most 78. A term wider than width
  // still gets one column.
  const size_t columns = std::max<size_t>(1, (static_cast<size_t>(width) + 2) / cell);
  std::vector<std::string> lines;
  for (size_t i = 0; i < terms.size(); i += columns) {
    std::string line;
    for (size_t k = i; k < std::min(terms.size(), i + columns); ++k) {
      line += terms[k].term;
      if (k + 1 < std::min(terms.size(), i + columns))
        line += std::string(cell - terms[k].term.size(), ' ');
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Exactly one line must equal the marker; with none or several, source is left unchanged.
bool PutTermTable(std::vector<std::string>& source, const std::vector<IndexTerm>& terms,
                  int width) {
  auto marker = std::find(source.begin(), source.end(), kTermTableMarker);
  if (marker == source.end() ||
      std::find(marker + 1, source.end(), kTermTableMarker) != source.end())
    return false;
  std::vector<std::string> table = TermTableLines(terms, width);
  // erase invalidates marker and returns the place after the erased line, where insert then puts
  // the table.
  marker = source.erase(marker);
  source.insert(marker, table.begin(), table.end());
  return true;
}
