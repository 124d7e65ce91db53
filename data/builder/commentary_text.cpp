// From a commentary record's markup to a note's paragraphs.
#include "data/builder/commentary_text.h"

#include <algorithm>
#include <string>

#include "data/builder/note_refs.h"
#include "data/builder/note_text.h"
#include "data/builder/osis_text.h"
#include "text/reference.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsRefPunctuation(char c) {
  return IsDigit(c) || c == ':' || c == ',' || c == ';' || c == '-' || c == '.' || c == ' ';
}

// The author's words of a reference, UTF-8 blanks made plain.
std::string PlainBlanks(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "\u00A0") {
      out += ' ';
      ++i;
    } else if (text.substr(i, 3) == "\u202F" || text.substr(i, 3) == "\u2009") {
      out += ' ';
      i += 2;
    } else if (text.substr(i, 3) == "\u2013") {
      out += '-';
      i += 2;
    } else {
      out += text[i];
    }
  }
  size_t a = out.find_first_not_of(' ');
  size_t b = out.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : out.substr(a, b - a + 1);
}

// True when the author's words are a reference: numbers alone (" 45:18", "11:9,10"), or a
// book's name (with its number, "1 Kings", "I Samuel"; "Song of Solomon"; "Isa.") and
// numbers.
bool WordsAreReference(std::string_view words) {
  size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < words.size() && words[pos] == ' ') ++pos;
  };
  if (pos < words.size() && (IsDigit(words[pos]) || words[pos] == 'I')) {
    size_t p = pos;
    while (p < words.size() && (IsDigit(words[p]) || words[p] == 'I')) ++p;
    if (p < words.size() && words[p] == ' ') ++p;  // "1 Kings", "1Jo"
    if (p < words.size() && IsLetter(words[p]) && p > pos) pos = p;
  }
  if (pos < words.size() && IsLetter(words[pos])) {
    while (pos < words.size() && IsLetter(words[pos])) ++pos;
    if (words.substr(pos, 4) == " of ") {
      pos += 4;
      while (pos < words.size() && IsLetter(words[pos])) ++pos;
    }
    if (pos < words.size() && words[pos] == '.') ++pos;
    skipBlanks();
  }
  bool digit = false;
  for (; pos < words.size(); ++pos) {
    if (!IsRefPunctuation(words[pos])) return false;
    if (IsDigit(words[pos])) digit = true;
  }
  return digit;
}

bool IsBareNumber(std::string_view words) {
  return !words.empty() &&
         std::all_of(words.begin(), words.end(), [](char c) { return IsDigit(c); });
}

// How the program's reference reader takes a reference as Scofield wrote it.
void CountReaderReading(const ScofieldPart& part, ReferenceCounts& counts) {
  BibleRef ref{};
  if (!ParseReference(part.text, ref)) return;
  ++counts.readerReads;
  if (!part.span || ref.chapter == 0) return;
  const VerseSpan& s = *part.span;
  const bool sameChapter = s.first.book == ref.book && s.last.book == ref.book &&
                           s.first.chapter == ref.chapter && s.last.chapter == ref.chapter;
  if (!sameChapter) return;
  const int last = ref.lastVerse == 0 ? ref.verse : ref.lastVerse;
  if (ref.verse == 0 || (s.first.verse == ref.verse && s.last.verse == last))
    ++counts.readerReadsSame;
}

struct Edit {
  size_t begin;
  size_t end;
  std::string text;
  int order;  // at one place: an opening bracket, then a replacement, then a closing one
};

class RecordConverter {
 public:
  RecordConverter(ReferenceForm form, const VerseOrder& order, NoteTextCounts& counts)
      : form_(form), order_(order), counts_(counts) {}

