// The word search without the screen: the book list is read as at start-up, the search
// runs over the book files as F in the pager runs it, and the verses go to standard
// output as `sorvel REFERENCE...` prints them (UTF-8, LF line ends), for pipes and
// scripts. A book file that is there but cannot be read, and standard output that
// cannot be written, are errors with exit codes of their own: a pipe or a script must
// not take a short answer for the whole one.
#include "shell/find_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "navigation/book_picker.h"
#include "navigation/word_search.h"
#include "shell/globals.h"
#include "shell/print_verses.h"

namespace {

constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kTrouble = 2;  // no word, too many, no book list, a book that cannot be read

size_t WordCount(const SearchQuery& query) {
  size_t words = 0;
  for (const SearchClause& clause : query.clauses)
    for (const SearchTerm& term : clause.either) words += term.words.size();
  return words;
}

// What stands where a book file should be, in the user's words.
std::string WhyUnreadable(const std::string& hostPath) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  if (S_ISFIFO(st.st_mode)) return "it is a named pipe";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
  if (S_ISSOCK(st.st_mode)) return "it is a socket";
  if (access(hostPath.c_str(), R_OK) != 0) return std::strerror(errno);
  if (static_cast<size_t>(st.st_size) > kDocumentMemoryLimit) return "it is too large for a book";
  return "it cannot be read";
}
// The printed verses go out in pieces of about this size, so that a search of a common
// word does not hold all it found.
constexpr size_t kWriteAfter = 64 * 1024;

// An argument as a part of the search text. One that holds a blank is a phrase, as a
// shell user means it ("living water" in quotes on the command line), unless it already
// says what it is with the search's own quotes or "|"; a range at its end stays a range
// ("living water in john").
std::string AsSearchWords(const std::string& arg) {
  if (arg.find_first_of(" \t") == std::string::npos ||
      arg.find_first_of("\"|") != std::string::npos)
    return arg;
  const size_t range = SearchRangeStart(arg);
  std::string words = arg.substr(0, range);
  while (!words.empty() && (words.back() == ' ' || words.back() == '\t')) words.pop_back();
  if (words.find_first_of(" \t") == std::string::npos) return arg;
  return "\"" + words + "\"" + (range == std::string::npos ? "" : " " + arg.substr(range));
}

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
    text += AsSearchWords(word);
  }
  SearchQuery query;
  if (!ParseSearch(text, query)) {
    std::fputs("sorvel: --find needs a word to look for\n", err);
    return kTrouble;
  }
  // Each word costs a pass over its verses and a test in every verse tried, so a query
  // of thousands would run for minutes: more than a screen line holds is refused.
  if (WordCount(query) > kMostSearchWords) {
    std::fprintf(err, "sorvel: --find takes at most %zu words (this search has %zu)\n",
                 kMostSearchWords, WordCount(query));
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
  if (!query.notABook.empty())
    std::fprintf(err, "sorvel: \"%s\" is not a book: searched as words\n",
                 Cp437ToUtf8(query.notABook).c_str());
  try {
    if (!RangeNamesVerses(query)) {
      std::fprintf(err, "sorvel: %s: no such verse here\n",
                   Cp437ToUtf8(text.substr(SearchRangeStart(text) + 3)).c_str());
      return kTrouble;
    }
  } catch (const ProgramEnd&) {
    std::fprintf(err, "%s\n", StopReason().c_str());
    return kTrouble;
  }
  size_t found = 0;
  bool written = true;
  std::vector<std::string> unread;
  try {
    if (countOnly) {
      found = CountFoundVerses(query, &unread);
      const std::string printed = std::to_string(found) + "\n";
      written = std::fwrite(printed.data(), 1, printed.size(), out) == printed.size();
    } else {
      std::string printed;
      const auto write = [&]() {
        if (written)
          written = std::fwrite(printed.data(), 1, printed.size(), out) == printed.size();
        printed.clear();
      };
      unread = ForEachFoundVerse(query, [&](const VerseHit& hit) {
        AppendPrintedVerse(*hit.book, hit.verse, printed);
        ++found;
        if (printed.size() >= kWriteAfter) write();
      });
      write();
    }
  } catch (const ProgramEnd&) {
    std::fflush(out);
    std::fprintf(err, "%s\n", StopReason().c_str());
    return kTrouble;
  }
  if (!written || std::fflush(out) != 0) {
    std::fputs("sorvel: cannot write the verses found\n", err);
    return kCannotWriteOutput;
  }
  // The verses of the books that could be read are out; the answer is still short.
  for (const std::string& name : unread) {
    const std::string path = HostPath(name);
    std::fprintf(err, "sorvel: cannot read the book file %s: %s\n",
                 (path.empty() ? name : path).c_str(), WhyUnreadable(path).c_str());
  }
  if (!unread.empty()) return kTrouble;
  return found == 0 ? kNothingFound : kFound;
}
