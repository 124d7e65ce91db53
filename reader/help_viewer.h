// Lists a plain text file on the screen and waits for one key.
#pragma once

#include <string_view>

void ShowHelpFile(std::string_view name);
