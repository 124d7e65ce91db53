// The lexicon entry document. Its text is made from the entry when it is opened and held
// in memory, as the search results are: it lives with this run only, and the
// configuration keeps naming the document read before it.
//
// The lexicon is UTF-8 and the screen is code page 437: the transliterations' letters
// with marks mostly have a code there, and those that have none lose the mark. Greek and
// Hebrew letters mostly have none, so the original word is not shown, and in a
// definition a word written in them ("from ἄγαν ágan (much)") goes, its transliteration
// beside it standing for it.
#include "reader/lexicon_entry.h"

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/file_services.h"
#include "reader/document.h"
#include "reader/find_results.h"
#include "shell/globals.h"
#include "text/code_page_text.h"
#include "text/line_wrap.h"
#include "text/text_pieces.h"

namespace {

constexpr int kWidth = 79;
constexpr int kIndent = 3;

std::string CodePage(std::string_view utf8) {
  std::string out;
  AppendUtf8AsCodePage(utf8, out);
  return out;
}

// True for a word written in Greek or Hebrew letters (a few Greek ones have a code in
// the code page, so the rest would stand as question marks beside them).
bool OriginalScriptWord(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const Utf8Char c = ReadUtf8Char(utf8.substr(at));
    const char32_t cp = c.codePoint;
    if (c.valid && ((cp >= 0x370 && cp <= 0x3FF) || (cp >= 0x1F00 && cp <= 0x1FFF) ||
                    (cp >= 0x590 && cp <= 0x5FF)))
      return true;
    at += c.length;
  }
  return false;
}

// The text without the words that the code page cannot write, still in UTF-8, so that
// it wraps by its characters; each line goes into the code page when it is added.
std::string ShownText(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t end = utf8.find(' ', i);
    if (end == std::string_view::npos) end = utf8.size();
    const std::string_view word = utf8.substr(i, end - i);
    if (!word.empty() && !OriginalScriptWord(word)) {
      if (!out.empty()) out += ' ';
      out += word;
    }
    i = end + 1;
  }
  return out;
}

// Lines of the document form: a marker column first, and a blank line kept by a
// no-break space (a line with nothing after its marker is no line of a document).
void Add(std::string& text, std::string_view utf8) {
  text += ' ';
  if (utf8.empty())
    text += '\xFF';
  else
    AppendUtf8AsCodePage(utf8, text);
  text += "\r\n";
}

void AddWrapped(std::string& text, std::string_view label, const std::string& body) {
  if (body.empty()) return;
  Add(text, "");
  Add(text, label);
  for (const std::string& line : WrapText("", body, kWidth - kIndent)) Add(text, "   " + line);
}

std::string Title(const LexiconEntry& entry) {
  std::string title = "Lexicon: " + StrongsText(entry.number);
  const std::string translit = CodePage(ShownText(entry.transliteration));
  if (!translit.empty()) title += " " + translit;
  return title;
}

}  // namespace

std::string LexiconEntryId(StrongsNumber number) {
  return std::string(kLexiconKind) + " " + StrongsText(number);
}

std::optional<StrongsNumber> LexiconEntryOfId(std::string_view id) {
  if (!id.starts_with(kLexiconKind) || id.substr(kLexiconKind.size(), 1) != " ")
    return std::nullopt;
  return ParseStrongsNumber(id.substr(kLexiconKind.size() + 1));
}

std::string LexiconEntryText(const LexiconEntry& entry) {
  std::string text;
  const std::string number = StrongsText(entry.number);
  std::string head =
      "Strong's " + number + (entry.number.language == 'G' ? " (Greek)" : " (Hebrew)");
  const std::string translit = ShownText(entry.transliteration);
  if (!translit.empty()) head += "   " + translit;
  const std::string pron = ShownText(entry.pronunciation);
  if (!pron.empty()) head += "   [" + pron + "]";
  for (const std::string& line : WrapText("", head, kWidth)) Add(text, line);
  AddWrapped(text, "Definition:", ShownText(entry.definition));
  AddWrapped(text, "In the King James Version:", ShownText(entry.renderings));
  Add(text, "");
  Add(text, "F finds every verse where a word stands for " + number + ".");
  return text;
}

bool OpenLexiconEntry(StrongsNumber number) {
  FilePieces file(kLexiconFile);
  const std::optional<LexiconEntry> entry = LookUpLexiconEntry(file, number);
  if (!entry) {
    TellOnBottomRow("*** NO LEXICON ENTRY FOR " + StrongsText(number) + " ***");
    return false;
  }
  OpenLexiconEntry(*entry);
  return true;
}

void OpenLexiconEntry(const LexiconEntry& entry) {
  HoldText(kLexiconEntryFile, LexiconEntryText(entry));
  RememberLineBefore();
  LexiconEntryShown = StrongsText(entry.number);
  OpenOtherDocument(kLexiconEntryFile, Title(entry), LexiconEntryId(entry.number));
  PageTop = PageStart = ListHead->next;
}

std::optional<StrongsNumber> ShownLexiconEntry() {
  if (DocPath != kLexiconEntryFile) return std::nullopt;
  return ParseStrongsNumber(LexiconEntryShown);
}
