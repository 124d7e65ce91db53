// Turning OSIS markup into plain text: one pass over the markup that writes the visible
// characters, keeps track of the open elements for their spans, and decides at each
// character whether a blank (or a line end) goes before it.
#include "data/builder/osis_text.h"

#include <algorithm>
#include <cstdint>

#include "console/cp437.h"

namespace {

// Elements that stand between pieces of text rather than inside a run of words: their
// tags separate words as a blank would, where the markup has none (IsStructural).
constexpr std::string_view kStructural[] = {
    "caption", "cell",   "chapter", "closer", "div",       "figure", "head", "item",
    "l",       "lb",     "lg",      "list",   "milestone", "note",   "p",    "row",
    "salute",  "signed", "speaker", "table",  "title",     "verse"};

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The translators' added words are words of their own: the Reina-Valera's markup often
// has no blank between them and the tagged words beside them ("siendo</transChange><w>Sadoc").
constexpr std::string_view kSeparateWords[] = {"transChange"};

bool IsStructural(std::string_view name) {
  return std::find(std::begin(kStructural), std::end(kStructural), name) != std::end(kStructural) ||
         std::find(std::begin(kSeparateWords), std::end(kSeparateWords), name) !=
             std::end(kSeparateWords);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The UTF-8 sequence starting at text[pos] (one byte for ASCII or a stray byte).
size_t SequenceLength(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  n = std::min(n, text.size() - pos);
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return i;
  return n;
}

// Punctuation that clings to the word before it, and punctuation that opens onto the word
// after it: no blank goes between them and a word when a tag is all that separates them.
constexpr std::string_view kClosing[] = {",", ".", ";",      ":",      "!",      "?",     ")",
                                         "]", "}", "\u201D", "\u2019", "\u00BB", "\u2026"};
constexpr std::string_view kOpening[] = {"(",      "[",      "{",      "\u201C",
                                         "\u2018", "\u00AB", "\u00BF", "\u00A1"};

template <size_t N>
bool OneOf(std::string_view s, const std::string_view (&set)[N]) {
  return std::find(std::begin(set), std::end(set), s) != std::end(set);
}

// The last UTF-8 character of text.
std::string_view LastCharacter(std::string_view text) {
  size_t start = text.size();
  while (start > 0) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
  }
  return text.substr(start);
}

// The entity at text[pos] ('&'): its decoded text and its length, or false.
bool DecodeEntityAt(std::string_view text, size_t pos, std::string& decoded, size_t& length) {
  const size_t semi = text.find(';', pos);
  if (semi == std::string_view::npos || semi - pos > 10) return false;
  const std::string_view name = text.substr(pos + 1, semi - pos - 1);
  static const std::pair<std::string_view, std::string_view> kNamed[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
  decoded.clear();
  for (const auto& [n, value] : kNamed)
    if (name == n) decoded = value;
  if (decoded.empty() && name.size() >= 2 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return false;
    uint32_t cp = 0;
    for (char c : digits) {
      int d = c >= '0' && c <= '9'          ? c - '0'
              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                            : -1;
      if (d < 0) return false;
      cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
      if (cp > 0x10FFFF) return false;
    }
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    AppendUtf8(decoded, cp);
  }
  if (decoded.empty()) return false;
  length = semi - pos + 1;
  return true;
}

struct Tag {
  std::string_view name;
  std::string_view attributes;
  bool closing = false;      // </name>
  bool selfClosing = false;  // <name .../>
};

// The tag in text[pos, close] ('<' to '>').
Tag ReadTag(std::string_view inner) {
  Tag tag;
  if (!inner.empty() && inner.front() == '/') {
    tag.closing = true;
    inner.remove_prefix(1);
  }
  if (!inner.empty() && inner.back() == '/') {
    tag.selfClosing = true;
    inner.remove_suffix(1);
  }
  size_t n = 0;
  while (n < inner.size() && !IsBlank(inner[n])) ++n;
  tag.name = inner.substr(0, n);
  tag.attributes = inner.substr(n);
  while (!tag.attributes.empty() && IsBlank(tag.attributes.front()))
    tag.attributes.remove_prefix(1);
  while (!tag.attributes.empty() && IsBlank(tag.attributes.back())) tag.attributes.remove_suffix(1);
  return tag;
}

// Where the element that starts before text[from] ends: just past its matching end tag,
// counting nested elements of the same name; the end of the text when it never closes.
size_t SkipElement(std::string_view text, size_t from, std::string_view name) {
  int depth = 1;
  size_t pos = from;
  while (pos < text.size()) {
    const size_t open = text.find('<', pos);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('>', open);
    if (close == std::string_view::npos) break;
    const Tag tag = ReadTag(text.substr(open + 1, close - open - 1));
    pos = close + 1;
    if (tag.name != name) continue;
    if (tag.closing && --depth == 0) return pos;
    if (!tag.closing && !tag.selfClosing) ++depth;
  }
  return text.size();
}

class Converter {
 public:
  explicit Converter(const OsisOptions& options) : options_(options) {}

  OsisPlain Run(std::string_view osis) {
    size_t pos = 0;
    while (pos < osis.size()) {
      const char c = osis[pos];
      if (c == '<') {
        pos = Markup(osis, pos);
      } else if (c == '&') {
        std::string decoded;
        size_t length = 0;
        if (DecodeEntityAt(osis, pos, decoded, length)) {
          Emit(decoded);
          pos += length;
        } else {
          Emit("&");
          ++pos;
        }
      } else if (IsBlank(c)) {
        space_ = true;
        ++pos;
      } else if (options_.dropPilcrows && osis.substr(pos, 2) == "\u00B6") {
        soft_ = true;
        pos += 2;
      } else if (c == '\\' && options_.dropUsfmMarkers && pos + 1 < osis.size() &&
                 IsAsciiLetter(osis[pos + 1])) {
        ++pos;
        while (pos < osis.size() &&
               (IsAsciiLetter(osis[pos]) || (osis[pos] >= '0' && osis[pos] <= '9')))
          ++pos;
        if (pos < osis.size() && osis[pos] == '*') ++pos;
        soft_ = true;
      } else {
        const size_t n = SequenceLength(osis, pos);
        Emit(osis.substr(pos, n));
        pos += n;
      }
    }
    while (!open_.empty()) Close(open_.size() - 1);
    for (OsisSpan& s : plain_.spans) {
      if (s.begin < s.end && plain_.text[s.begin] == ' ') ++s.begin;
      if (s.begin < s.end && plain_.text[s.begin] == '\n') ++s.begin;
      s.begin = std::min(s.begin, s.end);
    }
    return std::move(plain_);
  }

 private:
  struct Open {
    std::string name;
    size_t span;  // index into plain_.spans, or npos when not spanned
  };

  // A tag, a comment or a processing instruction at osis[pos]; returns where the text
  // goes on.
  size_t Markup(std::string_view osis, size_t pos) {
    if (osis.substr(pos, 4) == "<!--") {
      const size_t end = osis.find("-->", pos + 4);
      return end == std::string_view::npos ? osis.size() : end + 3;
    }
    const size_t close = osis.find('>', pos);
    if (close == std::string_view::npos) return osis.size();  // a cut-off tag shows nothing
    const Tag tag = ReadTag(osis.substr(pos + 1, close - pos - 1));
    const size_t next = close + 1;
    if (tag.name.empty() || tag.name[0] == '?' || tag.name[0] == '!') return next;
    if (Contains(options_.paragraphs, tag.name)) {
      line_ = true;
    } else if (IsStructural(tag.name) || Contains(options_.dropped, tag.name)) {
      soft_ = true;
    }
    if (tag.closing) {
      for (size_t i = open_.size(); i-- > 0;)
        if (open_[i].name == tag.name) {
          while (open_.size() > i) Close(open_.size() - 1);
          break;
        }
      return next;  // an end tag with nothing open to end is a defect of the text: ignored
    }
    if (Contains(options_.dropped, tag.name))
      return tag.selfClosing ? next : SkipElement(osis, next, tag.name);
    if (tag.selfClosing) {
      if (Contains(options_.spanned, tag.name)) {
        plain_.spans.push_back({std::string(tag.name), std::string(tag.attributes),
                                plain_.text.size(), plain_.text.size()});
      }
      return next;
    }
    size_t span = std::string::npos;
    if (Contains(options_.spanned, tag.name)) {
      span = plain_.spans.size();
      plain_.spans.push_back({std::string(tag.name), std::string(tag.attributes),
                              plain_.text.size(), plain_.text.size()});
    }
    open_.push_back({std::string(tag.name), span});
    return next;
  }

  void Close(size_t index) {
    if (open_[index].span != std::string::npos)
      plain_.spans[open_[index].span].end = plain_.text.size();
    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  // Writes one visible character (or a decoded entity), with the separator it needs.
  void Emit(std::string_view ch) {
    std::string& out = plain_.text;
    if (!out.empty()) {
      if (line_) {
        out += '\n';
      } else if (space_) {
        out += ' ';
      } else if (soft_ && !OneOf(ch, kClosing) && !OneOf(LastCharacter(out), kOpening)) {
        out += ' ';
      }
    }
    line_ = space_ = soft_ = false;
    out += ch;
  }

  const OsisOptions& options_;
  OsisPlain plain_;
  std::vector<Open> open_;
  bool space_ = false;  // whitespace in the text since the last character
  bool soft_ = false;   // a tag that separates words since the last character
  bool line_ = false;   // a paragraph's end since the last character
};

}  // namespace

OsisPlain OsisToPlain(std::string_view osis, const OsisOptions& options) {
  return Converter(options).Run(osis);
}

std::string DecodeEntities(std::string_view text) {
  std::string out;
  for (size_t pos = 0; pos < text.size();) {
    std::string decoded;
    size_t length = 0;
    if (text[pos] == '&' && DecodeEntityAt(text, pos, decoded, length)) {
      out += decoded;
      pos += length;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

std::string OsisAttribute(std::string_view attributes, std::string_view name) {
  size_t pos = 0;
  while (pos < attributes.size()) {
    while (pos < attributes.size() && IsBlank(attributes[pos])) ++pos;
    const size_t eq = attributes.find('=', pos);
    if (eq == std::string_view::npos) break;
    std::string_view key = attributes.substr(pos, eq - pos);
    while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
    size_t q = eq + 1;
    while (q < attributes.size() && IsBlank(attributes[q])) ++q;
    if (q >= attributes.size() || (attributes[q] != '"' && attributes[q] != '\'')) break;
    const size_t end = attributes.find(attributes[q], q + 1);
    if (end == std::string_view::npos) break;
    if (key == name) return DecodeEntities(attributes.substr(q + 1, end - q - 1));
    pos = end + 1;
  }
  return {};
}
