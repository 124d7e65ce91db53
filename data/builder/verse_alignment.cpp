// Matching a translation's text to the KJV's verses, book by book: the likeness of
// texts, the pieces, the search over runs of verses and pieces, and the passes that move
// left-over text and trade swapped verses.
#include "data/builder/verse_alignment.h"

#include <algorithm>
#include <limits>
#include <map>

#include "data/builder/words.h"

namespace {

// A verse is taken as its key holds it when it is at least this like its key's text.
constexpr double kPlainLikeness = 0.35;
// ... and no part of that text is more like it than the whole by this much.
constexpr double kPartGain = 0.1;
// Verses on either side of an unsure one that the search may re-pair.
constexpr size_t kMargin = 2;
// The most verses run together into one text, and the most pieces one text takes.
constexpr int kMaxGroup = 4;
constexpr size_t kMaxPieces = 12;
// What cutting a key's text costs, what running verses together costs (per verse run
// into the first), and what taking a key's text whole for its own verse gains.
constexpr double kCutCost = 0.25;
constexpr double kJoinCost = 0.5;
constexpr double kSameGain = 0.15;
// Verses that got nothing take another verse's part that is at least this like them.
constexpr double kMoveLikeness = 0.4;
// Two verses trade texts when that gains this much likeness.
constexpr double kSwapGain = 0.3;

constexpr double kNone = -std::numeric_limits<double>::infinity();

size_t Common(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  size_t i = 0, j = 0, n = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] < b[j]) {
      ++i;
    } else if (b[j] < a[i]) {
      ++j;
    } else {
      ++n, ++i, ++j;
    }
  }
  return n;
}

double Dice(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.empty() || b.empty()) return 0;
  return 2.0 * static_cast<double>(Common(a, b)) / static_cast<double>(a.size() + b.size());
}

void MergeInto(std::vector<uint32_t>& into, const std::vector<uint32_t>& more) {
  const size_t middle = into.size();
  into.insert(into.end(), more.begin(), more.end());
  std::inplace_merge(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(middle), into.end());
}

void Add(TextFeatures& into, const TextFeatures& more) {
  MergeInto(into.numbers, more.numbers);
  MergeInto(into.words, more.words);
}

// Where the text may be cut: the pieces' byte ranges, each ending after a sentence's or
// clause's closing mark (and any closing quotes or brackets) that a blank follows.
std::vector<std::pair<size_t, size_t>> PieceBounds(const std::string& text) {
  static const std::string_view kClosers[] = {"\u201D", "\u2019", "\u00BB", ")", "]", "\"", "'"};
  std::vector<std::pair<size_t, size_t>> bounds;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '.' && c != ';' && c != ':' && c != '?' && c != '!') continue;
    size_t end = i + 1;
    for (bool more = true; more;) {
      more = false;
      for (std::string_view q : kClosers)
        if (text.compare(end, q.size(), q) == 0) {
          end += q.size();
          more = true;
        }
    }
    if (end < text.size() && text[end] == ' ') {
      bounds.push_back({start, end});
      start = end + 1;
      i = end;
    }
  }
  if (start < text.size()) bounds.push_back({start, text.size()});
  return bounds;
}

struct Piece {
  size_t record = 0;  // the verse (of the book) whose key holds it
  size_t begin = 0, end = 0;
  bool inner = false;  // not its key's first piece
  TextFeatures features;
};

// One book: its KJV verses, the translation's text under each of their keys (or none),
// and that text's pieces, record by record.
struct Book {
  Measure measure = Measure::kNumbers;
  std::vector<const KjvVerse*> kjv;
  std::vector<const ModuleVerse*> record;
  std::vector<Piece> pieces;
  std::vector<size_t> firstPiece;  // record k's pieces are [firstPiece[k], firstPiece[k + 1])
};

// Which pieces each verse got, and which verses run into the one before.
struct Assignment {
  std::vector<std::vector<size_t>> pieces;
  std::vector<bool> withPrevious;
};

double Like(const Book& book, const TextFeatures& a, const TextFeatures& b) {
  return Likeness(a, b, book.measure);
}

