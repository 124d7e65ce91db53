#!/bin/sh
# The Debian packages a make target needs: checks that they are installed and, when some
# are not, installs them (as root) or names them with the commands that would, with and
# without sudo (otherwise; the exit code is then 1).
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

# "12.3 s" since the given start (date +%s.%N).
elapsed() {
  awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f s", b - a }'
}

# Installs the packages named, saying first how many packages apt brings in with them and
# how much it downloads, and then how long it took; apt's own output goes to a log that
# is shown only when it fails. Recommends are never installed: a library's recommended
# front ends (a GTK Bible program for libsword) would bring hundreds of packages.
install_packages() {
  plan=$(LC_ALL=C apt-get install --no-install-recommends --assume-no "$@" 2>&1)
  count=$(printf '%s\n' "$plan" | sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p')
  size=$(printf '%s\n' "$plan" | sed -n 's/^Need to get \([^ ]* [^ /]*\).*/\1/p')
  echo "$what: installing the Debian packages $* (${count:-?} packages with what they need," \
    "${size:-?} to download)"
  log=$(mktemp "${TMPDIR:-/tmp}/sorvel-apt-XXXXXX") || return 1
  start=$(date +%s.%N)
  if DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@" \
      > "$log" 2>&1; then
    echo "$what: installed them in $(elapsed "$start")"
    rm -f "$log"
    return 0
  fi
  tail -n 30 "$log"
  echo "$what: apt-get could not install $* (the whole log: $log)"
  return 1
}

need=$(missing "$@" | tr '\n' ' ' | sed 's/ *$//')
[ -z "$need" ] && exit 0

if [ $check -eq 1 ] || [ "$(id -u)" != 0 ]; then
  echo "$what needs these Debian packages, which are not installed:"
  echo "  $need"
  echo "Install them as root with"
  echo "  apt-get install --no-install-recommends $need"
  echo "or, where sudo is set up, with"
  echo "  sudo apt-get install --no-install-recommends $need"
  echo "and then run $what again."
  exit 1
fi

apt-get update -qq || exit 1
# Looked for again now that apt's lists are fresh; the clang runtime may still be known
# only once clang is installed, so the rest goes first.
first=$(missing "$@" | grep -vx 'libclang-rt-dev' | tr '\n' ' ' | sed 's/ *$//')
if [ -n "$first" ]; then
  # shellcheck disable=SC2086
  install_packages $first || exit 1
fi
rest=$(missing "$@" | tr '\n' ' ' | sed 's/ *$//')
if [ -n "$rest" ]; then
  # shellcheck disable=SC2086
  install_packages $rest || exit 1
fi
exit 0
