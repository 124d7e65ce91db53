// Writing a study guide to a file or device, and the keep-compiled option.
#pragma once

#include "console/file_services.h"

void WriteGuide();
void GuideOptions();

// The guide file format, shared with the save before a remove. WriteGuideText writes
// guide n to an open target: its title as the list holds it, then every line of its
// source n.sgl unchanged, so that the file can be added again; 0 or the DOS error number
// of the first failed write, after which nothing more is written. FinishGuideFile closes
// the target and gives the first error of writing or closing. ShowSaveError tells a
// failure to make or write a guide file on a row, blinking, with the warning.
int WriteGuideText(TextFile& out, int guide);
int FinishGuideFile(TextFile& out, int code);
void ShowSaveError(int row, int code);
