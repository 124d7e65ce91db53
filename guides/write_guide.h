// Writing a study guide to a file or device, and the keep-compiled option.
#pragma once

#include <string>
#include <string_view>

#include "console/file_services.h"

void WriteGuide();
void GuideOptions();

// The guide file format, shared with the save before a remove. WriteGuideText writes
// guide n to an open target: its title as the list holds it, then every line of its
// open source n.sgl unchanged, so that the file can be added again; 0 or the DOS error
// number of the first failed write, after which nothing more is written. FinishGuideFile
// closes the target and gives the first error of writing or closing. ShowSaveError tells
// a failure to make or write a guide file on a row, blinking, with the warning.
int WriteGuideText(TextFile& out, TextFile& source, int guide);
int FinishGuideFile(TextFile& out, int code);
void ShowSaveError(int row, int code);

// Writes guide n to the file or device the user named, for W and for the save before a
// remove: the busy message blinking on the row while it writes, a form feed line at the
// end when asked. A missing source is the I/O error stop, with the target untouched.
// One of the program's own files is refused, an existing
// file is replaced whole or not at all, and a refusal or failure is told on the row
// with the warning. True when the guide was written.
bool WriteGuideTo(int guide, const std::string& name, int row, std::string_view busy,
                  bool formFeed);
