// The printer and serial devices on Linux.
//
// PRN and LPT1-3 all print through the default destination of the system's print
// spooler: "lpr" is looked up on the PATH and started directly (no shell, and nothing
// the user typed goes into its command line), with the written text on its standard
// input. Its own output goes to /dev/null so that it cannot scribble over the screen;
// whether it succeeded is read from its exit status when the device is closed. A system
// without lpr makes the printer "not ready" (152), which the callers report.
//
// COM1-4 are /dev/ttyS0-3 and AUX is COM1. The port is opened without becoming the
// controlling terminal and without waiting for a carrier (O_NONBLOCK); after that it is
// switched back to blocking writes so that a long text is not cut off by a full
// transmit buffer.
#include "console/devices.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/file_errors.h"

namespace {

void CloseQuietly(int fd) {
  if (fd >= 0) close(fd);
}

int ErrnoToDeviceError(int err) {
  switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EIO:
      return ioerr::kDriveNotReady;
    case EACCES:
    case EPERM:
    case EBUSY:
      return ioerr::kAccessDenied;
    case EMFILE:
    case ENFILE:
      return ioerr::kTooManyOpenFiles;
    case ENOMEM:
      return ioerr::kOutOfMemory;
    default:
      return ioerr::kDriveNotReady;
  }
}

}  // namespace

int StartPrinter(int& fd, pid_t& child) {
  int data[2], report[2];
  if (pipe2(data, O_CLOEXEC) != 0) return ErrnoToDeviceError(errno);
  if (pipe2(report, O_CLOEXEC) != 0) {
    const int err = errno;
    close(data[0]);
    close(data[1]);
    return ErrnoToDeviceError(err);
  }
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child: only calls that are safe between fork and exec.
    dup2(data[0], STDIN_FILENO);
    if (devNull >= 0) {
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    char program[] = "lpr";
    char* argv[] = {program, nullptr};
    execvp(program, argv);
    const int err = errno;
    [[maybe_unused]] ssize_t ignored = write(report[1], &err, sizeof err);
    _exit(127);
  }
  const int forkErr = errno;
  CloseQuietly(devNull);
  close(data[0]);
  close(report[1]);
  if (pid < 0) {
    close(data[1]);
    close(report[0]);
    return ErrnoToDeviceError(forkErr);
  }
  // The report pipe closes without a word when exec succeeded.
  int execErr = 0;
  ssize_t got;
  do {
    got = read(report[0], &execErr, sizeof execErr);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got > 0) {
    close(data[1]);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ioerr::kDriveNotReady;
  }
  fd = data[1];
  child = pid;
  return 0;
}

int FinishPrinter(int fd, pid_t child) {
  CloseQuietly(fd);
  int status = 0;
  pid_t done;
  do {
    done = waitpid(child, &status, 0);
  } while (done < 0 && errno == EINTR);
  if (done < 0) return ioerr::kDeviceWriteFault;
  return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? 0 : ioerr::kDeviceWriteFault;
}

int OpenSerialPort(int port, int& fd) {
  const std::string path = "/dev/ttyS" + std::to_string(port - 1);
  const int opened = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (opened < 0) return ErrnoToDeviceError(errno);
  const int flags = fcntl(opened, F_GETFL);
  if (flags >= 0) fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
  fd = opened;
  return 0;
}

int WriteAll(int fd, std::string_view text) {
  // SIGPIPE is ignored only for the length of the write, so that the rest of the program
  // (and a terminal backend with its own signal handling) sees the usual disposition.
  struct sigaction ignore = {}, saved = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &saved);
  int result = 0;
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      result = errno;
      break;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  sigaction(SIGPIPE, &saved, nullptr);
  return result;
}
