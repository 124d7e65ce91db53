// Lists a plain text file, or the lines of a help page made by a screen, and waits for
// one key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

void ShowHelpFile(std::string_view name);
void ShowHelpLines(const std::vector<std::string>& lines);
