// The data directory's lock: flock(2) on "sorvel.lck" in the working directory, taken
// without waiting and held on an open descriptor until the run ends. flock locks belong
// to the open file, so the kernel drops this one with the descriptor, whatever ends the
// process; and a second open of the file, in another process or in this one, cannot take
// it while the first is held. The file itself stays: removing it would let two runs lock
// two different files of the same name.
#include "shell/directory_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/file_services.h"
#include "shell/globals.h"
#include "shell/own_files.h"

namespace {

constexpr const char* kLockFile = "sorvel.lck";

int lockFd = -1;

// The scratch files of the working directory go. Only a run that holds the lock makes
// any there (a read-only run writes nothing in the directory), and this one has made
// none yet, so every one found was left by a run that did not live to remove it.
void RemoveLeftScratchFiles() {
  DIR* d = opendir(".");
  if (d == nullptr) return;
  while (const dirent* e = readdir(d)) {
    struct stat st;
    if (!IsScratchName(e->d_name) || lstat(e->d_name, &st) != 0 || S_ISDIR(st.st_mode)) continue;
    unlink(e->d_name);
  }
  closedir(d);
}

}  // namespace

void TakeDirectory() {
  ReleaseDirectory();
  DirectoryReadOnly = false;
  const std::string path = HostPath(kLockFile);
  if (path.empty()) return;
  // A lock file that is the user's to read only (made by another user sharing the
  // directory) can still be locked: flock needs no write access.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  int taken;
  do {
    taken = flock(fd, LOCK_EX | LOCK_NB);
  } while (taken != 0 && errno == EINTR);
  if (taken != 0 && errno == EWOULDBLOCK) {
    close(fd);
    DirectoryReadOnly = true;
    return;
  }
  lockFd = fd;
  // A file system without locks gives the run the directory, as before there were any;
  // but then nothing tells what another run may be writing, so its files stay.
  if (taken == 0) RemoveLeftScratchFiles();
}

void ReleaseDirectory() {
  if (lockFd >= 0) close(lockFd);
  lockFd = -1;
}