TextFeatures PieceFeatures(const Book& book, const std::vector<size_t>& list, size_t from,
                           size_t to) {
  TextFeatures f;
  for (size_t x = from; x < to; ++x) Add(f, book.pieces[list[x]].features);
  return f;
}

// The search: pairs the book's verses [a, b) in order with the pieces of list in order,
// each verse (or run of verses) taking a run of pieces or none, every piece taken. False
// when there is no way to pair them (more pieces than the verses can take).
bool Pair(const Book& book, size_t a, size_t b, const std::vector<size_t>& list, Assignment& out) {
  const size_t verses = b - a, pieces = list.size();
  // A cut at position x of the list: between two pieces of one key's text.
  auto cutCost = [&](size_t x) {
    if (x < pieces) return book.pieces[list[x]].inner ? kCutCost / 2 : 0.0;
    const size_t next = list.back() + 1;
    return next < book.pieces.size() && book.pieces[next].inner ? kCutCost / 2 : 0.0;
  };
  std::vector<std::vector<TextFeatures>> groups(verses);
  for (size_t k = 0; k < verses; ++k) {
    TextFeatures u;
    for (int g = 1; g <= kMaxGroup && k + g <= verses; ++g) {
      Add(u, book.kjv[a + k + g - 1]->features);
      groups[k].push_back(u);
    }
  }
  struct Step {
    int kind = 0;  // 1 nothing, 2 a run of pieces
    int group = 0;
    size_t from = 0;
  };
  const size_t width = pieces + 1;
  std::vector<double> best((verses + 1) * width, kNone);
  std::vector<Step> how((verses + 1) * width);
  best[0] = 0;
  for (size_t k = 0; k <= verses; ++k) {
    for (size_t j = 0; j <= pieces; ++j) {
      const double here = best[k * width + j];
      if (here == kNone) continue;
      auto offer = [&](size_t k2, size_t j2, double value, Step step) {
        double& there = best[k2 * width + j2];
        if (value > there) {
          there = value;
          how[k2 * width + j2] = step;
        }
      };
      if (k == verses) continue;
      offer(k + 1, j, here, {1, 1, j});
      TextFeatures taken;
      for (size_t j2 = j + 1; j2 <= pieces && j2 - j <= kMaxPieces; ++j2) {
        Add(taken, book.pieces[list[j2 - 1]].features);
        const bool wholeOwn = list[j] == book.firstPiece[a + k] &&
                              list[j2 - 1] + 1 == book.firstPiece[a + k + 1] &&
                              list[j2 - 1] - list[j] == j2 - 1 - j;
        const double cuts = cutCost(j) + cutCost(j2);
        for (size_t g = 1; g <= groups[k].size(); ++g) {
          double value = here + static_cast<double>(g) * Like(book, groups[k][g - 1], taken) -
                         static_cast<double>(g - 1) * kJoinCost - cuts;
          if (g == 1 && wholeOwn) value += kSameGain;
          offer(k + g, j2, value, {2, static_cast<int>(g), j});
        }
      }
    }
  }
  if (best[verses * width + pieces] == kNone) return false;
  for (size_t k = verses, j = pieces; k > 0 || j > 0;) {
    const Step s = how[k * width + j];
    if (s.kind == 1) {
      --k;
    } else {
      const size_t first = k - static_cast<size_t>(s.group);
      out.pieces[a + first].assign(list.begin() + static_cast<std::ptrdiff_t>(s.from),
                                   list.begin() + static_cast<std::ptrdiff_t>(j));
      for (size_t x = first + 1; x < k; ++x) out.withPrevious[a + x] = true;
      k = first;
      j = s.from;
    }
  }
  return true;
}

// The record's pieces as a list.
std::vector<size_t> RecordPieces(const Book& book, size_t k) {
  std::vector<size_t> list;
  for (size_t p = book.firstPiece[k]; p < book.firstPiece[k + 1]; ++p) list.push_back(p);
  return list;
}

double WholeLikeness(const Book& book, size_t verse, size_t record) {
  const std::vector<size_t> list = RecordPieces(book, record);
  if (list.empty()) return 0;
  return Like(book, book.kjv[verse]->features, PieceFeatures(book, list, 0, list.size()));
}

