// What the file services share about failing: the DOS error number for a system error,
// the error stop for an operation that failed, and the count of operations that the
// fault injection of the tests works on.
#pragma once

#include <string>
#include <string_view>

enum class FileAction { kOpen, kRead, kWrite, kRename };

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
