// Matching the words of two KJV editions and carrying the tags across.
#include "data/builder/kjv_overlay.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

#include "data/builder/books.h"

namespace {

// What each way of matching costs: a word left out on either side costs 1, so a match
// is always taken over leaving both words out.
constexpr double kLeftOut = 1.0;
// The cheapest match that is not exact: "cannot" against "can not" costs 0.2 this way, but 3 if
// all three words are left out.
constexpr double kJoined = 0.2;
// Dearer than an equal word, so a better partner close by wins: "lord" against "lords lord" costs
// 1.6 when matched to the first word (0.6 and one left out) but 1 when matched to the second.
constexpr double kRespelled = 0.6;

// Levenshtein distance, up to limit + 1.
size_t Distance(const std::string& a, const std::string& b, size_t limit) {
  // The lengths alone already call for more than limit edits. Past this check the full distance
  // comes back, however large, so the result is only good for comparing with limit.
  if (a.size() > b.size() + limit || b.size() > a.size() + limit) return limit + 1;
  // One row of the edit table is enough: after round i, row[j] is the distance between the first i
  // letters of a and the first j of b.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      // row[j] still holds the previous round's value (drop a letter of a), row[j - 1] is already
      // this round's (add one of b), and diagonal is the previous round's value at j - 1 (replace
      // or keep). "cloke" and "cloak" come out at 2.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// The minimum of four letters keeps short words such as "him" and "his", one letter apart, from
// passing for each other.
bool Respelled(const std::string& a, const std::string& b) {
  return a.size() >= 4 && b.size() >= 4 && a[0] == b[0] && Distance(a, b, 2) <= 2;
}

// True when the two words run together are word.
bool JoinsTo(const std::string& first, const std::string& second, const std::string& word) {
  return word.size() == first.size() + second.size() && word.compare(0, first.size(), first) == 0 &&
         word.compare(first.size(), std::string::npos, second) == 0;
}

// A span that covers only part of a word does not count; a span that begins or ends exactly with
// the word does.
bool Inside(const OsisSpan& span, const TextWord& w) {
  return span.begin <= w.begin && w.end <= span.end;
}

std::string Percent(size_t part, size_t whole) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%%",
                whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return buffer;
}

// Pieces of the text from the first word of a run to the last, for the runs of words
// that pick says yes to.
template <typename Pick>
std::vector<TextPiece> Runs(const std::vector<TextWord>& words, Pick pick) {
  std::vector<TextPiece> out;
  for (size_t i = 0; i < words.size();) {
    if (!pick(i)) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j + 1 < words.size() && pick(j + 1)) ++j;
    // The piece reaches from the first word's start to the last word's end, so it takes in the
    // blanks and punctuation between them: words at bytes 0-2 and 3-6 give start 0, length 6.
    out.push_back({static_cast<uint32_t>(words[i].begin),
                   static_cast<uint32_t>(words[j].end - words[i].begin)});
    i = j + 1;
  }
  return out;
}

}  // namespace

// Finds the cheapest path through states (i, j), where the first i words of a and the first j of b
// are dealt with, then walks back from (n, m) to read off the matches. Time and memory grow with
// the product of the two lengths.
std::vector<std::vector<size_t>> MatchWords(const std::vector<TextWord>& a,
                                            const std::vector<TextWord>& b) {
  const size_t n = a.size(), m = b.size(), width = m + 1;
  constexpr double kNone = std::numeric_limits<double>::infinity();
  std::vector<double> cost((n + 1) * width, kNone);
  // How each state was reached: the step back in a and in b.
  std::vector<std::pair<uint8_t, uint8_t>> how((n + 1) * width, {0, 0});
  cost[0] = 0;
  // Only a strictly cheaper path replaces one already found, so of equal costs the first offered
  // stays: the order of the offers below decides ties.
  auto offer = [&](size_t i, size_t j, size_t di, size_t dj, double c) {
    const size_t at = (i + di) * width + j + dj;
    if (cost[i * width + j] + c < cost[at]) {
      cost[at] = cost[i * width + j] + c;
      how[at] = {static_cast<uint8_t>(di), static_cast<uint8_t>(dj)};
    }
  };
  // Each offer moves forward in a, in b or in both, so in this order a state's cost is final
  // before it is extended.
  for (size_t i = 0; i <= n; ++i) {
    for (size_t j = 0; j <= m; ++j) {
      if (cost[i * width + j] == kNone) continue;
      if (i < n && j < m) {
        const std::string &x = a[i].folded, &y = b[j].folded;
        if (x == y) {
          offer(i, j, 1, 1, 0);
        } else if (Respelled(x, y)) {
          offer(i, j, 1, 1, kRespelled);
        }
        if (j + 1 < m && JoinsTo(y, b[j + 1].folded, x)) offer(i, j, 1, 2, kJoined);
        if (i + 1 < n && JoinsTo(x, a[i + 1].folded, y)) offer(i, j, 2, 1, kJoined);
      }
      if (i < n) offer(i, j, 1, 0, kLeftOut);
      if (j < m) offer(i, j, 0, 1, kLeftOut);
    }
  }
  std::vector<std::vector<size_t>> matched(n);
  // Leaving words out reaches every state, so each one but the start has a step back and the walk
  // ends at (0, 0).
  for (size_t i = n, j = m; i > 0 || j > 0;) {
    const auto [di, dj] = how[i * width + j];
    i -= di;
    j -= dj;
    if (di == 0 || dj == 0) continue;  // a word left out
    // i and j now stand on the first words of the step. With "can not" in a and "cannot" in b the
    // step is 2 by 1, and both words of a get the one word of b.
    for (size_t x = 0; x < di; ++x)
      for (size_t y = 0; y < dj; ++y) matched[i + x].push_back(j + y);
  }
  return matched;
}