// True when verse k is taken as its key holds it without a search.
bool IsPlain(const Book& book, size_t k) {
  const std::vector<size_t> list = RecordPieces(book, k);
  if (list.empty()) return false;
  const TextFeatures& own = book.kjv[k]->features;
  const double whole = Like(book, own, PieceFeatures(book, list, 0, list.size()));
  if (whole < kPlainLikeness) return false;
  for (size_t n : {k - 1, k + 1}) {
    if (n >= book.kjv.size()) continue;  // k - 1 wraps around for k == 0
    if (WholeLikeness(book, k, n) >= whole || WholeLikeness(book, n, k) >= whole) return false;
  }
  for (size_t cut = 1; cut < list.size(); ++cut) {
    if (Like(book, own, PieceFeatures(book, list, 0, cut)) > whole + kPartGain) return false;
    if (Like(book, own, PieceFeatures(book, list, cut, list.size())) > whole + kPartGain)
      return false;
  }
  return true;
}

// Each run of verses that got nothing takes the part of another verse's text (its last
// or first pieces, down to one) that is most like the run, when that is like enough and
// the verse is more like what remains of its text than like the whole.
void MoveToMissing(const Book& book, Assignment& as) {
  const size_t n = book.kjv.size();
  auto isEmpty = [&](size_t k) { return as.pieces[k].empty() && !as.withPrevious[k]; };
  for (size_t from = 0; from < n;) {
    if (!isEmpty(from)) {
      ++from;
      continue;
    }
    size_t to = from;
    TextFeatures wanted;
    while (to < n && isEmpty(to)) Add(wanted, book.kjv[to++]->features);
    double best = kMoveLikeness;
    size_t owner = n, cut = 0;
    bool tail = true;
    for (size_t k = 0; k < n; ++k) {
      const std::vector<size_t>& list = as.pieces[k];
      if (list.size() < 2) continue;
      TextFeatures own = book.kjv[k]->features;
      for (size_t x = k + 1; x < n && as.withPrevious[x]; ++x) Add(own, book.kjv[x]->features);
      const double whole = Like(book, own, PieceFeatures(book, list, 0, list.size()));
      for (size_t c = 1; c < list.size(); ++c) {
        for (bool end : {true, false}) {
          const size_t pb = end ? c : 0, pe = end ? list.size() : c;  // the part that moves
          const double moved = Like(book, wanted, PieceFeatures(book, list, pb, pe));
          if (moved <= best) continue;
          const TextFeatures rest =
              end ? PieceFeatures(book, list, 0, c) : PieceFeatures(book, list, c, list.size());
          if (Like(book, own, rest) < whole + kPartGain) continue;
          best = moved;
          owner = k;
          cut = c;
          tail = end;
        }
      }
    }
    if (owner < n) {
      std::vector<size_t>& list = as.pieces[owner];
      const auto at = list.begin() + static_cast<std::ptrdiff_t>(cut);
      std::vector<size_t> moved =
          tail ? std::vector<size_t>(at, list.end()) : std::vector<size_t>(list.begin(), at);
      std::vector<size_t> kept =
          tail ? std::vector<size_t>(list.begin(), at) : std::vector<size_t>(at, list.end());
      Assignment trial = as;
      trial.pieces[owner] = kept;
      if (Pair(book, from, to, moved, trial)) as = std::move(trial);
    }
    from = to;
  }
}

