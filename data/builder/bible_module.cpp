// Reading a Bible module's verse records into plain text.
#include "data/builder/bible_module.h"

namespace {

// The markup up to the milestone that ends a book (<div eID="..." type="book"/>), or all
// of it.
std::string_view UpToBookEnd(std::string_view osis) {
  // The search resumes one character past each hit, so divs of other kinds, and book divs without
  // an eID value, are passed over until the first one that ends a book.
  for (size_t at = osis.find("<div "); at != std::string_view::npos;
       at = osis.find("<div ", at + 1)) {
    const size_t close = osis.find('>', at);
    // A tag that is never closed ends the search, and the whole markup is kept.
    if (close == std::string_view::npos) break;
    const std::string_view attributes = osis.substr(at + 5, close - at - 5);
    if (OsisAttribute(attributes, "type") == "book" && !OsisAttribute(attributes, "eID").empty())
      return osis.substr(0, at);
  }
  return osis;
}

}  // namespace

std::vector<ModuleVerse> BibleVerses(const std::vector<SwordRecord>& records,
                                     const OsisOptions& options, const std::string& module) {
  std::vector<ModuleVerse> verses;
  for (const SwordRecord& r : records) {
    std::optional<VerseId> id = ParseModuleVerseKey(r.key);
    if (!id || id->chapter == 0 || id->verse == 0) continue;
    // The comparison is strict, so a repeated verse throws as well as one that goes back. Skipped
    // records take no part, as only the last kept verse is compared.
    if (!verses.empty() && !(verses.back().id < *id))
      throw ModuleError(module + ": the verse " + r.key + " is out of order");
    // The cut comes before the conversion because it looks for markup, which plain text no longer
    // has.
    verses.push_back({*id, OsisToPlain(UpToBookEnd(r.text), options)});
  }
  return verses;
}

std::vector<StrongsNumber> LemmaNumbers(std::string_view lemma) {
  std::vector<StrongsNumber> numbers;
  size_t pos = 0;
  while (pos < lemma.size()) {
    while (pos < lemma.size() && lemma[pos] == ' ') ++pos;
    // In "strong:G2424 G5547" the first token ends at 12 and the next runs from 13 to 18. Trailing
    // blanks leave an empty token here.
    size_t end = lemma.find(' ', pos);
    if (end == std::string_view::npos) end = lemma.size();
    std::string_view token = lemma.substr(pos, end - pos);
    if (token.substr(0, 7) == "strong:") token.remove_prefix(7);
    if (auto n = ParseStrongsNumber(token)) numbers.push_back(*n);
    pos = end;
  }
  return numbers;
}

std::vector<StrongsNumber> SpanNumbers(const OsisSpan& span) {
  return LemmaNumbers(OsisAttribute(span.attributes, "lemma"));
}
