// The character devices that are more than a name: the printer, reached through the
// system's print spooler, and the serial ports.
#pragma once

#include <sys/types.h>

#include <string_view>

// Starts the print spooler with a pipe to its input. 0 and the pipe's write end and the
// child's id, or a DOS error number (152 when the spooler cannot be started).
int StartPrinter(int& fd, pid_t& child);
// Closes the pipe and waits for the spooler: 0, or 160 when it did not succeed.
int FinishPrinter(int fd, pid_t child);

// Opens serial port 1..4 for writing: 0 and the descriptor, or a DOS error number.
int OpenSerialPort(int port, int& fd);

// Writes all of text to fd. 0, or the errno of the failure. A pipe whose reader has
// gone gives EPIPE rather than killing the program with SIGPIPE.
int WriteAll(int fd, std::string_view text);
