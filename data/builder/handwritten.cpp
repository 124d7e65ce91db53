// Checks and conversions of the hand-written data files.
#include "data/builder/handwritten.h"

#include <algorithm>
#include <cctype>

#include "data/builder/books.h"

namespace {

// The line of a verse in a book file after its marker, as far as the compiler's prefix
// test ever looks at it.
std::string CarrierText(const Verse& v) {
  return VerseReference(v.id) + " " + v.text;
}

// A plain prefix test: "GEN 1:1" is carried by verse 1 and also by verses 10 to 19, as no blank is
// asked for after the number. The temporary string lives until the comparison is done, so the view
// into it holds.
bool Carries(const Verse& v, std::string_view ref) {
  return std::string_view(CarrierText(v)).substr(0, ref.size()) == ref;
}

// Parses "C:V" at text, all of it; false when it is not two positive numbers.
bool ParseChapterVerse(std::string_view text, int& chapter, int& verse) {
  // The split is at the first colon; a second one lands in the verse part and fails there as no
  // digit.
  size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return false;
  auto number = [](std::string_view s, int& out) {
    // Three digits at most keep the value below 1000, so it cannot overflow. Zero is refused by
    // the last test, since chapters and verses count from 1.
    if (s.empty() || s.size() > 3) return false;
    out = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return out > 0;
  };
  return number(text.substr(0, colon), chapter) && number(text.substr(colon + 1), verse);
}

}  // namespace

// A line end at the end of the content starts no further empty line, and a last line without one
// still counts. On failure, lines holds those before the bad one.
bool SplitSourceLines(std::string_view content, int maxWidth, std::vector<std::string>& lines,
                      std::string& error) {
  lines.clear();
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string line(content.substr(start, end - start));
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(lines.size() + 1);
    // Tabs are refused too. A byte above 127 fails whether char is signed (below 32) or unsigned
    // (above 126).
    for (char c : line)
      if (c < 32 || c > 126) {
        error = where + " holds a character that is not printable ASCII";
        return false;
      }
    // The width is measured after the CR is gone.
    if (static_cast<int>(line.size()) > maxWidth) {
      error = where + " is longer than " + std::to_string(maxWidth) + " characters";
      return false;
    }
    lines.push_back(std::move(line));
  }
  return true;
}

std::vector<std::string> DocumentLines(const std::vector<std::string>& source) {
  std::vector<std::string> out;
  out.reserve(source.size());
  for (const std::string& line : source) {
    // An empty line counts as blank too, since all_of holds for no characters. Other lines grow by
    // one character, the leading blank.
    bool blank = std::all_of(line.begin(), line.end(), [](char c) { return c == ' '; });
    out.push_back(blank ? std::string(" \xFF") : " " + line);
  }
  return out;
}

// Follows the compiler's copying verse by verse. For "GEN 1:3-5" the start is "GEN 1:3" and the
// stop "GEN 1:5": verse 3 starts the copying, 4 is copied on the way, 5 is the stop and 6 ends the
// loop. A stop that is never met copies to the end of the book.
std::vector<VerseId> CompiledVerses(std::string_view reference, const std::vector<Verse>& verses) {
  std::vector<VerseId> copied;
  const int book = BookNumberFromCode(reference.substr(0, 3));
  if (book == 0) return copied;
  size_t dash = reference.find('-');
  std::string start(reference.substr(0, dash));
  std::string stop;
  if (dash != std::string_view::npos) {
    size_t colon = start.find(':');
    // The stop takes the start's book and chapter. For "GEN 1:29-" it is "GEN 1:", which each
    // later verse of the chapter carries, so the copying ends at 2:1.
    stop = (colon == std::string::npos ? std::string() : start.substr(0, colon + 1)) +
           std::string(reference.substr(dash + 1));
  }
  enum { kSeeking, kCopying, kStopSeen } state = kSeeking;
  for (const Verse& v : verses) {
    if (v.id.book != book) continue;
    if (state == kSeeking) {
      if (Carries(v, start)) {
        copied.push_back(v.id);
        state = kCopying;
      }
    } else if (dash == std::string_view::npos) {
      break;
    } else if (Carries(v, stop)) {
      copied.push_back(v.id);
      state = kStopSeen;
    } else if (state == kCopying) {
      copied.push_back(v.id);
    } else {
      break;
    }
  }
  return copied;
}

bool CheckGuideLine(std::string_view line, const std::vector<Verse>& verses, std::string& error) {
  if (line.empty() || line.front() == ' ' || line.back() == ' ' || line.front() == ';' ||
      line.find(" ;") != std::string_view::npos) {
    error = "not a line as the guide adder stores it";
    return false;
  }
  if (line.front() == '[') {
    // The only "]" must be the last character, and "[]" is too short to be a heading.
    if (line.size() <= 2 || line.back() != ']' || line.find(']') != line.size() - 1) {
      error = "a heading is \"[\", its text and \"]\"";
      return false;
    }
    return true;
  }
  const int book = BookNumberFromCode(line.substr(0, 3));
  // The length is tested first, so that line[3] and the text after it exist.
  if (book == 0 || line.size() < 5 || line[3] != ' ') {
    error = "no book code of the book list at the start";
    return false;
  }
  std::string_view rest = line.substr(4);
  size_t dash = rest.find('-');
  int chapter = 0, verse = 0;
  if (!ParseChapterVerse(rest.substr(0, dash), chapter, verse) ||
      !VerseExists(verses, {book, chapter, verse})) {
    error = "the verse does not exist";
    return false;
  }
  std::vector<VerseId> expected{{book, chapter, verse}};
  if (dash != std::string_view::npos) {
    std::string_view last = rest.substr(dash + 1);
    int lastVerse = 0;
    if (!last.empty()) {
      int dummy = 0;
      // The "1:" lets the same parser read a lone verse number. An end with its own chapter, as in
      // "1:31-2:3", becomes "1:2:3" and is refused.
      if (!ParseChapterVerse("1:" + std::string(last), dummy, lastVerse) || lastVerse <= verse ||
          !VerseExists(verses, {book, chapter, lastVerse})) {
        error = "the range's last verse is not a later verse of the chapter";
        return false;
      }
    }
    // An open range runs until a verse is missing: "GEN 1:29-" expects 29, 30 and 31.
    for (int v = verse + 1; last.empty() ? VerseExists(verses, {book, chapter, v}) : v <= lastVerse;
         ++v)
      expected.push_back({book, chapter, v});
  }
  // This refuses "GEN 1:31-": 31 alone is expected, but 2:1 does not carry the stop "GEN 1:", so
  // the copying would run on through the book.
  if (CompiledVerses(line, verses) != expected) {
    error = "the compiler would copy other verses than the reference names";
    return false;
  }
  return true;
}
