// The configuration file "sorvel.cfg": read at start-up, rewritten at exit and by the
// study guide option, with comments and unknown lines kept in place.
#pragma once

void ReadConfig();
// Records LastFileRead, CurrentGuide and LastLineRead, which the shutdown sets first, and
// the display settings (the added words dim, the words of Christ red).
void SaveConfig();
void ToggleKeepCompiled();
