// The word search without the screen: the book list is read as at start-up, the search
// runs over the book files as F in the pager runs it, and the verses go to standard
// output as `sorvel REFERENCE...` prints them (UTF-8, LF line ends), for pipes and
// scripts.
#include "shell/find_command.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "navigation/book_picker.h"
#include "navigation/word_search.h"
#include "shell/print_verses.h"

namespace {

constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kTrouble = 2;
// The printed verses go out in pieces of about this size, so that a search of a common
// word does not hold all it found.
constexpr size_t kWriteAfter = 64 * 1024;

}  // namespace

int RunFindCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  bool countOnly = false;
  std::vector<std::string> words;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--count")
      countOnly = true;
    else
      words.emplace_back(arg);
  }
  std::string text;
  for (const std::string& word : TypedArguments(words)) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  SearchQuery query;
  if (!ParseSearch(text, query)) {
    std::fputs("sorvel: --find needs a word to look for\n", err);
    return kTrouble;
  }
  if (!FileExists("sorvel.bkl")) {
    std::fputs("sorvel: no book list (sorvel.bkl) in this directory\n", err);
    return kTrouble;
  }
  try {
    LoadBookList();
  } catch (const ProgramEnd&) {
    std::fputs("sorvel: cannot read the book list (sorvel.bkl)\n", err);
    return kTrouble;
  }
  size_t found = 0;
  bool written = true;
  try {
    if (countOnly) {
      found = CountFoundVerses(query);
      const std::string printed = std::to_string(found) + "\n";
      written = std::fwrite(printed.data(), 1, printed.size(), out) == printed.size();
    } else {
      std::string printed;
      const auto write = [&]() {
        if (written)
          written = std::fwrite(printed.data(), 1, printed.size(), out) == printed.size();
        printed.clear();
      };
      ForEachFoundVerse(query, [&](const VerseHit& hit) {
        AppendPrintedVerse(*hit.book, hit.verse, printed);
        ++found;
        if (printed.size() >= kWriteAfter) write();
      });
      write();
    }
  } catch (const ProgramEnd&) {
    std::fflush(out);
    std::fputs("sorvel: cannot read the book files\n", err);
    return kTrouble;
  }
  if (!written || std::fflush(out) != 0) {
    std::fputs("sorvel: cannot write the verses found\n", err);
    return kTrouble;
  }
  return found == 0 ? kNothingFound : kFound;
}
