#!/bin/sh
# The Debian packages as a user gets them: sorvel and sorvel-data unpacked into one
# scratch root (dpkg -x, so the machine's own /usr is not touched), their fields and files
# checked (the program in the architecture's package and the data set in the
# architecture-independent one, which names the packages whose text it carries; the
# launcher and the reader linked to the shared C++ runtime, position-independent and
# stripped; the compressed manual page, the desktop entry, the copyright files; the
# data set the same as the one the build wrote, owned by nobody but root to write),
# then the unpacked /usr/bin/sorvel started from an empty home in tmux at 80x25: the
# first start shows the users' guide behind its error line, Alt-X ends it with exit code
# 0, and the user's data directory links into the unpacked data set. Neither that nor
# `sorvel john 3:16` changes anything in the unpacked root.
#
# Usage: run.sh SORVEL.deb SORVEL-DATA.deb [BUILT-DATA-SET]
#   (make deb builds build/deb/sorvel_<version>_<arch>.deb and sorvel-data_<version>_all.deb;
#   BUILT-DATA-SET is the data build's output in the package's build tree)
set -u
DEB=${1:?usage: run.sh sorvel.deb sorvel-data.deb [built-data-set]}
DATADEB=${2:?usage: run.sh sorvel.deb sorvel-data.deb [built-data-set]}
BUILT=${3:-}
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
for tool in dpkg dpkg-deb dpkg-query tmux readelf; do
  command -v $tool >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done
. "$(dirname "$0")/../support/harness.sh"
harness_init deb

