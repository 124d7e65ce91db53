// The verse printer behind `sorvel REFERENCE...`. It reads the book list and the book
// files of the current directory through the same file services as the reader, but it
// never opens the terminal: the text goes to standard output as UTF-8, one verse a
// line with the lines of a long verse joined, and messages go to standard error, so it
// serves in pipes and scripts.
#include "shell/print_verses.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/file_services.h"
#include "console/locale_charset.h"
#include "navigation/book_picker.h"
#include "shell/globals.h"
#include "text/book_text.h"
#include "text/reference.h"
#include "text/translation.h"

namespace {

const char kUsage[] =
    "Usage: sorvel [REFERENCE... | --find [--count] WORDS... | --strongs NUMBER... |\n"
    "               --notes REFERENCE]\n"
    "  (for example: sorvel John 3:16 ps23, sorvel --find living water, or\n"
    "  sorvel --notes John 3:16)\n";

// No reference is written in more arguments than this, however the shell splits it
// ("1" "Cor" "13" ":" "4" "-" "7" is seven), so the grouping looks no further ahead.
constexpr size_t kMostArgumentsOfAReference = 16;

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool HasLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsAsciiLetter);
}

// True when a digit follows a letter in the text: the reference reader's book part has
// ended there, and only numbers and their signs may follow, until a list's separator or
// a range's mark lets another book begin.
bool NumbersBegun(std::string_view text) {
  const size_t letter =
      static_cast<size_t>(std::find_if(text.begin(), text.end(), IsAsciiLetter) - text.begin());
  return text.find_first_of("0123456789", letter) != std::string_view::npos;
}

bool IsWordTo(std::string_view text) {
  return text.size() == 2 && (text[0] == 't' || text[0] == 'T') &&
         (text[1] == 'o' || text[1] == 'O');
}

// True when a book may begin after the joined arguments and the next one: the text so
// far ends with "," ";" "-" or the word "to", or the next argument begins with one.
bool AnotherBookMayFollow(std::string_view joined, std::string_view next) {
  const size_t last = joined.find_last_not_of(" \t");
  if (last != std::string_view::npos &&
      std::string_view(",;-").find(joined[last]) != std::string_view::npos)
    return true;
  const size_t word = joined.find_last_of(" \t", last);
  if (last != std::string_view::npos && IsWordTo(joined.substr(word + 1, last - word))) return true;
  return !next.empty() && (std::string_view(",;-").find(next[0]) != std::string_view::npos ||
                           IsWordTo(next.substr(0, next.find_first_of(" \t"))));
}

// The arguments as the references they make: from each argument on, the most
// arguments that read as one list of references together, so "1" "Cor" "13:4-7" is one
// reference, "John" "3:16," "18" one list, and "jn3:16" "ps23" two references. An
// argument that starts no reference stands alone, as not one.
struct ArgumentGroup {
  std::string text;                  // CP437, the arguments joined by blanks
  std::vector<ReferenceSpan> spans;  // empty: not a reference
};

std::vector<ArgumentGroup> GroupReferences(const std::vector<std::string>& args) {
  std::vector<ArgumentGroup> groups;
  for (size_t i = 0; i < args.size();) {
    ArgumentGroup group{args[i], {}};
    size_t used = 1;
    std::string joined;
    for (size_t j = i; j < args.size() && j - i < kMostArgumentsOfAReference; ++j) {
      // Once the numbers have begun, an argument with a letter can be no part of them,
      // unless a list or a range goes on to another book, so no longer run of arguments
      // reads as a reference either.
      if (j > i && NumbersBegun(joined) && HasLetter(args[j]) &&
          !AnotherBookMayFollow(joined, args[j]))
        break;
      if (j > i) joined += ' ';
      joined += args[j];
      std::vector<ReferenceSpan> spans;
      if (ParseReferenceList(joined, spans)) {
        group = {joined, std::move(spans)};
        used = j - i + 1;
      }
    }
    groups.push_back(std::move(group));
    i += used;
  }
  return groups;
}

// How the messages name one part of a group: as typed when it is the whole group, else
// by its verses ("John 3:99").
std::string PartName(const ArgumentGroup& group, const ReferenceSpan& span) {
  return Cp437ToUtf8(group.spans.size() == 1 ? group.text : DisplaySpan(span));
}

