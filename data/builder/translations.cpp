// Making a translation's book files and verse map, with the checks and the report.
#include "data/builder/translations.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "data/builder/books.h"

namespace {

std::string Place(const VerseId& id) {
  return std::to_string(id.chapter) + ":" + std::to_string(id.verse);
}

// An empty whole gives "0.00%", so the division is never 0 by 0.
std::string Percent(size_t part, size_t whole) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f%%",
                whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return buffer;
}

// "NUM 12:16-13:33" for the verses [from, to] of one book.
std::string Span(const VerseId& from, const VerseId& to) {
  std::string s = VerseReference(from);
  if (to == from) return s;
  s += '-';
  // The second reference carries no book name, so both ends must be in one book. Within a chapter
  // only the verse number is added: GEN 1:3 to GEN 1:5 gives "GEN 1:3-5".
  s += to.chapter == from.chapter ? std::to_string(to.verse) : Place(to);
  return s;
}

// The runs of verses (indices into kjv) for which pick is true, as spans, in order.
template <typename Pick>
std::string Spans(const std::vector<KjvVerse>& kjv, Pick pick) {
  std::string out;
  for (size_t i = 0; i < kjv.size();) {
    if (!pick(i)) {
      ++i;
      continue;
    }
    // The run i to j grows by position in kjv, so it can pass a chapter's end, but it stops at a
    // book's end because Span names only the first verse's book.
    size_t j = i;
    while (j + 1 < kjv.size() && pick(j + 1) && kjv[j + 1].id.book == kjv[i].id.book) ++j;
    if (!out.empty()) out += ", ";
    out += Span(kjv[i].id, kjv[j].id);
    i = j + 1;
  }
  return out.empty() ? "none" : out;
}

}  // namespace

// The result keeps kjv's order, one entry for each verse. Word keys are numbers given out as words
// are first met, so MakeTranslation needs the same WordKeys object; keys from another one would
// not be comparable.
std::vector<KjvVerse> KjvFeatures(const std::vector<Verse>& kjv,
                                  const std::vector<ModuleVerse>& edition, WordKeys& words) {
  std::map<VerseId, const ModuleVerse*> byKey;
  for (const ModuleVerse& v : edition) byKey[v.id] = &v;
  std::vector<KjvVerse> out;
  out.reserve(kjv.size());
  for (const Verse& v : kjv) {
    auto it = byKey.find(v.id);
    if (it == byKey.end() || it->second->plain.text.empty())
      throw ModuleError("engKJV2006eb has no text for " + VerseReference(v.id) +
                        ", which the KJV text has");
    const OsisPlain& plain = it->second->plain;
    out.push_back({v.id, Features(plain, 0, plain.text.size(), words)});
  }
  return out;
}