# ---- The packages' fields ----
field() { dpkg-deb -f "$1" "$2"; }
VERSION=$(field "$DEB" Version)
[ "$(field "$DEB" Package)" = sorvel ] || fail "$DEB is not the sorvel package"
[ "$(field "$DATADEB" Package)" = sorvel-data ] || fail "$DATADEB is not the sorvel-data package"
[ "$(field "$DEB" Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "sorvel is for $(field "$DEB" Architecture), not this machine's architecture"
[ "$(field "$DATADEB" Architecture)" = all ] ||
  fail "sorvel-data is for $(field "$DATADEB" Architecture), not all architectures"
[ "$(field "$DATADEB" Version)" = "$VERSION" ] || fail "the two packages' versions differ"
field "$DEB" Depends | tr ',' '\n' | grep -qx " *sorvel-data (= $VERSION)" ||
  fail "sorvel does not depend on sorvel-data (= $VERSION): $(field "$DEB" Depends)"
# Built-Using: each package the data set is read from, as the source it comes from and
# the version installed when it was read; nothing else.
want=$(dpkg-query -W -f='${source:Package} (= ${source:Version})\n' \
  $(make -s -C "$SOURCE" print-data-packages) | sort -u)
have=$(field "$DATADEB" Built-Using | tr ',' '\n' | sed 's/^ *//;s/ *$//' | grep . | sort -u)
[ -n "$want" ] && [ "$have" = "$want" ] ||
  fail "sorvel-data's Built-Using is '$(field "$DATADEB" Built-Using)', not the data's sources: $want"
field "$DEB" Built-Using | grep -q . && fail "sorvel, the program, claims Built-Using"

ROOT=$WORK/root
dpkg -x "$DEB" "$ROOT" || { echo "FAIL: dpkg -x $DEB failed"; exit 1; }
dpkg -x "$DATADEB" "$ROOT" || { echo "FAIL: dpkg -x $DATADEB failed"; exit 1; }
BIN=$ROOT/usr/bin/sorvel
READER=$ROOT/usr/libexec/sorvel/sorvel
DATA=$ROOT/usr/share/sorvel
[ -x "$BIN" ] || fail "no /usr/bin/sorvel"
[ -x "$READER" ] || fail "no /usr/libexec/sorvel/sorvel"
[ -f "$ROOT/usr/share/man/man1/sorvel.1.gz" ] || fail "the manual page is not installed compressed"
for p in sorvel sorvel-data; do
  [ -f "$ROOT/usr/share/doc/$p/copyright" ] || fail "no copyright file for $p"
done
# Each package holds its own part only.
dpkg-deb -c "$DEB" | grep -q ' \./usr/share/sorvel/' && fail "sorvel holds data files"
strays=$(dpkg-deb -c "$DATADEB" | awk '{print $6}' |
  grep -v -e '^\./$' -e '^\./usr/$' -e '^\./usr/share/$' -e '^\./usr/share/sorvel/' \
    -e '^\./usr/share/doc/$' -e '^\./usr/share/doc/sorvel-data/' -e '^\./usr/share/lintian/')
[ -z "$strays" ] || fail "sorvel-data holds more than the data set: $strays"
DESKTOP=$ROOT/usr/share/applications/sorvel.desktop
if [ -f "$DESKTOP" ]; then
  for line in 'Type=Application' 'Exec=sorvel' 'Terminal=true' 'Categories=Education;'; do
    grep -qx "$line" "$DESKTOP" || fail "the desktop entry lacks $line"
  done
else
  fail "no desktop entry /usr/share/applications/sorvel.desktop"
fi

# The data set is what the data build wrote: the same files, no more, no fewer.
[ "$(find "$DATA/kjv" -name '*.txt' | wc -l)" -eq 66 ] ||
  fail "the data set does not hold the 66 books"
[ -f "$DATA/notes/nave/topics.txt" ] || fail "the data set holds no related verses"
for books in web rv1909; do
  [ "$(find "$DATA/$books" -name '*.txt' | wc -l)" -eq 66 ] ||
    fail "the data set does not hold the 66 books of $books"
done
[ -f "$DATA/web/verses.map" ] && [ -f "$DATA/rv1909/sorvel.wdx" ] ||
  fail "the data set lacks the translations' verse maps or word indexes"
if [ -n "$BUILT" ]; then
  (cd "$BUILT" && find . -type f ! -name '.*' | LC_ALL=C sort) > "$WORK/built.list"
  (cd "$DATA" && find . -type f | LC_ALL=C sort) > "$WORK/shipped.list"
  cmp -s "$WORK/built.list" "$WORK/shipped.list" ||
    fail "the data set shipped differs from the one built: $(diff "$WORK/built.list" "$WORK/shipped.list" | head -5)"
  while IFS= read -r f; do
    cmp -s "$BUILT/$f" "$DATA/$f" || fail "the shipped $f differs from the built one"
  done < "$WORK/shipped.list"
fi
writable=$(find "$DATA" -type f -perm /022)
[ -z "$writable" ] || fail "data files writable by others than their owner: $writable"
for f in "$BIN" "$READER"; do
  readelf -d "$f" | grep -q 'NEEDED.*libstdc++' || fail "$f is not linked to the shared libstdc++"
  readelf -h "$f" | grep -q 'Type: *DYN' || fail "$f is not position-independent"
  readelf -S "$f" | grep -q '\.symtab' && fail "$f is not stripped"
  readelf -d "$f" | grep -q 'BIND_NOW' || fail "$f is not linked with -z now"
done

fingerprint "$ROOT" > "$WORK/root.before"

version=$("$BIN" --version 2>&1) || fail "--version failed: $version"
echo "$version" | grep -q "^sorvel $VERSION" ||
  fail "--version says '$version', not the package's version"
echo "$version" | grep -qF "/usr/share/doc/sorvel/copyright" ||
  fail "--version does not name the installed licence: '$version'"
verse=$(env -i HOME="$WORK/home0" PATH=/usr/bin:/bin "$BIN" john 3:16 2>&1)
case $verse in
  "John 3:16 For God so loved the world, "*) ;;
  *) fail "sorvel john 3:16 printed '$verse'" ;;
esac
[ -e "$WORK/home0" ] && fail "sorvel john 3:16 made a directory in the home"

HOMEDIR=$WORK/home
mkdir -p "$HOMEDIR"
if start_in_tmux "$WORK" env -i HOME="$HOMEDIR" TERM=tmux-256color LANG=C.UTF-8 \
    PATH=/usr/bin:/bin "$BIN"; then
  if wait_text "Error Loading File - Hit Enter"; then
    $T send-keys -t sorvel Enter
    wait_text "SORVEL USERS GUIDE (SORVEL.DOC)"
  fi
  $T send-keys -t sorvel M-x
  if wait_exit; then
    [ "$(cat "$WORK/exit")" = 0 ] || fail "Alt-X gave exit code $(cat "$WORK/exit")"
  fi
fi
USERDIR=$HOMEDIR/.local/share/sorvel
[ "$(readlink "$USERDIR/sorvel.idx" 2>/dev/null)" = "$DATA/sorvel.idx" ] ||
  fail "the user's sorvel.idx does not link into the unpacked data set"
[ -f "$USERDIR/I_READ.DOC" ] || fail "the first start left no I_READ.DOC"
fingerprint "$ROOT" > "$WORK/root.after"
cmp -s "$WORK/root.before" "$WORK/root.after" ||
  fail "running sorvel changed the unpacked root: $(diff "$WORK/root.before" "$WORK/root.after" | head -5)"

finish "all package checks passed"
