#!/bin/sh
# The Debian packages a make target needs: checks that they are installed and, when some
# are not, installs them (as root) or names them with the command that would (otherwise).
#
#   packages.sh [--check] WHAT PACKAGE...
#
# WHAT is what needs them ("make run"), for the messages. With --check nothing is ever
# installed: missing packages are named and the exit code is 1 (make install uses it,
# since installing a program should not also run the package manager).
#
# The word clang-runtime stands for the sanitizer and fuzzer runtime of the clang that is
# installed (libclang-rt-N-dev for clang N), or, before clang is, of the clang that apt
# would install; so no clang version is written down here and Debian 12 and 13 both work.
set -u

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
what=${1:?usage: packages.sh [--check] WHAT PACKAGE...}
shift

# Without dpkg this is not Debian: the packages cannot be asked about, so the build goes
# on and its own errors name what is missing.
if ! command -v dpkg >/dev/null 2>&1; then
  echo "$what: no dpkg here, so the Debian packages $* are not checked"
  exit 0
fi

installed() {
  dpkg -s "$1" 2>/dev/null | grep -q '^Status: install ok installed'
}

# The major version of clang, from the installed compiler or else from apt's idea of
# which clang-N the clang package depends on; empty when neither knows.
clang_major() {
  if command -v clang >/dev/null 2>&1; then
    clang -dumpversion 2>/dev/null | cut -d. -f1
    return
  fi
  apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1
}

# The packages of the list that are not installed, clang-runtime resolved.
missing() {
  for p in "$@"; do
    if [ "$p" = clang-runtime ]; then
      v=$(clang_major)
      if [ -z "$v" ]; then
        # Debian's runtime of its default clang; the exact one is known once clang is in.
        echo "libclang-rt-dev"
        continue
      fi
      p=libclang-rt-$v-dev
    fi
    installed "$p" || echo "$p"
  done
}

need=$(missing "$@" | tr '\n' ' ' | sed 's/ *$//')
[ -z "$need" ] && exit 0

if [ $check -eq 1 ] || [ "$(id -u)" != 0 ]; then
  echo "$what needs these Debian packages, which are not installed:"
  echo "  $need"
  echo "Install them with:"
  echo "  sudo apt-get install $need"
  exit 1
fi

echo "$what: installing the Debian packages $need"
apt-get update -qq || exit 1
# Looked for again now that apt's lists are fresh; the clang runtime may still be known
# only once clang is installed, so the rest goes first.
first=$(missing "$@" | grep -vx 'libclang-rt-dev' | tr '\n' ' ' | sed 's/ *$//')
if [ -n "$first" ]; then
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $first || exit 1
fi
rest=$(missing "$@" | tr '\n' ' ' | sed 's/ *$//')
if [ -n "$rest" ]; then
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $rest || exit 1
fi
exit 0
