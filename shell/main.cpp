// Program entry: the reader works in the current directory; `--find WORDS...` prints
// the verses found instead of opening the screen.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "console/terminal.h"
#include "shell/find_command.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--find")
    return RunFindCommand(argc - 2, argv + 2, stdout, stderr);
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
