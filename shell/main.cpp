// Program entry: Sorvel works in the current directory. Without arguments it is the
// full-screen reader; with references as arguments it prints their verses, and with
// `--find WORDS...` the verses found, and with `--notes REFERENCE` a verse's notes,
// instead, and never opens the terminal.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"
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
  if (argc >= 2 && std::string_view(argv[1]) == "--find")
    return RunFindCommand(argc - 2, argv + 2, stdout, stderr);
  if (argc >= 2 && std::string_view(argv[1]) == "--strongs")
    return RunStrongsCommand(argc - 2, argv + 2, stdout, stderr);
  if (argc >= 2 && std::string_view(argv[1]) == "--notes")
    return RunNotesCommand(argc - 2, argv + 2, stdout, stderr);
  if (argc > 1) return PrintVerses(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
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