// Marks the edition's words with their tags, carries the marks over the word matches to our words,
// and joins neighbouring words with equal marks into pieces. The pieces are byte positions in
// verse.text, not in the edition's text.
VerseTags TagVerse(const Verse& verse, const ModuleVerse& edition, size_t& unmatched) {
  const std::vector<TextWord> ours = SplitWords(verse.text);
  const std::vector<TextWord> theirs = SplitWords(edition.plain.text);
  // The edition's tags on each of its words: the <w> span it stands in, and whether it
  // is added or Christ's.
  std::vector<size_t> span(theirs.size(), std::string::npos);
  std::vector<bool> added(theirs.size(), false), christ(theirs.size(), false);
  const std::vector<OsisSpan>& spans = edition.plain.spans;
  for (size_t s = 0; s < spans.size(); ++s) {
    const OsisSpan& sp = spans[s];
    const bool isW = sp.element == "w" && !SpanNumbers(sp).empty();
    const bool isAdded =
        sp.element == "transChange" && OsisAttribute(sp.attributes, "type") == "added";
    const bool isChrist = sp.element == "q" && OsisAttribute(sp.attributes, "who") == "Jesus";
    if (!isW && !isAdded && !isChrist) continue;
    for (size_t w = 0; w < theirs.size(); ++w) {
      if (!Inside(sp, theirs[w])) continue;
      // Where numbered spans overlap on a word, the last in the list wins; the added and Christ's
      // marks are kept apart and do not displace it.
      if (isW) span[w] = s;
      if (isAdded) added[w] = true;
      if (isChrist) christ[w] = true;
    }
  }
  const std::vector<std::vector<size_t>> matched = MatchWords(ours, theirs);
  unmatched = 0;
  // Each of our words: the spans of its matches (sorted), added, Christ's.
  std::vector<std::vector<size_t>> wordSpans(ours.size());
  std::vector<bool> ourAdded(ours.size(), false), ourChrist(ours.size(), false);
  for (size_t i = 0; i < ours.size(); ++i) {
    if (matched[i].empty()) ++unmatched;
    for (size_t j : matched[i]) {
      if (span[j] != std::string::npos) wordSpans[i].push_back(span[j]);
      // A word matched to two of the edition's counts as added, or as Christ's, when either of
      // them is.
      ourAdded[i] = ourAdded[i] || added[j];
      ourChrist[i] = ourChrist[i] || christ[j];
    }
    // Sorted lists without repeats can be compared as a whole when runs are formed below. "cannot"
    // matched to "can" and "not" in one span holds that span once.
    std::sort(wordSpans[i].begin(), wordSpans[i].end());
    wordSpans[i].erase(std::unique(wordSpans[i].begin(), wordSpans[i].end()), wordSpans[i].end());
  }
  VerseTags tags;
  tags.place = {verse.id.book, verse.id.chapter, verse.id.verse};
  // A numbered item is a run of our words with the same spans: a phrase the edition
  // tags as one stays one.
  for (size_t i = 0; i < ours.size();) {
    if (wordSpans[i].empty()) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j + 1 < ours.size() && wordSpans[j + 1] == wordSpans[i]) ++j;
    NumberedWords item;
    item.piece = {static_cast<uint32_t>(ours[i].begin),
                  static_cast<uint32_t>(ours[j].end - ours[i].begin)};
    // A joined word may stand in two spans. Its numbers then follow in span order, each taken
    // once: 1, 2 and 2, 3 give 1, 2, 3.
    for (size_t s : wordSpans[i])
      for (StrongsNumber number : SpanNumbers(spans[s]))
        if (std::find(item.numbers.begin(), item.numbers.end(), number) == item.numbers.end())
          item.numbers.push_back(number);
    tags.numbered.push_back(std::move(item));
    i = j + 1;
  }
  // These runs do not depend on the numbered items, so one added phrase may stretch over several
  // of them.
  tags.added = Runs(ours, [&](size_t i) { return ourAdded[i]; });
  tags.christ = Runs(ours, [&](size_t i) { return ourChrist[i]; });
  return tags;
}

