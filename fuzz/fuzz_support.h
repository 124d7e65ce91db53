// What every fuzz target shares: a private working directory for the run, emptied
// before each input; the headless console with plenty of Enter keys for the prompts
// that a bad file can raise; and the two ways a call may end besides returning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless.h"

namespace fuzz {

// Makes the process's working directory a fresh temporary one (once), then empties it and
// gives the program a fresh start: global state reset, file services reset, a new
// headless console holding `enters` Enter keys.
HeadlessConsole& FreshRun(int enters = 200);
// The same without a console: the caller installs its own.
void FreshState();

// Writes a file of the working directory (parent directories made as needed).
void Put(std::string_view name, std::string_view bytes);
bool Has(std::string_view name);
std::string Get(std::string_view name);

// Runs one call of the program. An I/O error stop (ProgramEnd) is a legitimate end; a
// screen that asks for more keys than the harness gave is the harness's fault and aborts.
// Returns true when the call returned normally.
bool Call(const std::function<void()>& call);

// Cuts the input into at most `parts` pieces at each "\n@@\n"; missing pieces are empty.
std::vector<std::string> Split(const uint8_t* data, size_t size, size_t parts);

// Stops the run loudly: a broken invariant is a finding like a crash. The fuzzers abort;
// the regression replay in the tests installs a handler that throws instead, so that
// one bad input fails one test rather than the whole test binary.
[[noreturn]] void Fail(const std::string& what);
using FailHandler = void (*)(const std::string& what);
void SetFailHandler(FailHandler handler);

// The document the navigation targets need loaded: book 1 (GEN) of a few verses, with
// the page on its first line.
void LoadSmallBook();

}  // namespace fuzz