// Prints the verses of one part, book by book; false when it names none. A range cut
// at the end of its chapter or book is told on `err`.
bool PrintPart(const ArgumentGroup& group, const ReferenceSpan& span, BookShelf& shelf,
               std::FILE* out, std::FILE* err) {
  bool printed = false;
  std::string text;
  for (int b = span.first.book; b <= span.last.book; ++b) {
    const BookText* book = shelf.Book(b);
    if (book == nullptr) continue;
    for (uint32_t v : VersesOf(*book, span)) {
      AppendPrintedVerse(*book, v, text);
      printed = true;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    text.clear();
    const size_t cut = b == span.last.book && printed ? CutEnd(*book, span) : BookText::kNoVerse;
    if (cut == BookText::kNoVerse) continue;
    const VersePlace& at = book->verses[cut].place;
    std::fflush(out);
    std::fprintf(err, "sorvel: %s stops at %s, the last verse of the %s\n",
                 PartName(group, span).c_str(),
                 Cp437ToUtf8(DisplayReference({at.book, at.chapter, at.verse, 0})).c_str(),
                 at.chapter == span.last.chapter ? "chapter" : "book");
  }
  return printed;
}

}  // namespace

std::string StopReason() {
  for (int row = kScreenRows; row >= 1; --row) {
    std::string text;
    for (int col = 1; col <= kScreenCols; ++col)
      text += static_cast<char>(Screen.cells[row - 1][col - 1].ch);
    if (text.starts_with("sorvel: ")) return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  return "sorvel: cannot read the data files";
}

int PrintVerses(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  for (const std::string& arg : args) {
    if (arg.starts_with("-") && arg.size() > 1) {
      std::fprintf(err, "sorvel: unknown option '%s'\n%s", arg.c_str(), kUsage);
      return kUsageError;
    }
  }
  const std::vector<std::string> typed = TypedArguments(args);
  const std::vector<ArgumentGroup> groups = GroupReferences(typed);
  bool anyReference = false;
  for (const ArgumentGroup& group : groups) anyReference = anyReference || !group.spans.empty();
  if (!anyReference) {
    if (!args.empty())
      std::fprintf(err, "sorvel: '%s' is not a Bible reference\n",
                   Cp437ToUtf8(groups.front().text).c_str());
    std::fputs(kUsage, err);
    return kUsageError;
  }
  if (!FileExists("sorvel.bkl")) {
    std::fputs(
        "sorvel: no book list (sorvel.bkl) in this directory: run sorvel in its data "
        "directory\n",
        err);
    return kNamedNothing;
  }
  bool namedNothing = false;
  bool notAReference = false;
  try {
    LoadBookList();
    // Each book is read once however many references name it, and only one book's
    // verses wait to be written at a time.
    BookShelf shelf(DefaultTranslation());
    for (const ArgumentGroup& group : groups) {
      if (group.spans.empty()) {
        std::fflush(out);
        std::fprintf(err, "sorvel: '%s' is not a Bible reference\n",
                     Cp437ToUtf8(group.text).c_str());
        notAReference = true;
      }
      for (const ReferenceSpan& span : group.spans) {
        if (PrintPart(group, span, shelf, out, err)) continue;
        std::fflush(out);
        std::fprintf(err, "sorvel: %s: no such verse here\n", PartName(group, span).c_str());
        namedNothing = true;
      }
    }
  } catch (const ProgramEnd&) {
    std::fflush(out);
    std::fprintf(err, "%s\n", StopReason().c_str());
    return kNamedNothing;
  }
  if (std::ferror(out) != 0 || std::fflush(out) != 0) {
    std::fputs("sorvel: cannot write the verses\n", err);
    return kCannotWriteOutput;
  }
  return notAReference ? kUsageError : namedNothing ? kNamedNothing : kPrintedAll;
}

std::vector<std::string> TypedArguments(const std::vector<std::string>& args) {
  const TerminalCharset charset = CharsetFromLocale();
  std::vector<std::string> typed;
  for (const std::string& arg : args) typed.push_back(TypedText(arg, charset));
  return typed;
}

std::string Cp437ToUtf8(const std::string& cp437) {
  std::string out;
  for (char c : cp437) {
    const auto code = static_cast<uint8_t>(c);
    if (code >= 32 && code < 127)
      out += c;
    else
      AppendCp437Utf8(out, code);
  }
  return out;
}

void AppendPrintedVerse(const BookText& book, size_t verse, std::string& out) {
  const size_t from = out.size();
  const VersePlace& place = book.verses[verse].place;
  out += BookAt(place.book).name;
  out += ' ';
  out += std::to_string(place.chapter);
  out += ':';
  out += std::to_string(place.verse);
  const size_t reference = out.size();
  out += ' ';
  AppendVerseText(book, verse, out);
  if (out.size() == reference + 1) out.resize(reference);  // no text: no blank after it
  // The line is CP437 so far; nearly always plain ASCII, which UTF-8 writes the same.
  const auto plain = [](char c) {
    return static_cast<uint8_t>(c) >= 32 && static_cast<uint8_t>(c) < 127;
  };
  if (!std::all_of(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), plain)) {
    const std::string line = out.substr(from);
    out.resize(from);
    out += Cp437ToUtf8(line);
  }
  out += '\n';
}
