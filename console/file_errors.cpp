// Failing the DOS way: error numbers from the system's errno, the error stop with its
// two lines, and the fault injection switch that the tests use to make any one file
// operation fail.
//
// The error numbers: a missing file is 2 and a missing directory on the way to it 3
// (ENOTDIR and a name too long are 3 as well); no descriptor left is 4; whatever the
// system refuses (permissions, a read-only file system, a directory where a file was
// meant, a rename onto an existing name) is 5; a full disk or quota is 101; a device that
// is not there is 152 and one that fails while written 160; lack of memory is 203. Any
// other failure is 100 on reading, 101 on writing and 5 otherwise.
#include "console/file_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/console.h"

namespace {

// Fault injection: the operation numbered faultAt (counted from the last
// InjectFileFault) fails with faultCode.
int operations = 0;
int faultAt = 0;
int faultCode = 0;
// The stall of a slow disk: the file whose next system call stalls, and how.
std::string stallName;
void (*stallAction)() = nullptr;

// Whether a directory above host path exists; decides between 2 and 3 for ENOENT.
bool ParentExists(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The reason given for an injected fault or for a failure with no errno behind it.
const char* DosReason(int code) {
  switch (code) {
    case ioerr::kFileNotFound:
      return "File not found";
    case ioerr::kPathNotFound:
      return "Path not found";
    case ioerr::kTooManyOpenFiles:
      return "Too many open files";
    case ioerr::kAccessDenied:
      return "Access denied";
    case ioerr::kInvalidDrive:
      return "Invalid drive (drive letters are not used here)";
    case ioerr::kDiskReadError:
      return "Disk read error";
    case ioerr::kDiskWriteError:
      return "Disk write error";
    case ioerr::kFileNotOpen:
      return "File not open";
    case ioerr::kFileNotOpenForInput:
      return "File not open for input";
    case ioerr::kFileNotOpenForOutput:
      return "File not open for output";
    case ioerr::kDriveNotReady:
      return "Device not ready";
    case ioerr::kDeviceWriteFault:
      return "Device write fault";
    case ioerr::kOutOfMemory:
      return "Out of memory";
    default:
      return "I/O error";
  }
}

// The stop's two lines start at column 1 of the whole screen: on the cursor's row when
// the cursor stands at its window's left edge, else on the row below. Written where a
// dialogue left the cursor (after a field, inside the export box), they would otherwise
// wrap at the window's edge and the error number could be broken over two rows.
void StartStopMessage() {
  const int row = Screen.winTop + CursorRow() - 1;
  const bool atLeftEdge = CursorColumn() == 1;
  SetWindow(1, 1, kScreenCols, kScreenRows);
  MoveCursor(1, row);
  if (!atLeftEdge) NewLine();
}

[[noreturn]] void EndRun(int code, const std::string& detail) {
  StartStopMessage();
  WriteText("Runtime error " + std::to_string(code));
  NewLine();
  WriteText("sorvel: " + detail);
  NewLine();
  throw ProgramEnd{code};
}

}  // namespace

// Which calls count is told at the top of file_services.cpp.
int CountFileOperation() {
  ++operations;
  if (faultAt != 0 && operations == faultAt) {
    faultAt = 0;
    if (faultCode == kKillAtFault) raise(SIGKILL);
    return faultCode;
  }
  return 0;
}

// The DOS error number for a system error.
int DosErrorFromErrno(int err, FileAction action, const std::string& path) {
  switch (err) {
    case ENOENT:
      return ParentExists(path) ? ioerr::kFileNotFound : ioerr::kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ioerr::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return ioerr::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
    case EBUSY:
    case ENOTEMPTY:
      return ioerr::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ioerr::kDiskWriteError;
    case ENXIO:
    case ENODEV:
      return ioerr::kDriveNotReady;
    case ENOMEM:
      return ioerr::kOutOfMemory;
    case EPIPE:
      return ioerr::kDeviceWriteFault;
    case EIO:
      return action == FileAction::kRead ? ioerr::kDiskReadError : ioerr::kDiskWriteError;
    default:
      if (action == FileAction::kRead) return ioerr::kDiskReadError;
      if (action == FileAction::kWrite) return ioerr::kDiskWriteError;
      return ioerr::kAccessDenied;
  }
}

// The stop for a failed operation: "sorvel: cannot open NAME: reason".
void FailFileOperation(int code, int err, const char* verb, std::string_view name) {
  std::string detail = "cannot ";
  detail += verb;
  if (!name.empty()) {
    detail += ' ';
    detail += name;
  }
  detail += ": ";
  detail += err != 0 ? strerror(err) : DosReason(code);
  EndRun(code, detail);
}

// The second line is "sorvel: NAME: reason", or "sorvel: reason" without a name.
void IoErrorStop(int code, std::string_view name, std::string_view reason) {
  std::string detail;
  if (!name.empty()) {
    detail += name;
    detail += ": ";
  }
  detail += reason;
  EndRun(code, detail);
}

void InjectFileFault(int nth, int code) {
  operations = 0;
  faultAt = nth > 0 ? nth : 0;
  faultCode = code;
}

int FileOperations() {
  return operations;
}

void InjectFileStall(std::string_view name, void (*stall)()) {
  stallName = std::string(name);
  stallAction = stall;
}

void StallIfInjected(std::string_view name) {
  if (stallAction == nullptr || name != stallName) return;
  void (*const stall)() = stallAction;
  stallAction = nullptr;
  stall();
}

void ResetFileServices() {
  DropHeldTexts();
  operations = 0;
  faultAt = 0;
  faultCode = 0;
  stallAction = nullptr;
}
