// Program entry: Sorvel takes no arguments and works in the current directory.
#include <cstdio>
#include <memory>
#include <string>

#include "console/terminal.h"
#include "shell/startup.h"

int main() {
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