TranslationFiles MakeTranslation(const TranslationSource& source, const std::vector<KjvVerse>& kjv,
                                 const std::vector<ModuleVerse>& translation, WordKeys& words) {
  const std::string name = std::string(source.id) + " (" + source.module + ")";
  // sources[i] belongs to kjv[i]; the main loop below and the report's spans rely on this shared
  // index.
  const Alignment alignment = AlignTranslation(kjv, translation, words, source.module);
  const std::vector<VerseSource>& sources = alignment.sources;
  TranslationFiles files;
  files.books.resize(kBooks);

  // Every piece of the translation's text used once: a key's text whole, or all its parts.
  std::map<VerseId, std::vector<int>> used;
  for (const VerseSource& s : sources)
    for (const SourcePart& p : s.parts) used[p.key].push_back(p.part);
  for (const ModuleVerse& v : translation) {
    std::vector<int> parts = used[v.id];
    std::sort(parts.begin(), parts.end());
    // A verse that no source uses must have no text, and a used one must have some.
    bool right = parts.empty() ? v.plain.text.empty() : !v.plain.text.empty();
    // Sorted part numbers must be 0 alone (the whole text) or count up from 1. So {1, 2, 3}
    // passes, while {1, 3} has a gap, {1, 1} a repeat and {0, 1} mixes the whole with a part.
    for (size_t i = 0; right && i < parts.size(); ++i)
      right = parts[i] == (parts.size() == 1 && parts[0] == 0 ? 0 : static_cast<int>(i) + 1);
    if (!right)
      throw ModuleError(name + ": the text of " + VerseReference(v.id) +
                        " is not used exactly once by the verse matching");
  }

  size_t same = 0, other = 0, missing = 0, joined = 0;
  // One element more than there are books, so that book numbers, which start at 1, index it
  // directly; files.books is indexed by the number less 1.
  std::vector<bool> bookHasText(kBooks + 1, false);
  std::string doubtful;
  for (size_t i = 0; i < kjv.size(); ++i) {
    const VerseSource& s = sources[i];
    const VerseId& id = kjv[i].id;
    for (std::string& line : VerseLines({id, s.text})) files.books[id.book - 1].push_back(line);
    if (!s.text.empty()) bookHasText[id.book] = true;
    MapEntry e{{id.book, id.chapter, id.verse}, MapKind::kOther, {}};
    switch (s.kind) {
      case SourceKind::kSame:
        ++same;
        // Leaves the loop's turn before the push below, so the map holds only the verses that
        // differ from the same-number rule.
        continue;
      case SourceKind::kMissing:
        ++missing;
        e.kind = MapKind::kMissing;
        break;
      case SourceKind::kWithPrevious:
        ++joined;
        e.kind = MapKind::kWithPrevious;
        break;
      case SourceKind::kOther:
        ++other;
        // Doubtful verses are gathered and thrown together after the loop, so one run names them
        // all.
        if (s.likeness < kDoubtfulLikeness) {
          doubtful += ' ';
          doubtful += VerseReference(id);
        }
        for (const SourcePart& p : s.parts) {
          // A map entry stores only chapter and verse for a source, so it cannot point into
          // another book, and a part is one letter, so 26 is the highest.
          if (p.key.book != id.book || p.part > 26)
            throw ModuleError(name + ": " + VerseReference(id) + " cannot be mapped");
          // Part 0, the whole verse, becomes a null character; part 1 becomes 'a' and part 3 'c'.
          e.sources.push_back({p.key.chapter, p.key.verse,
                               p.part == 0 ? '\0' : static_cast<char>('a' + p.part - 1)});
        }
        break;
    }
    files.map.push_back(std::move(e));
  }
  for (int b = 1; b <= kBooks; ++b)
    if (!bookHasText[b]) throw ModuleError(name + ": the book " + Book(b).name + " came out empty");
  if (!doubtful.empty())
    throw ModuleError(name + ": the text found for these verses is not like them:" + doubtful);

  files.mapLines = {
      std::string("; Where the ") + source.id + "'s text of each KJV verse stands in " +
          source.module + ", for the verses whose text is",
      "; not the translation's verse of the same number. Each line: the KJV verse, then",
      "; - (not in the translation), ^ (run together with the verse before), or the",
      "; translation's verses (C:V) or parts of them (C:Va, C:Vb, ...) that make its text.",
  };
  for (const MapEntry& e : files.map) files.mapLines.push_back(VerseMapLine(e));
  // The lines are joined with CRLF only for this trial reading; mapLines itself keeps them without
  // line ends.
  std::string text;
  for (const std::string& line : files.mapLines) text += line + "\r\n";
  std::vector<MapEntry> back;
  std::string error;
  if (!ParseVerseMap(text, back, error) || back != files.map)
    throw ModuleError(name + ": the verse map does not read back as written (" + error + ")");

  auto kindIs = [&](SourceKind k) {
    // k is copied because the returned lambda outlives this call; sources is still alive when
    // Spans uses it.
    return [&sources, k](size_t i) { return sources[i].kind == k; };
  };
  // Verses run together with the one before do not count as filled. With 95 same, 3 other, 1
  // missing and 1 joined, the line says 98 of 100 (98.00%), 3 of them from other numbers.
  files.report = {
      name + ": " + std::to_string(same + other) + " of " + std::to_string(kjv.size()) +
          " KJV verses filled (" + Percent(same + other, kjv.size()) + "), " +
          std::to_string(other) + " of them not by the verse of the same number; compared by " +
          (alignment.measure == Measure::kWords ? "words" : "Strong's numbers"),
      "  not in it (" + std::to_string(missing) + "): " + Spans(kjv, kindIs(SourceKind::kMissing)),
      "  run together with the verse before (" + std::to_string(joined) +
          "): " + Spans(kjv, kindIs(SourceKind::kWithPrevious)),
      "  text from other numbers: " + Spans(kjv, kindIs(SourceKind::kOther)),
  };
  return files;
}
