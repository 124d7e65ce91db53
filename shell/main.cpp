// Program entry: Sorvel works in the current directory. Without arguments it is the
// full-screen reader; with references as arguments it prints their verses instead and
// never opens the terminal.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "shell/print_verses.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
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