// Two neighbouring verses that hold two keys' texts in the wrong order (each its own,
// or both run together) trade them when each is clearly more like the other's.
void TradeSwapped(const Book& book, Assignment& as) {
  const size_t n = book.kjv.size();
  // The key whose whole text is exactly list, or n.
  auto wholeRecord = [&](const std::vector<size_t>& list) -> size_t {
    if (list.empty()) return n;
    const size_t r = book.pieces[list.front()].record;
    return list == RecordPieces(book, r) ? r : n;
  };
  for (size_t k = 0; k + 1 < n; ++k) {
    if (as.withPrevious[k] || (k + 2 < n && as.withPrevious[k + 2])) continue;
    size_t r1 = n, r2 = n;
    double kept = 0;
    if (as.withPrevious[k + 1]) {
      // Both run together: the two keys' texts, in order, and nothing else.
      const std::vector<size_t>& list = as.pieces[k];
      if (list.empty()) continue;
      r1 = book.pieces[list.front()].record;
      if (r1 + 1 >= n) continue;
      std::vector<size_t> both = RecordPieces(book, r1), second = RecordPieces(book, r1 + 1);
      both.insert(both.end(), second.begin(), second.end());
      if (list != both || second.empty() || both.size() == second.size()) continue;
      r2 = r1 + 1;
      TextFeatures verses = book.kjv[k]->features;
      Add(verses, book.kjv[k + 1]->features);
      kept = 2 * Like(book, verses, PieceFeatures(book, list, 0, list.size())) - kJoinCost;
    } else {
      r1 = wholeRecord(as.pieces[k]);
      r2 = wholeRecord(as.pieces[k + 1]);
      if (r1 == n || r2 == n) continue;
      kept = WholeLikeness(book, k, r1) + WholeLikeness(book, k + 1, r2);
    }
    const double first = WholeLikeness(book, k, r2), second = WholeLikeness(book, k + 1, r1);
    if (first < kPlainLikeness || second < kPlainLikeness || first + second <= kept + kSwapGain)
      continue;
    as.pieces[k] = RecordPieces(book, r2);
    as.pieces[k + 1] = RecordPieces(book, r1);
    as.withPrevious[k + 1] = false;
    ++k;
  }
}

// The sources of the book's verses from the assignment: each key's text is cut into as
// many parts as there are verses sharing it.
void WriteSources(const Book& book, const Assignment& as, std::vector<VerseSource>& out) {
  const size_t n = book.kjv.size();
  std::vector<size_t> owner(book.pieces.size(), n);
  for (size_t k = 0; k < n; ++k)
    for (size_t p : as.pieces[k]) owner[p] = k;
  // The part of each piece: 0 when its key's text went to one verse whole, else 1, 2, ...
  // for each run of pieces with one owner.
  std::vector<int> part(book.pieces.size(), 0);
  for (size_t r = 0; r < n; ++r) {
    int runs = 0;
    for (size_t p = book.firstPiece[r]; p < book.firstPiece[r + 1]; ++p) {
      if (p == book.firstPiece[r] || owner[p] != owner[p - 1]) ++runs;
      part[p] = runs;
    }
    if (runs == 1)
      for (size_t p = book.firstPiece[r]; p < book.firstPiece[r + 1]; ++p) part[p] = 0;
  }
  for (size_t k = 0; k < n; ++k) {
    VerseSource s;
    const std::vector<size_t>& list = as.pieces[k];
    if (as.withPrevious[k]) {
      s.kind = SourceKind::kWithPrevious;
    } else if (list.empty()) {
      s.kind = SourceKind::kMissing;
    } else {
      TextFeatures verses = book.kjv[k]->features;
      for (size_t x = k + 1; x < n && as.withPrevious[x]; ++x) Add(verses, book.kjv[x]->features);
      s.likeness = Like(book, verses, PieceFeatures(book, list, 0, list.size()));
      for (size_t x = 0; x < list.size();) {
        const Piece& first = book.pieces[list[x]];
        size_t y = x + 1;
        while (y < list.size() && list[y] == list[y - 1] + 1 &&
               book.pieces[list[y]].record == first.record && part[list[y]] == part[list[x]])
          ++y;
        const std::string& text = book.record[first.record]->plain.text;
        const size_t end = book.pieces[list[y - 1]].end;
        if (!s.text.empty()) s.text += ' ';
        s.text += text.substr(first.begin, end - first.begin);
        s.parts.push_back({book.record[first.record]->id, part[list[x]]});
        x = y;
      }
      const bool same =
          s.parts.size() == 1 && s.parts[0].part == 0 && s.parts[0].key == book.kjv[k]->id;
      s.kind = same ? SourceKind::kSame : SourceKind::kOther;
    }
    out.push_back(std::move(s));
  }
}

