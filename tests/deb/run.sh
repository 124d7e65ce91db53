#!/bin/sh
# The Debian package as a user gets it: unpacked into a scratch root (dpkg -x, so the
# machine's own /usr is not touched), its files checked (the launcher, the reader linked
# to the shared C++ runtime, position-independent and stripped, the compressed manual
# page, the data template owned by nobody but root to write), then the unpacked
# /usr/bin/sorvel started from an empty home in tmux at 80x25: the first start shows
# the users' guide behind its error line, Alt-X ends it with exit code 0, and the
# user's data directory links into the unpacked template.
#
# Usage: run.sh PACKAGE.deb   (make deb builds build/deb/sorvel_<version>_<arch>.deb)
set -u
DEB=${1:?usage: run.sh package.deb}
for tool in dpkg tmux readelf; do
  command -v $tool >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done
. "$(dirname "$0")/../support/harness.sh"
harness_init deb

ROOT=$WORK/root
dpkg -x "$DEB" "$ROOT" || { echo "FAIL: dpkg -x $DEB failed"; exit 1; }
BIN=$ROOT/usr/bin/sorvel
READER=$ROOT/usr/libexec/sorvel/sorvel
[ -x "$BIN" ] || fail "no /usr/bin/sorvel"
[ -x "$READER" ] || fail "no /usr/libexec/sorvel/sorvel"
[ -f "$ROOT/usr/share/man/man1/sorvel.1.gz" ] || fail "the manual page is not installed compressed"
[ -f "$ROOT/usr/share/doc/sorvel/copyright" ] || fail "no copyright file"
[ "$(find "$ROOT/usr/share/sorvel/kjv" -name '*.txt' | wc -l)" -eq 66 ] ||
  fail "the template does not hold the 66 books"
[ -f "$ROOT/usr/share/sorvel/notes/nave/topics.txt" ] || fail "the template holds no related verses"
writable=$(find "$ROOT/usr/share/sorvel" -type f -perm /022)
[ -z "$writable" ] || fail "template files writable by others than their owner: $writable"
for f in "$BIN" "$READER"; do
  readelf -d "$f" | grep -q 'NEEDED.*libstdc++' || fail "$f is not linked to the shared libstdc++"
  readelf -h "$f" | grep -q 'Type: *DYN' || fail "$f is not position-independent"
  readelf -S "$f" | grep -q '\.symtab' && fail "$f is not stripped"
  readelf -d "$f" | grep -q 'BIND_NOW' || fail "$f is not linked with -z now"
done

version=$("$BIN" --version 2>&1) || fail "--version failed: $version"
echo "$version" | grep -q "^sorvel $(dpkg-deb -f "$DEB" Version)" ||
  fail "--version says '$version', not the package's version"

HOMEDIR=$WORK/home
mkdir -p "$HOMEDIR"
if start_in_tmux "$WORK" env -i HOME="$HOMEDIR" TERM=tmux-256color LANG=C.UTF-8 \
    PATH=/usr/bin:/bin "$BIN"; then
  if wait_for 'pane | grep -qF "Error Loading File - Hit Enter"' "the first start showed no error line"; then
    $T send-keys -t sorvel Enter
    wait_for 'pane | grep -qF "SORVEL USERS GUIDE (SORVEL.DOC)"' "Enter did not show the users' guide"
  fi
  $T send-keys -t sorvel M-x
  if wait_for '[ -s "$WORK/exit" ]' "Alt-X did not end the program"; then
    [ "$(cat "$WORK/exit")" = 0 ] || fail "Alt-X gave exit code $(cat "$WORK/exit")"
  fi
fi
USERDIR=$HOMEDIR/.local/share/sorvel
[ "$(readlink "$USERDIR/sorvel.idx" 2>/dev/null)" = "$ROOT/usr/share/sorvel/sorvel.idx" ] ||
  fail "the user's sorvel.idx does not link into the unpacked template"
[ -f "$USERDIR/I_READ.DOC" ] || fail "the first start left no I_READ.DOC"

finish "all package checks passed"
