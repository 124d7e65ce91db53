// Writing a study guide to a file or device, and the keep-compiled option.
#pragma once

#include "console/files.h"

void WriteGuide();
void GuideOptions();

// Writes guide n in the guide file format to an open target: its title as the list
// holds it, then every line of its source n.sgl unchanged, so that the file can be added
// again. Shared with the save before a remove.
void WriteGuideText(TextFile& out, int guide);