Overlay MakeOverlay(const std::vector<Verse>& verses, const std::vector<ModuleVerse>& edition) {
  std::map<VerseId, const ModuleVerse*> byKey;
  // The map points into edition and copies nothing. If a verse comes twice, the later one is used.
  for (const ModuleVerse& v : edition) byKey[v.id] = &v;
  Overlay overlay;
  overlay.lines = {
      "; Sorvel's word tags of the KJV text, carried over from engKJV2006eb (sword-text-kjv).",
      "; A line: the verse, the kind (S Strong's numbers, A added words, J words of Christ),",
      "; then pieces of the verse's text as START+LENGTH in bytes, with S its numbers.",
  };
  size_t words = 0, numbered = 0, addedWords = 0, christWords = 0, tagged = 0;
  std::vector<std::string> failed;
  for (const Verse& v : verses) {
    auto it = byKey.find(v.id);
    if (it == byKey.end())
      throw ModuleError("engKJV2006eb has no text for " + VerseReference(v.id));
    size_t unmatched = 0;
    VerseTags tags = TagVerse(v, *it->second, unmatched);
    const std::vector<TextWord> ours = SplitWords(v.text);
    words += ours.size();
    // Counts the words that lie wholly within some piece. It measures the finished pieces, not the
    // matching, so the report tells what the tag file holds.
    auto count = [&](const auto& pieces, auto piece) {
      size_t n = 0;
      for (const TextWord& w : ours)
        for (const auto& p : pieces) {
          const TextPiece& tp = piece(p);
          if (w.begin >= tp.start && w.end <= tp.start + tp.length) {
            ++n;
            break;
          }
        }
      return n;
    };
    numbered +=
        count(tags.numbered, [](const NumberedWords& w) -> const TextPiece& { return w.piece; });
    addedWords += count(tags.added, [](const TextPiece& p) -> const TextPiece& { return p; });
    christWords += count(tags.christ, [](const TextPiece& p) -> const TextPiece& { return p; });
    if (!tags.numbered.empty()) ++tagged;
    // Noted before untagged verses are skipped, so a verse that matched nothing at all still shows
    // up in the report.
    if (unmatched > 0)
      failed.push_back(VerseReference(v.id) + " (" + std::to_string(unmatched) + ")");
    if (tags.numbered.empty() && tags.added.empty() && tags.christ.empty()) continue;
    // The lines must be made first, because the next statement moves tags away.
    for (std::string& line : WordTagLines(tags)) overlay.lines.push_back(std::move(line));
    overlay.verses.push_back(std::move(tags));
  }
  std::string text;
  for (const std::string& line : overlay.lines) text += line + "\r\n";
  std::vector<VerseTags> back;
  std::string error;
  // text has the same CR LF ends the builder writes to disk, so this reads what the tag file will
  // hold. Any difference stops the build before a file is written.
  if (!ParseWordTags(text, back, error) || back != overlay.verses)
    throw ModuleError("the word tags do not read back as written (" + error + ")");
  std::string list;
  for (const std::string& f : failed) list += (list.empty() ? "" : ", ") + f;
  overlay.report = {
      "Word tags from engKJV2006eb: " + std::to_string(numbered) + " of " + std::to_string(words) +
          " words carry Strong's numbers (" + Percent(numbered, words) + "), in " +
          std::to_string(tagged) + " of " + std::to_string(verses.size()) + " verses (" +
          Percent(tagged, verses.size()) + "); " + std::to_string(addedWords) + " added words, " +
          std::to_string(christWords) + " words of Christ",
      "  verses with words that match none of the edition's (" + std::to_string(failed.size()) +
          ", words in brackets): " + (list.empty() ? "none" : list),
  };
  return overlay;
}
