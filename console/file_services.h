// File services over the host's file system, with DOS habits: names compared without
// regard to case (backslash or slash between parts), CR LF written, CR / LF / CR LF and
// Ctrl-Z understood when reading, the character devices (NUL, CON, PRN, LPT1-3, COM1-4,
// AUX), and DOS error numbers. A failure that the caller does not test for ends the run
// with the I/O error stop: "Runtime error N" at the cursor, then ProgramEnd{N}.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The DOS error numbers, the I/O error stop and the tests' fault injection, which the
// callers of the file services use as well.
#include "console/file_errors.h"

struct TextFileImpl;

// An open text file or device. Closed by Close or, on the way out of an error stop, by
// its destructor.
struct TextFile {
  TextFile();
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  std::unique_ptr<TextFileImpl> impl;
};

// Opening. Each stops the run on failure, except the Try form, which returns the DOS
// error number (0 on success) and leaves the file closed on failure.
void OpenRead(TextFile& f, std::string_view name);
void CreateText(TextFile& f, std::string_view name);  // an existing file is emptied
int TryCreateText(TextFile& f, std::string_view name);
// A target the user named (an export, a written or saved guide), replaced whole or not
// at all: a device is opened as TryCreateText opens it; for a file, the text goes to a
// scratch file beside it (beside the file a symbolic link points to), which takes the
// target's place, with its permission bits, only when TryClose has flushed it to the
// disk. A failure anywhere, or closing any other way, erases the scratch file and leaves
// the target as it was. A character device of the host named by its path is written
// as it is. Anything else that is not a regular file (a named pipe, a socket, a
// directory) and a read-only file are refused at once with error 5.
int TryCreateWhole(TextFile& f, std::string_view name);
// Opens for reading; 0 or the DOS error number, the file closed on failure.
int TryOpenRead(TextFile& f, std::string_view name);
void OpenAppend(TextFile& f, std::string_view name);  // creates a missing file
// Opens a text to be written into memory: closing holds it under the name (HoldText
// below), where it reads as a file of that name would. Nothing reaches the disk.
void CreateHeld(TextFile& f, std::string_view name);
void Close(TextFile& f);
// Flushes the written data to the disk itself before closing, for the file that is about
// to replace another one.
void CloseDurably(TextFile& f);
bool IsOpen(const TextFile& f);

// Reading. ReadText copies at most n characters of the current line and stops before
// the line end; ReadLine does that and then skips the rest of the line.
std::string ReadText(TextFile& f, int n);
// 26 at the end of the file; 13 at a line end, which stays in place for SkipLine.
uint8_t ReadChar(TextFile& f);
void SkipLine(TextFile& f);
bool AtEnd(TextFile& f);
std::string ReadLine(TextFile& f, int n = 255);
// The rest of the file as it stands, up to its end or a Ctrl-Z, line ends and all,
// appended to `bytes` in one piece: for a reader that splits a whole file into lines
// itself. The blocks are read, counted and kept on screen as for the reads above. False
// when the rest holds more than `limit` characters; reading then stops at the limit.
bool ReadRest(TextFile& f, std::string& bytes, size_t limit);
// The `length` characters from `offset` of a file open for reading (a regular file or a
// held text), in place of what `bytes` held, whatever has been read from it before and
// without moving where the next read goes: for a data file whose index gives where each
// of its records stands. False, with `bytes` empty, when the file ends before that.
bool ReadPiece(TextFile& f, uint64_t offset, size_t length, std::string& bytes);

// Writing.
void Write(TextFile& f, std::string_view text);
void WriteLine(TextFile& f, std::string_view text = {});  // the text, then CR LF
// The testing forms for a target the user named: 0 or the DOS error number. TryClose
// closes the file in either case.
int TryWrite(TextFile& f, std::string_view text);
int TryClose(TextFile& f);

// Whole-file operations on closed files, by DOS name.
void EraseFile(std::string_view name);
void RenameFile(std::string_view from, std::string_view to);  // fails onto an existing name
// Puts a completely written scratch file in the place of target in one step, so that a
// crash leaves either the old or the new content under the target's name. The new file
// keeps the old one's permission bits (and owner, where allowed); a target that is a
// symbolic link is replaced where the link points, so the link stays. A read-only
// target is refused with error 5, as erasing it would have been.
void ReplaceFile(std::string_view scratch, std::string_view target);
int TryEraseFile(std::string_view name);  // 0 or the DOS error number

// A file written under a scratch name that takes its target's place only when it is
// complete: Commit flushes it to the disk and replaces the target in one step. Leaving
// any other way (an error stop, an operation given up) erases the scratch file, so a
// half-written file never stands under the target's name nor is left behind.
struct ScratchFile {
  explicit ScratchFile(std::string_view scratchName) : name(scratchName) {}
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  void Create();                         // an existing scratch file is emptied
  void Commit(std::string_view target);  // CloseDurably, then ReplaceFile
  // The same in memory (CreateHeld): Commit holds the text under the target's name, and
  // neither the scratch name nor the target is touched on the disk.
  void CreateHeld();
  TextFile file;
  std::string name;
  bool created = false;
  bool held = false;
  int slot = -1;  // its place among the scratch files a signal ending erases
};

bool FileExists(std::string_view name);

// A text that lives in memory, with the process that made it, under a name of its own
// (a tilde name, which no file of the user's has): OpenRead, TryOpenRead and FileExists
// take it as a file of that name, and TryEraseFile lets it go. The results of a word
// search live so, readable by the loader and the export as any document is, and never
// shared with another run through the disk. HeldText gives it, or null.
void HoldText(std::string_view name, std::string text);
const std::string* HeldText(std::string_view name);

// Erases the scratch files of the rewrites and whole-file targets under way. Only
// async-signal-safe calls: for the handler of a signal that ends the run.
void EraseScratchFilesAfterSignal();

// The normal files of the working directory that match a DOS wildcard such as "*.CSG",
// without regard to case, one per call; false when there are no more.
struct FindState {
  std::vector<std::string> names;
  size_t next = 0;
};
bool FindFirst(std::string_view pattern, FindState& state, std::string& name);
bool FindNext(FindState& state, std::string& name);

// The host path that a DOS name stands for (existing parts matched without regard to
// case); empty for a device name and for a name with a drive prefix.
std::string HostPath(std::string_view name);
