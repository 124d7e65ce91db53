// Permission tests run as an ordinary user: the administrator (as CI runs) may write
// anything, so a refusal the permissions should bring would never be seen.
#pragma once

#include <functional>
#include <string>

// Runs body in a child process as an ordinary user: nobody when the tests run as root,
// else the user running them. dir, the test's working directory, is opened to everyone
// first so that the child can work in it. Gives the child's exit code: the error stop's
// code, or what body returns; -1 when the child could not run or did not exit.
int AsOrdinaryUser(const std::string& dir, const std::function<int()>& body);
