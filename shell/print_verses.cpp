// The verse printer behind `sorvel REFERENCE...`. It reads the book list and the book
// files of the current directory through the same file services as the reader, but it
// never opens the terminal: the text goes to standard output as UTF-8, one verse a
// line with the lines of a long verse joined, and messages go to standard error, so it
// serves in pipes and scripts.
#include "shell/print_verses.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/file_services.h"
#include "console/locale_charset.h"
#include "navigation/book_picker.h"
#include "navigation/reference.h"
#include "reader/goto.h"
#include "shell/globals.h"

namespace {

const char kUsage[] =
    "Usage: sorvel [REFERENCE... | --find [--count] WORDS...]\n"
    "  (for example: sorvel John 3:16 ps23, or sorvel --find living water)\n";

struct Verse {
  int chapter;
  int verse;
  std::string text;  // CP437, the lines of the verse joined by single blanks
};

// The verses of a book file in order: a line that begins with the marker 31 starts a
// verse, any other line continues the one before it.
std::vector<Verse> ReadVerses(const std::string& path) {
  std::vector<Verse> verses;
  TextFile file;
  OpenRead(file, path);
  while (!AtEnd(file)) {
    std::string line = ReadLine(file, 255);
    if (line.empty()) continue;
    const bool starts = line[0] == '\x1f';
    line.erase(0, 1);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    BibleRef ref{};
    if (starts && VerseLineReference(line, ref)) {
      const size_t text = line.find(' ', 4);
      verses.push_back({ref.chapter, ref.verse,
                        text == std::string::npos ? std::string() : line.substr(text + 1)});
    } else if (!verses.empty() && !line.empty()) {
      std::string& text = verses.back().text;
      text += text.empty() ? line : " " + line;
    }
  }
  Close(file);
  return verses;
}

bool Selected(const BibleRef& ref, const Verse& v) {
  if (ref.chapter == 0) return true;
  if (v.chapter != ref.chapter) return false;
  if (ref.verse == 0) return true;
  const int last = ref.lastVerse == 0 ? ref.verse : ref.lastVerse;
  return v.verse >= ref.verse && v.verse <= last;
}

// Prints the verses of one reference; false when it names none.
bool PrintReference(const BibleRef& ref, std::FILE* out) {
  bool printed = false;
  for (const Verse& v : ReadVerses("kjv\\" + BookAt(ref.book).code + ".txt")) {
    if (!Selected(ref, v)) continue;
    const std::string line = PrintedVerseLine(ref.book, v.chapter, v.verse, v.text);
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    printed = true;
  }
  return printed;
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
    for (size_t j = i; j < args.size(); ++j) {
      joined += (j == i ? "" : " ") + args[j];
      BibleRef candidate{};
      if (ParseReference(joined, candidate)) {
        ref = candidate;
        used = j - i + 1;
      }
    }
    if (used == 0) {
      bad = args[i];
      return false;
    }
    refs.push_back(ref);
    std::string text;
    for (size_t j = i; j < i + used; ++j) text += (j == i ? "" : " ") + args[j];
    texts.push_back(text);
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
  std::vector<std::string> typed;
  for (const std::string& arg : args) typed.push_back(TypedArgument(arg));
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
    for (size_t i = 0; i < refs.size(); ++i) {
      if (FileExists("kjv\\" + BookAt(refs[i].book).code + ".txt") && PrintReference(refs[i], out))
        continue;
      std::fflush(out);
      std::fprintf(err, "sorvel: %s: no such verse here\n", Cp437ToUtf8(texts[i]).c_str());
      code = kNamedNothing;
    }
  } catch (const ProgramEnd&) {
    std::fflush(out);
    std::fprintf(err, "%s\n", StopReason().c_str());
    return kNamedNothing;
  }
  if (std::fflush(out) != 0) {
    std::fputs("sorvel: cannot write the verses\n", err);
    return kNamedNothing;
  }
  return code;
}

std::string TypedArgument(const std::string& arg) {
  return TypedText(arg, CharsetFromLocale());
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

std::string PrintedVerseLine(int book, int chapter, int verse, const std::string& text) {
  return Cp437ToUtf8(BookAt(book).name + " " + std::to_string(chapter) + ":" +
                     std::to_string(verse) + (text.empty() ? "" : " " + text));
}
