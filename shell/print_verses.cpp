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
    "Usage: sorvel [REFERENCE... | --find [--count] WORDS...]\n"
    "  (for example: sorvel John 3:16 ps23, or sorvel --find living water)\n";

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
// ended there, and only numbers and their signs may follow.
bool NumbersBegun(std::string_view text) {
  const size_t letter =
      static_cast<size_t>(std::find_if(text.begin(), text.end(), IsAsciiLetter) - text.begin());
  return text.find_first_of("0123456789", letter) != std::string_view::npos;
}

// Groups the arguments into references: from each argument on, the most arguments that
// read as one reference together, so "1" "Cor" "13:4-7" is one reference and "jn3:16"
// "ps23" are two. False with the offending argument when one starts no reference.
bool GroupReferences(const std::vector<std::string>& args, std::vector<BibleRef>& refs,
                     std::vector<std::string>& texts, std::string& bad) {
  for (size_t i = 0; i < args.size();) {
    size_t used = 0;
    BibleRef ref{};
    std::string joined;
    std::string text;
    for (size_t j = i; j < args.size() && j - i < kMostArgumentsOfAReference; ++j) {
      // Once the numbers have begun, an argument with a letter can be no part of them,
      // so no longer run of arguments reads as a reference either.
      if (j > i && NumbersBegun(joined) && HasLetter(args[j])) break;
      if (j > i) joined += ' ';
      joined += args[j];
      BibleRef candidate{};
      if (ParseReference(joined, candidate)) {
        ref = candidate;
        used = j - i + 1;
        text = joined;
      }
    }
    if (used == 0) {
      bad = args[i];
      return false;
    }
    refs.push_back(ref);
    texts.push_back(std::move(text));
    i += used;
  }
  return true;
}

// The reason an error stop gave: the "sorvel: ..." line it left on the screen model.
std::string StopReason() {
  for (int row = kScreenRows; row >= 1; --row) {
    std::string text;
    for (int col = 1; col <= kScreenCols; ++col)
      text += static_cast<char>(Screen.cells[row - 1][col - 1].ch);
    if (text.starts_with("sorvel: ")) return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  return "sorvel: cannot read the data files";
}

}  // namespace

int PrintVerses(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  for (const std::string& arg : args) {
    if (arg.starts_with("-") && arg.size() > 1) {
      std::fprintf(err, "sorvel: unknown option '%s'\n%s", arg.c_str(), kUsage);
      return kUsageError;
    }
  }
  const std::vector<std::string> typed = TypedArguments(args);
  std::vector<BibleRef> refs;
  std::vector<std::string> texts;
  std::string bad;
  if (args.empty() || !GroupReferences(typed, refs, texts, bad)) {
    if (!args.empty())
      std::fprintf(err, "sorvel: '%s' is not a Bible reference\n", Cp437ToUtf8(bad).c_str());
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
  int code = kPrintedAll;
  try {
    LoadBookList();
    // Each book is read once however many references name it, and only one reference's
    // verses wait to be written at a time.
    BookShelf shelf(DefaultTranslation());
    std::string printed;
    for (size_t i = 0; i < refs.size(); ++i) {
      const BookText* book = shelf.Book(refs[i].book);
      const std::vector<uint32_t> verses =
          book == nullptr ? std::vector<uint32_t>() : VersesOf(*book, refs[i]);
      for (uint32_t v : verses) AppendPrintedVerse(*book, v, printed);
      std::fwrite(printed.data(), 1, printed.size(), out);
      printed.clear();
      if (!verses.empty()) continue;
      std::fflush(out);
      std::fprintf(err, "sorvel: %s: no such verse here\n", Cp437ToUtf8(texts[i]).c_str());
      code = kNamedNothing;
    }
  } catch (const ProgramEnd&) {
    std::fflush(out);
    std::fprintf(err, "%s\n", StopReason().c_str());
    return kNamedNothing;
  }
  if (std::ferror(out) != 0 || std::fflush(out) != 0) {
    std::fputs("sorvel: cannot write the verses\n", err);
    return kNamedNothing;
  }
  return code;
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
