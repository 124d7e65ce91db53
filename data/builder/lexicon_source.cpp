// Reading Strong's dictionaries' entries and counting the KJV's renderings.
#include "data/builder/lexicon_source.h"

#include <algorithm>

#include "data/builder/osis_text.h"
#include "data/builder/words.h"

namespace {

// The markup inside the first element of this name whose type attribute is type (empty:
// no type), and where its end tag ends; npos when there is none.
std::string_view Element(std::string_view markup, std::string_view name, std::string_view type,
                         size_t& after) {
  std::string open = "<", close = "</";
  open += name;
  close += name;
  close += '>';
  for (size_t at = markup.find(open); at != std::string_view::npos;
       at = markup.find(open, at + 1)) {
    const size_t tagEnd = markup.find('>', at);
    if (tagEnd == std::string_view::npos) break;
    const char next = markup[at + open.size()];
    if (next != ' ' && next != '>') continue;  // another element whose name begins so
    const std::string_view attributes = markup.substr(at + open.size(), tagEnd - at - open.size());
    if (OsisAttribute(attributes, "type") != type) continue;
    const size_t end = markup.find(close, tagEnd);
    if (end == std::string_view::npos) break;
    after = end + close.size();
    return markup.substr(tagEnd + 1, end - tagEnd - 1);
  }
  after = std::string_view::npos;
  return {};
}

std::string Plain(std::string_view markup) {
  OsisOptions options;
  options.dropped = {};
  return OsisToPlain(markup, options).text;
}

// The markup without its beta-code spellings.
std::string WithoutWritings(std::string_view markup) {
  std::string out;
  for (size_t pos = 0; pos < markup.size();) {
    size_t after = 0;
    const std::string_view rest = markup.substr(pos);
    Element(rest, "orth", "writing", after);
    if (after == std::string_view::npos) {
      out.append(rest);
      break;
    }
    const size_t start = rest.rfind("<orth", after);
    out.append(rest.substr(0, start));
    out += ' ';
    pos += after;
  }
  return out;
}

}  // namespace

std::string UnbraceHebrew(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '{') continue;
    out += c == '}' ? ',' : c;
  }
  // A comma put before a closing bracket goes after it: "(-est,)" is "(-est),".
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == ',' && (out[i + 1] == ')' || out[i + 1] == ']')) std::swap(out[i], out[i + 1]);
  // A comma before one already there, or before the end, is one too many.
  std::string tidy;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == ',' && i + 1 < out.size() &&
        (out[i + 1] == ',' || out[i + 1] == '.' || out[i + 1] == ';' || out[i + 1] == ':'))
      continue;
    tidy += out[i];
  }
  while (!tidy.empty() && tidy.back() == ',') tidy.pop_back();
  return tidy;
}

std::vector<LexiconEntry> LexiconEntries(const std::vector<SwordRecord>& records, char language,
                                         const std::string& module) {
  std::vector<LexiconEntry> entries;
  for (const SwordRecord& r : records) {
    std::optional<StrongsNumber> n = ParseStrongsNumber(std::string(1, language) + r.key);
    if (!n) throw ModuleError(module + ": the key " + r.key + " is not a Strong's number");
    LexiconEntry e;
    e.number = *n;
    std::string_view markup = r.text;
    size_t after = 0, from = 0;
    e.word = Plain(Element(markup, "orth", "", after));
    e.transliteration = Plain(Element(markup, "orth", "trans", after));
    if (after != std::string_view::npos) from = after;
    e.pronunciation = Plain(Element(markup, "pron", "", after));
    if (after != std::string_view::npos) from = std::max(from, after);
    e.definition = Plain(WithoutWritings(markup.substr(from)));
    if (language == 'H') {
      for (std::string* field : {&e.word, &e.transliteration, &e.pronunciation, &e.definition})
        *field = UnbraceHebrew(*field);
    }
    entries.push_back(std::move(e));
  }
  std::sort(entries.begin(), entries.end(),
            [](const LexiconEntry& a, const LexiconEntry& b) { return a.number < b.number; });
  // A number twice is taken once when both entries say the same (StrongsHebrew has
  // H2200 twice so).
  std::vector<LexiconEntry> once;
  for (LexiconEntry& e : entries) {
    if (!once.empty() && once.back().number == e.number) {
      if (once.back() == e) continue;
      throw ModuleError(module + " holds two different entries for " + StrongsText(e.number));
    }
    once.push_back(std::move(e));
  }
  return once;
}

std::map<StrongsNumber, std::string> Renderings(const std::vector<Verse>& verses,
                                                const std::vector<VerseTags>& tags) {
  // For each number: each rendering's folded form, with how often each spelling of it
  // stands.
  std::map<StrongsNumber, std::map<std::string, std::map<std::string, int>>> counts;
  size_t v = 0;
  for (const VerseTags& t : tags) {
    const VerseId id{t.place.book, t.place.chapter, t.place.verse};
    while (v < verses.size() && verses[v].id < id) ++v;
    if (v == verses.size() || !(verses[v].id == id)) continue;
    for (const NumberedWords& w : t.numbered) {
      const std::string_view piece =
          std::string_view(verses[v].text).substr(w.piece.start, w.piece.length);
      std::string folded, written;
      for (const TextWord& word : SplitWords(piece)) {
        if (!folded.empty()) {
          folded += ' ';
          written += ' ';
        }
        folded += word.folded;
        written += piece.substr(word.begin, word.end - word.begin);
      }
      if (folded.empty()) continue;
      for (StrongsNumber n : w.numbers) ++counts[n][folded][written];
    }
  }
  std::map<StrongsNumber, std::string> out;
  for (const auto& [number, forms] : counts) {
    struct Rendering {
      std::string shown;
      int count = 0;
    };
    std::vector<Rendering> list;
    for (const auto& [folded, spellings] : forms) {
      Rendering r;
      int best = 0;
      for (const auto& [spelling, n] : spellings) {
        r.count += n;
        // The most frequent spelling; of as frequent ones the first in byte order, which
        // puts capitals first, as in "LORD".
        if (n > best) {
          best = n;
          r.shown = spelling;
        }
      }
      list.push_back(r);
    }
    std::stable_sort(list.begin(), list.end(), [](const Rendering& a, const Rendering& b) {
      return a.count != b.count ? a.count > b.count : a.shown < b.shown;
    });
    std::string line;
    for (const Rendering& r : list) {
      if (!line.empty()) line += ", ";
      line += r.shown;
      line += ' ';
      line += std::to_string(r.count);
    }
    out[number] = line;
  }
  return out;
}
