// The lexicon without the screen: each entry looked up in the data directory's lexicon as
// the pager's word pick looks it up, and printed for pipes and scripts.
#include "shell/strongs_command.h"

#include <optional>
#include <string>
#include <vector>

#include "text/lexicon.h"
#include "text/strongs.h"
#include "text/text_pieces.h"

namespace {

// A number without an entry only sets the code and the run goes on, while trouble returns at once,
// so 1 tells a script that the other entries were still printed.
constexpr int kPrinted = 0;
constexpr int kNoEntry = 1;
constexpr int kTrouble = 2;

// Each empty field drops out together with its separator or label, so an entry with no word,
// transliteration or pronunciation has a head line of the number alone.
std::string EntryText(const LexiconEntry& entry) {
  std::string text = StrongsText(entry.number);
  for (const std::string* part : {&entry.word, &entry.transliteration})
    if (!part->empty()) text += "  " + *part;
  if (!entry.pronunciation.empty()) text += "  [" + entry.pronunciation + "]";
  text += '\n';
  if (!entry.definition.empty()) text += "Definition: " + entry.definition + "\n";
  if (!entry.renderings.empty()) text += "KJV: " + entry.renderings + "\n";
  return text;
}

}  // namespace

int RunStrongsCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  // Every argument is parsed before the lexicon is opened: one bad number stops the command before
  // an entry reaches `out`, even if good numbers stand before it.
  std::vector<StrongsNumber> numbers;
  for (int i = 0; i < argc; ++i) {
    const std::optional<StrongsNumber> n = ParseStrongsNumber(argv[i]);
    if (!n) {
      std::fprintf(err, "sorvel: not a Strong's number: %s (G1 to G5624, H1 to H8674)\n", argv[i]);
      return kTrouble;
    }
    numbers.push_back(*n);
  }
  if (numbers.empty()) {
    std::fputs("sorvel: --strongs needs a Strong's number (G25, H7225)\n", err);
    return kTrouble;
  }
  FilePieces lexicon(kLexiconFile);
  if (!lexicon.IsOpen()) {
    std::fprintf(err, "sorvel: no lexicon (%s) in this directory\n", kLexiconFile);
    return kTrouble;
  }
  int code = kPrinted;
  std::string printed;
  for (const StrongsNumber& n : numbers) {
    const std::optional<LexiconEntry> entry = LookUpLexiconEntry(lexicon, n);
    if (!entry) {
      std::fprintf(err, "sorvel: the lexicon has no entry for %s\n", StrongsText(n).c_str());
      code = kNoEntry;
      continue;
    }
    // Testing the collected text instead of the loop's index keeps a missing first entry from
    // leaving a blank line at the top.
    if (!printed.empty()) printed += '\n';
    printed += EntryText(*entry);
  }
  // A short output may sit in the stream's buffer until it is flushed, so a full disk can show
  // only at fflush.
  if (std::fwrite(printed.data(), 1, printed.size(), out) != printed.size() ||
      std::fflush(out) != 0) {
    std::fputs("sorvel: cannot write the entries\n", err);
    return kTrouble;
  }
  return code;
}