  std::vector<NoteParagraph> Run(std::string_view osis) {
    OsisOptions options;
    options.dropped = {};
    options.spanned = {"reference", "note", "title", "row", "item", "cell"};
    options.paragraphs = {"div",   "title", "row", "item", "lb",  "list",
                          "table", "p",     "l",   "lg",   "head"};
    const OsisPlain plain = OsisToPlain(osis, options);
    std::vector<Edit> edits;
    for (const OsisSpan& s : plain.spans) {
      if (s.element == "reference") {
        Reference(plain.text, s, edits);
      } else if (s.element == "note" && s.begin < s.end) {
        ++counts_.footnotes;
        edits.push_back({s.begin, s.begin, "[", 0});
        edits.push_back({s.end, s.end, "]", 2});
      } else if (s.element == "row") {
        ++counts_.tableRows;
      } else if (s.element == "cell" && s.begin > 0 && plain.text[s.begin - 1] == ' ') {
        // The cells of a row stand two blanks apart, which a wrapped line never breaks
        // at and words never are.
        edits.push_back({s.begin, s.begin, " ", 0});
      }
    }
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
      return a.begin != b.begin ? a.begin < b.begin : a.order < b.order;
    });
    // The paragraphs of the plain text, with the edits inside each.
    std::vector<NoteParagraph> paragraphs;
    size_t start = 0;
    size_t next = 0;  // the next edit
    while (start <= plain.text.size()) {
      size_t end = plain.text.find('\n', start);
      if (end == std::string::npos) end = plain.text.size();
      NoteParagraph p;
      p.heading = Within(plain, "title", start, end);
      p.line = Within(plain, "row", start, end) || Within(plain, "item", start, end);
      // The author's text is converted piece by piece; the edits are code page text
      // already, with bound blanks that the conversion must not see.
      std::string text;
      size_t at = start;
      while (next < edits.size() && edits[next].begin <= end) {
        const Edit& e = edits[next++];
        if (e.begin < at) continue;  // inside a reference already replaced
        text += Convert(std::string_view(plain.text).substr(at, e.begin - at));
        text += e.text;
        at = std::min(std::max(e.end, e.begin), end);
      }
      if (at < end) text += Convert(std::string_view(plain.text).substr(at, end - at));
      p.text = Trim(text);
      if (!p.text.empty()) paragraphs.push_back(std::move(p));
      start = end + 1;
    }
    return paragraphs;
  }

 private:
  std::string Convert(std::string_view utf8) {
    Cp437Text cp = NoteCp437(utf8);
    counts_.unknownCharacters += cp.unknown;
    return std::move(cp.text);
  }

  static std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  }

  // True when a span of the element holds the whole of text[begin, end).
  static bool Within(const OsisPlain& plain, std::string_view element, size_t begin, size_t end) {
    for (const OsisSpan& s : plain.spans)
      if (s.element == element && s.begin <= begin && end <= s.end && begin < end) return true;
    return false;
  }

  // The verses the reference's attribute names, counted.
  std::vector<VerseSpan> Spans(const std::string& osisRef) {
    std::vector<VerseSpan> spans;
    if (form_ == ReferenceForm::kScofield) {
      for (const ScofieldPart& part : ScofieldParts(osisRef, order_)) {
        ++counts_.references.parts;
        CountReaderReading(part, counts_.references);
        if (part.span)
          spans.push_back(*part.span);
        else
          ++counts_.references.unread;
      }
      return spans;
    }
    size_t pos = 0;
    while (pos < osisRef.size()) {
      size_t end = osisRef.find(' ', pos);
      if (end == std::string::npos) end = osisRef.size();
      if (end > pos) {
        ++counts_.references.parts;
        const std::string_view ref = std::string_view(osisRef).substr(pos, end - pos);
        if (std::optional<VerseSpan> s = OsisVerses(ref, order_)) {
          spans.push_back(*s);
        } else if (std::optional<VerseSpan> m = MendedRun(ref)) {
          spans.push_back(*m);
          ++counts_.references.mended;
        } else {
          ++counts_.references.unread;
        }
      }
      pos = end + 1;
    }
    return spans;
  }

  // The makers of the OSIS modules read some runs followed by a list ("Jr 50:1-3,8") as
  // running to another chapter ("Jer.50.1-Jer.3.8"), which runs backwards: the end's
  // chapter is the run's last verse. A backward run that cannot be read so is its first
  // verse.
  std::optional<VerseSpan> MendedRun(std::string_view ref) const {
    const size_t dash = ref.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<VerseId> from = OsisVerse(ref.substr(0, dash));
    const std::optional<VerseId> to = OsisVerse(ref.substr(dash + 1));
    if (!from || !to || from->verse == 0 || to->book != from->book || !(*to < *from))
      return std::nullopt;
    VerseId last = *from;
    if (to->chapter > from->verse) last.verse = to->chapter;
    return order_.Clip(*from, last);
  }

  void Reference(const std::string& text, const OsisSpan& s, std::vector<Edit>& edits) {
    ++counts_.references.elements;
    const std::string words = PlainBlanks(std::string_view(text).substr(s.begin, s.end - s.begin));
    const std::vector<VerseSpan> spans = Spans(OsisAttribute(s.attributes, "osisRef"));
    if (spans.empty()) return;
    if (form_ == ReferenceForm::kOsis && IsBareNumber(words)) {
      // A verse of a list goes on the reference before it, after a comma, in its chapter.
      size_t before = s.begin;
      while (before > 0 && text[before - 1] == ' ') --before;
      const bool afterComma = before > 0 && text[before - 1] == ',';
      const bool sameChapter = last_ && last_->first.book == spans[0].first.book &&
                               last_->first.chapter == spans[0].first.chapter;
      if (!afterComma || !sameChapter) {
        ++counts_.references.numbersAsText;
        return;
      }
    }
    last_ = spans.back();
    std::string written;
    for (const VerseSpan& span : spans) {
      std::string ref = SpanReference(span, order_);
      BibleRef read{};
      if (ParseReference(ref, read)) ++counts_.references.readerReadsWritten;
      std::replace(ref.begin(), ref.end(), ' ', kBoundBlank);
      written += (written.empty() ? "" : "; ") + ref;
      ++counts_.references.written;
      if (span.first.book != span.last.book || span.first.chapter != span.last.chapter)
        ++counts_.references.acrossChapters;
    }
    if (!WordsAreReference(words) && !words.empty())
      written = Convert(words) + " (" + written + ")";
    edits.push_back({s.begin, s.end, written, 1});
  }

  ReferenceForm form_;
  const VerseOrder& order_;
  NoteTextCounts& counts_;
  std::optional<VerseSpan> last_;
};

}  // namespace

void ReferenceCounts::Add(const ReferenceCounts& o) {
  elements += o.elements;
  parts += o.parts;
  written += o.written;
  unread += o.unread;
  numbersAsText += o.numbersAsText;
  mended += o.mended;
  acrossChapters += o.acrossChapters;
  readerReads += o.readerReads;
  readerReadsSame += o.readerReadsSame;
  readerReadsWritten += o.readerReadsWritten;
}

std::vector<NoteParagraph> CommentaryParagraphs(std::string_view osis, ReferenceForm form,
                                                const VerseOrder& order, NoteTextCounts& counts) {
  return RecordConverter(form, order, counts).Run(osis);
}
