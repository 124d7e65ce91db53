#!/bin/sh
# A packager's plain `cmake -S . -B dir` on a machine without GoogleTest: it configures,
# with the tests off and one line naming the Debian packages that turn them on, and the
# build tree it writes has no test in it. GoogleTest is hidden from CMake's search
# (CMAKE_DISABLE_FIND_PACKAGE_GTest), as if it were not installed.
#
# Usage: plain_cmake.sh SOURCE-DIR
set -u
SOURCE=${1:?usage: plain_cmake.sh source-dir}
. "$(dirname "$0")/../support/harness.sh"
harness_init cmake

if ! cmake -S "$SOURCE" -B "$WORK/b" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    > "$WORK/out" 2>&1; then
  fail "cmake without GoogleTest failed:"
  sed 's/^/  | /' "$WORK/out"
fi
notice=$(grep -i "tests are off" "$WORK/out")
[ "$(printf '%s\n' "$notice" | grep -c .)" -eq 1 ] ||
  fail "no one-line notice that the tests are off: $(cat "$WORK/out")"
echo "$notice" | grep -q "libgtest-dev" || fail "the notice names no package: $notice"
grep -qi "warning\|error" "$WORK/out" && fail "cmake warned: $(cat "$WORK/out")"
[ -e "$WORK/b/tests" ] && fail "the build tree has the tests' directory"
grep -q "sorvel_tests" "$WORK/b/Makefile" && fail "the build tree builds the test program"

finish "plain cmake without GoogleTest: configured, tests off"
