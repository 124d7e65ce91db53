// The console on a real terminal: termios raw mode, ANSI/VT output diffed against a
// shadow of what the terminal shows, key sequences decoded into keys, tones on the
// terminal bell. The alternate screen is never used, so the last screen stays visible
// after the program ends.
#pragma once

#include <memory>
#include <string>

#include "console/console.h"

// Opens the controlling terminal on standard input and output. Returns null, with a
// reason in `why`, when they are not a terminal.
std::unique_ptr<ConsoleBackend> OpenTerminalConsole(std::string& why);
