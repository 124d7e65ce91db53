// F in the study guide menu: the verses of the last search that found any become a new
// study guide, through the add dialogue.
#pragma once

#include <string_view>

// The guide file made for the add dialogue to read: the search as its title line, then
// one reference (or range of following verses) a line. Held in memory under this name
// (HoldText) and let go after the add.
inline constexpr std::string_view kKeptSearchFile = "~found~.sgf";

// True when a search of this run found verses that can be kept.
bool HaveSearchToKeep();
// Makes the guide file and runs the add dialogue with its name in the field: Enter adds
// the guide (selected afterwards, as after any add), Esc leaves the list as it was.
void KeepSearchAsGuide();
// The hint under the menu's key lines, shown while there is a search to keep.
void DrawKeepSearchHint();