void AlignBook(Book& book, WordKeys& words, std::vector<VerseSource>& out) {
  const size_t n = book.kjv.size();
  book.firstPiece.assign(1, 0);
  for (size_t k = 0; k < n; ++k) {
    if (book.record[k] != nullptr) {
      const OsisPlain& plain = book.record[k]->plain;
      bool inner = false;
      for (const auto& [begin, end] : PieceBounds(plain.text)) {
        book.pieces.push_back({k, begin, end, inner, Features(plain, begin, end, words)});
        inner = true;
      }
    }
    book.firstPiece.push_back(book.pieces.size());
  }
  Assignment as{std::vector<std::vector<size_t>>(n), std::vector<bool>(n, false)};
  // The unsure verses with kMargin verses on either side make the windows of the search.
  std::vector<bool> searched(n, false);
  for (size_t k = 0; k < n; ++k) {
    if (IsPlain(book, k)) continue;
    const size_t from = k >= kMargin ? k - kMargin : 0, to = std::min(n, k + kMargin + 1);
    for (size_t x = from; x < to; ++x) searched[x] = true;
  }
  for (size_t k = 0; k < n;) {
    if (!searched[k]) {
      as.pieces[k] = RecordPieces(book, k);
      ++k;
      continue;
    }
    size_t to = k;
    while (to < n && searched[to]) ++to;
    std::vector<size_t> list;
    for (size_t p = book.firstPiece[k]; p < book.firstPiece[to]; ++p) list.push_back(p);
    Pair(book, k, to, list, as);
    k = to;
  }
  MoveToMissing(book, as);
  TradeSwapped(book, as);
  WriteSources(book, as, out);
}

}  // namespace

std::vector<uint32_t> WordKeys::Keys(std::string_view text) {
  std::vector<uint32_t> out;
  for (const TextWord& w : SplitWords(text)) {
    auto [it, added] = keys_.try_emplace(w.folded, static_cast<uint32_t>(keys_.size()));
    out.push_back(it->second);
  }
  return out;
}

TextFeatures Features(const OsisPlain& plain, size_t begin, size_t end, WordKeys& words) {
  TextFeatures f;
  f.words = words.Keys(std::string_view(plain.text).substr(begin, end - begin));
  for (const OsisSpan& s : plain.spans)
    if (s.element == "w" && s.begin >= begin && s.begin < end)
      for (StrongsNumber number : SpanNumbers(s)) f.numbers.push_back(StrongsKey(number));
  std::sort(f.words.begin(), f.words.end());
  std::sort(f.numbers.begin(), f.numbers.end());
  return f;
}

double Likeness(const TextFeatures& a, const TextFeatures& b, Measure measure) {
  return measure == Measure::kNumbers ? Dice(a.numbers, b.numbers) : Dice(a.words, b.words);
}

Alignment AlignTranslation(const std::vector<KjvVerse>& kjv,
                           const std::vector<ModuleVerse>& translation, WordKeys& words,
                           const std::string& module) {
  std::map<VerseId, const ModuleVerse*> byKey;
  for (const ModuleVerse& v : translation) byKey[v.id] = &v;
  // The measure: the one under which the verses are most like their own keys' texts.
  double byNumbers = 0, byWords = 0;
  for (const KjvVerse& v : kjv) {
    auto it = byKey.find(v.id);
    if (it == byKey.end()) continue;
    const OsisPlain& plain = it->second->plain;
    const TextFeatures f = Features(plain, 0, plain.text.size(), words);
    byNumbers += Likeness(v.features, f, Measure::kNumbers);
    byWords += Likeness(v.features, f, Measure::kWords);
  }
  Alignment result;
  result.measure = byNumbers >= byWords ? Measure::kNumbers : Measure::kWords;
  result.sources.reserve(kjv.size());
  for (size_t i = 0; i < kjv.size();) {
    Book book;
    book.measure = result.measure;
    const int number = kjv[i].id.book;
    for (; i < kjv.size() && kjv[i].id.book == number; ++i) {
      book.kjv.push_back(&kjv[i]);
      auto it = byKey.find(kjv[i].id);
      book.record.push_back(it == byKey.end() ? nullptr : it->second);
      if (it != byKey.end()) byKey.erase(it);
    }
    AlignBook(book, words, result.sources);
  }
  for (const auto& [id, verse] : byKey)
    if (!verse->plain.text.empty())
      throw ModuleError(module + " has text under " + VerseReference(id) +
                        ", a verse the KJV has not: \"" + verse->plain.text.substr(0, 60) + "\"");
  return result;
}
