// How file operations fail: the DOS error numbers, the I/O error stop, and the fault
// injection of the tests; and what the file services share about it, the DOS error
// number for a system error, the error stop for an operation that failed, and the count
// of operations that the fault injection works on.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

// DOS error numbers used by the program.
namespace ioerr {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidDrive = 15;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kFileNotOpen = 103;
constexpr int kFileNotOpenForInput = 104;
constexpr int kFileNotOpenForOutput = 105;
constexpr int kDriveNotReady = 152;
constexpr int kDeviceWriteFault = 160;
constexpr int kOutOfMemory = 203;
}  // namespace ioerr

// The I/O error stop: writes "Runtime error N" at the cursor and, on the next line, the
// file and the reason, then throws ProgramEnd{N}.
[[noreturn]] void IoErrorStop(int code, std::string_view name, std::string_view reason);

// Test-only fault injection: the nth file operation from now (1 = the next one) fails
// with the given DOS error number. 0 switches it off. FileOperations counts operations
// since the last reset, so a test can enumerate the steps of a command. The code
// kKillAtFault kills the process at that operation instead, as kill -9 would, for the
// crash tests that run a command in a child process.
constexpr int kKillAtFault = -9;
void InjectFileFault(int nth, int code);
int FileOperations();
// Test-only, for a slow disk: the next system call on the file of that DOS name (spelt
// as the program names it) stalls: `stall` runs inside the call, on the program's
// thread, while the call blocks, and the call then goes on.
void InjectFileStall(std::string_view name, void (*stall)());
// Clears any injected fault, stall and the operation count, and lets every held text go.
void ResetFileServices();

enum class FileAction { kOpen, kRead, kWrite, kRename };

// Runs the stall a test injected for the file of that DOS name, if any (and forgets it).
void StallIfInjected(std::string_view name);

// A system call on the file of that DOS name that may block on a slow disk (an open, a
// block read, a write, a flush to the disk): run as a BlockingCall, so the screen stays
// current while it blocks, with the stall a test injected for that file.
template <typename Call>
auto OnDisk(std::string_view name, Call call) {
  BlockingCall blocking;
  StallIfInjected(name);
  return call();
}

// Counts one file operation; the DOS error number to fail it with when a test injected
// a fault for it, else 0.
int CountFileOperation();

// The DOS error number for errno err. For ENOENT, path (a host path) decides between 2
// (the file is missing) and 3 (a directory above it is).
int DosErrorFromErrno(int err, FileAction action, const std::string& path = {});

// The I/O error stop for an operation: "sorvel: cannot VERB NAME: reason", the reason
// being the system's for err, or the DOS error's own when err is 0.
[[noreturn]] void FailFileOperation(int code, int err, const char* verb, std::string_view name);

// Flushes the directory entry of host path to the disk (after a rename), counted as a
// file operation: 0, or the DOS error number of a failed write with the errno behind it
// in err (0 for an injected fault).
int SyncDirectoryOf(const std::string& path, int& err);

// The scratch files that a signal ending erases: RememberScratch keeps a host path and
// gives its slot (-1 when none is free or the path is too long), ForgetScratch lets the
// slot go again.
int RememberScratch(const std::string& path);
void ForgetScratch(int slot);

// Lets the text held under name go (HoldText), when there is one.
void DropHeldText(std::string_view name);
// Lets every held text go.
void DropHeldTexts();
