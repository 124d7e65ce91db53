// The configuration file "sorvel.cfg": read at start-up, rewritten at exit and by the
// study guide option, with comments and unknown lines kept in place.
#pragma once

void ReadConfig();
void SaveConfig();
void ToggleKeepCompiled();
