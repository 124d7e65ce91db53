// Start-up, the main loop between the pager and the book picker, and shutdown.
#pragma once

void StartUp();
// Chooses the first document from LastFileRead (sets CurrentBook or PendingGuide).
void ChooseFirstDocument();
// The pager / book picker loop; ends only by ProgramEnd.
[[noreturn]] void RunMainLoop();
// The shutdown steps, run at the top once a screen's Alt-X (ShutDownRequest) has
// unwound there: title screen, clean-up of compiled guides, configuration saved. The run
// then ends with exit code 0, unless one of the steps stops with an I/O error.
void ShutDown();

// A whole run in the current directory on the installed console backend: start-up, the
// first load, the main loop. Returns the exit code once the run has unwound (0 after
// Alt-X, the error number after an I/O error stop, 255 after Ctrl-Break).
int RunProgram();
