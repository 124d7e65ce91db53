// Reading the related-verses files and ordering a topic's references by nearness.
#include "text/related_file.h"

#include <algorithm>
#include <cstdio>

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal number making up all of text, -1 when it is not one.
long long Number(std::string_view text) {
  // Twelve digits at most keep the value far below the limit of long long, so the loop cannot
  // overflow. Since -1 marks failure, callers need only a lower bound to refuse bad text.
  if (text.empty() || text.size() > 12) return -1;
  long long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The result has at least one part, even for empty text, so callers may use parts[0] unchecked.
// Separators side by side give empty parts: "a;;b" splits into "a", "" and "b". The parts are
// views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(by, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Splitting at '\n' leaves the '\r' of a CRLF ending on the line, where it would make the last
// number unreadable.
std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string RelatedFileName(std::string_view code, int chapter) {
  char number[8];
  // Chapters are padded to three digits: code "JOH" and chapter 3 give JOH003.txt.
  std::snprintf(number, sizeof number, "%03d", chapter);
  return "notes\\nave\\" + std::string(code) + number + ".txt";
}

// The table is built in a local and moved into the members only after the whole text has passed,
// so a failed call leaves an earlier table as it was.
bool Versification::Parse(std::string_view text, std::string& error) {
  std::vector<std::vector<int>> verses;
  for (std::string_view line : Split(text, '\n')) {
    line = WithoutCr(line);
    if (line.empty()) continue;
    std::vector<std::string_view> parts = Split(line, ' ');
    // The book follows from the rows read so far, so the lines must stand in Bible order; blank
    // lines do not count.
    const int book = static_cast<int>(verses.size()) + 1;
    // The bound is tested first because ReferenceBookCode gives an empty view past 66, which a
    // line beginning with a blank would match.
    if (book > 66 || parts[0] != ReferenceBookCode(book)) {
      error = "\"" + std::string(line.substr(0, 20)) + "\" is not the line of book " +
              std::to_string(book);
      return false;
    }
    std::vector<int> counts;
    for (size_t i = 1; i < parts.size(); ++i) {
      // Two blanks in a row make an empty part, which Number turns into -1 and the check below
      // refuses.
      long long n = Number(parts[i]);
      if (n < 1 || n > 999) {
        error = std::string(ReferenceBookCode(book)) + ": a chapter without a verse count";
        return false;
      }
      counts.push_back(static_cast<int>(n));
    }
    if (counts.empty()) {
      error = std::string(ReferenceBookCode(book)) + " has no chapters";
      return false;
    }
    verses.push_back(std::move(counts));
  }
  if (verses.size() != static_cast<size_t>(66)) {
    error = "the versification holds " + std::to_string(verses.size()) + " books, not 66";
    return false;
  }
  verses_ = std::move(verses);
  starts_.clear();
  // The count runs on from book to book, so ordinals can be subtracted across books. Chapters of
  // 31, 25 and 24 verses start at 0, 31 and 56.
  int ordinal = 0;
  for (const std::vector<int>& book : verses_) {
    starts_.emplace_back();
    for (int n : book) {
      starts_.back().push_back(ordinal);
      ordinal += n;
    }
  }
  return true;
}

int Versification::LastVerse(int book, int chapter) const {
  if (book < 1 || book > static_cast<int>(verses_.size())) return 0;
  const std::vector<int>& c = verses_[static_cast<size_t>(book) - 1];
  if (chapter < 1 || chapter > static_cast<int>(c.size())) return 0;
  return c[static_cast<size_t>(chapter) - 1];
}

int Versification::Ordinal(const VersePlace& v) const {
  // LastVerse gives 0 for an unknown book or chapter, so every verse fails the next test and
  // starts_ is indexed only where it has an entry.
  const int last = LastVerse(v.book, v.chapter);
  if (v.verse < 1 || v.verse > last) return -1;
  // If chapter 1 of the first book has 31 verses, 2:3 of that book is 31 + 3 - 1 = 33.
  return starts_[static_cast<size_t>(v.book) - 1][static_cast<size_t>(v.chapter) - 1] + v.verse - 1;
}

// Reading stops at the first line for the verse, so later lines are not checked. A verse without a
// line is no error: the result is true with no topics.
bool ReadVerseTopics(std::string_view chapterFile, int verse, std::vector<VerseTopic>& topics,
                     std::string& error) {
  topics.clear();
  for (std::string_view line : Split(chapterFile, '\n')) {
    line = WithoutCr(line);
    if (line.empty()) continue;
    std::vector<std::string_view> parts = Split(line, ' ');
    const long long v = Number(parts[0]);
    if (v < 1) {
      error = "\"" + std::string(line.substr(0, 20)) + "\" does not begin with a verse";
      return false;
    }
    if (v != verse) continue;
    for (size_t i = 1; i < parts.size(); ++i) {
      // A topic is written as number:offset:length. With any other count of fields all three
      // values become -1, so one test below covers both a wrong shape and a bad number. Only the
      // offset may be 0.
      std::vector<std::string_view> f = Split(parts[i], ':');
      const long long n = f.size() == 3 ? Number(f[0]) : -1;
      const long long offset = f.size() == 3 ? Number(f[1]) : -1;
      const long long length = f.size() == 3 ? Number(f[2]) : -1;
      if (n < 1 || offset < 0 || length < 1) {
        error =
            "verse " + std::to_string(verse) + ": \"" + std::string(parts[i]) + "\" is no topic";
        return false;
      }
      topics.push_back(
          {static_cast<int>(n), static_cast<size_t>(offset), static_cast<size_t>(length)});
    }
    return true;
  }
  return true;
}

bool ParseTopicLine(std::string_view line, int number, const Versification& versification,
                    RelatedTopic& topic, std::string& error) {
  line = WithoutCr(line);
  std::vector<std::string_view> fields = Split(line, '\t');
  // The line must carry the number the caller expects, which catches a line taken from the wrong
  // place.
  if (fields.size() != 3 || Number(fields[0]) != number || fields[1].empty()) {
    error = "the line of topic " + std::to_string(number) + " is not in topics.txt there";
    return false;
  }
  // Filled apart from the caller's topic, which stays unchanged when a reference fails.
  RelatedTopic t;
  t.number = number;
  t.name = std::string(fields[1]);
  for (std::string_view ref : Split(fields[2], ';')) {
    VerseRun run;
    if (!ReadVerseRun(ref, run) || run.first.chapter == kToTheEnd) {
      error =
          "topic " + std::to_string(number) + ": \"" + std::string(ref) + "\" is not a reference";
      return false;
    }
    // An open end becomes the real last verse before Ordinal sees it. For an unknown chapter
    // LastVerse gives 0, which Ordinal then refuses.
    if (run.last.verse == kToTheEnd)
      run.last.verse = versification.LastVerse(run.last.book, run.last.chapter);
    if (versification.Ordinal(run.first) < 0 || versification.Ordinal(run.last) < 0) {
      error = "topic " + std::to_string(number) + ": " + std::string(ref) + " is not in the Bible";
      return false;
    }
    t.refs.push_back(run);
  }
  topic = std::move(t);
  return true;
}

// Distances are counted in verses through the ordinals, so the verse and the references must be in
// the versification; Ordinal's -1 is not tested for here.
NearestRefs NearestReferences(const std::vector<VerseRun>& refs, const VersePlace& verse,
                              const Versification& versification, int limit) {
  struct Candidate {
    int distance;
    int first;
    int last;
    VerseRun span;
  };
  const int at = versification.Ordinal(verse);
  std::vector<Candidate> candidates;
  for (const VerseRun& s : refs) {
    const int first = versification.Ordinal(s.first);
    const int last = versification.Ordinal(s.last);
    if (first <= at && at <= last) continue;  // the reference that lists the verse itself
    // Measured to the nearer end of the run: from ordinal 100, a run 90 to 95 is 5 away and a run
    // 103 to 110 is 3 away.
    const int distance = last < at ? at - last : first - at;
    candidates.push_back({distance, first, last, s});
  }
  // Only the nearest are shown: a topic of thousands of references is put in order no
  // further than they go.
  NearestRefs out;
  // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
  // size.
  const size_t shown = std::min(candidates.size(), static_cast<size_t>(std::max(limit, 0)));
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(shown),
                    candidates.end(), [](const Candidate& a, const Candidate& b) {
                      if (a.distance != b.distance) return a.distance < b.distance;
                      // std::partial_sort does not keep the order of equals, so ties are settled
                      // here: at the same distance, the run that starts earlier in the Bible comes
                      // first.
                      if (a.first != b.first) return a.first < b.first;
                      return a.last < b.last;
                    });
  for (size_t i = 0; i < shown; ++i) out.refs.push_back(candidates[i].span);
  // References that hold the verse itself are not counted: of 10 references with one such, a limit
  // of 4 shows 4 and leaves 5.
  out.rest = static_cast<int>(candidates.size() - shown);
  return out;
}
