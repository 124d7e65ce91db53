// Program entry: Sorvel works in the current directory. Without arguments it is the
// full-screen reader; with references as arguments it prints their verses, and with
// `--find WORDS...` the verses found, and with `--notes REFERENCE` a verse's notes,
// instead, and never opens the terminal; `--bible` and `--parallel` before them say which
// translations.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"
#include "shell/bible_options.h"
#include "shell/find_command.h"
#include "shell/notes_command.h"
#include "shell/print_verses.h"
#include "shell/startup.h"
#include "shell/strongs_command.h"

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) would kill the program at the write that reaches it,
  // the terminal left raw and a scratch file left; ignored, it fails that write with
  // EFBIG, which every writer reports as the full disk it amounts to.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  BibleChoice choice;
  std::string error;
  if (!TakeBibleOptions(args, choice, error)) {
    std::fprintf(stderr, "sorvel: %s\n", error.c_str());
    return kUsageError;
  }
  if (!args.empty() && args[0] == "--find") {
    std::vector<const char*> words;
    for (size_t i = 1; i < args.size(); ++i) words.push_back(args[i].c_str());
    return RunFindCommand(static_cast<int>(words.size()), words.data(), stdout, stderr, choice);
  }
  // The lexicon and the notes are the same whatever the translation.
  if (!args.empty() && (args[0] == "--strongs" || args[0] == "--notes")) {
    std::vector<const char*> rest;
    for (size_t i = 1; i < args.size(); ++i) rest.push_back(args[i].c_str());
    const int count = static_cast<int>(rest.size());
    return args[0] == "--strongs" ? RunStrongsCommand(count, rest.data(), stdout, stderr)
                                  : RunNotesCommand(count, rest.data(), stdout, stderr);
  }
  // Options alone print nothing: PrintVerses tells how the command is used.
  if (argc > 1) return PrintVerses(args, stdout, stderr, choice);
  std::string why;
  std::unique_ptr<ConsoleBackend> terminal = OpenTerminalConsole(why);
  if (!terminal) {
    std::fprintf(stderr, "sorvel: %s\n", why.c_str());
    return 1;
  }
  UseBackend(terminal.get());
  int code = RunProgram();
  terminal.reset();  // gives the terminal back, the last screen left standing
  return code;
}
