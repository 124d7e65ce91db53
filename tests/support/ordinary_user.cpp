/*
 * Forks a child that gives up root when it has it, runs the body there and hands the result back
 * as an exit status, so only its low eight bits arrive.
 */
#include "ordinary_user.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/console.h"

int AsOrdinaryUser(const std::string& dir, const std::function<int()>& body) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() == 0 && nobody == nullptr) return -1;
  if (geteuid() == 0) chmod(dir.c_str(), 0777);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The group changes first: after setuid has given up root, setgid would be refused.
    if (geteuid() == 0 && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) _exit(99);
    int code = 0;
    try {
      code = body();
    } catch (const ProgramEnd& end) {
      code = end.code;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
