#!/bin/sh
# Installs Sorvel into a scratch DESTDIR and uses it as a new user would: the installed
# sorvel command, started from an empty home in a private tmux server at 80x25, makes
# the user's data directory, shows the users' guide on the first start, reads a page of
# the book picked, ends with Alt-X and exit code 0; the second start reopens that book.
# Also: the files installed, links and copies in the user's directory, the template left
# untouched, an existing directory used as it is, XDG_DATA_HOME, the launcher's
# arguments and errors, and make uninstall.
#
# Usage: run.sh BUILD-DIR SOURCE-DIR. Exits 77 (skipped) when tmux is not installed.
# With KEEP=1 the scratch directory and the tmux servers are left behind for a look.
set -u

BUILD=${1:?usage: run.sh build-dir source-dir}
SOURCE=${2:?usage: run.sh build-dir source-dir}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../support/harness.sh"
skip_without_tmux

if [ ! -f "$BUILD/data/.built" ]; then
  echo "FAIL: the data directory $BUILD/data is not built;"
  echo "      run: cmake --build $BUILD --target sorvel_data"
  exit 1
fi
for f in sorvel sorvel-launcher; do
  [ -x "$BUILD/$f" ] || { echo "FAIL: $BUILD/$f is not built"; exit 1; }
done

harness_init install
STAGE=$WORK/stage
PREFIX=/usr/local
BIN=$STAGE$PREFIX/bin/sorvel
TEMPLATE=$STAGE$PREFIX/share/sorvel
HOMEDIR=$WORK/home
USERDIR=$HOMEDIR/.local/share/sorvel

# A line of a DOS text file as the pager shows it: the marker column dropped, the CR
# and trailing blanks cut, at most 79 characters.
shown_line() { sed -n "$2p" "$1" | tr -d '\r' | cut -c2- | sed 's/ *$//' | cut -c1-79; }

# The mode of a new directory under the current umask, in octal (755 under umask 022).
umask_mode() { printf '%o' $((0$1 & ~0$(umask))); }

# ---- The installation ----
if ! DESTDIR=$STAGE cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log" 2>&1; then
  echo "FAIL: cmake --install failed:"
  sed 's/^/  | /' "$WORK/install.log"
  exit 1
fi
[ -x "$BIN" ] || fail "bin/sorvel is not installed as a program"
[ -x "$STAGE$PREFIX/libexec/sorvel/sorvel" ] || fail "libexec/sorvel/sorvel is not installed"
[ -f "$STAGE$PREFIX/share/man/man1/sorvel.1" ] || fail "the manual page is not installed"
for f in sorvel.bkl sorvel.idl sorvel.idx sorvel.wdx sorvel.tag sorvel.sdx sorvel.lex sorvel.doc sorv_s_h.txt \
  sorvel.cfg sorvel.sgl 1.sgl; do
  [ -f "$TEMPLATE/$f" ] || fail "share/sorvel/$f is not installed"
done
books=$(find "$TEMPLATE/kjv" -name '*.txt' | wc -l)
[ "$books" -eq 66 ] || fail "share/sorvel/kjv holds $books books, not 66"
strays=$(cd "$TEMPLATE" && find . -name 'CMake*' -o -name '.*' ! -name . -o -name '*.cmake' -o -name Makefile)
[ -z "$strays" ] || fail "build files in the template: $strays"
writable=$(find "$TEMPLATE" -type f -perm /222)
[ -z "$writable" ] || fail "template files are writable: $writable"
if command -v man >/dev/null 2>&1; then
  MANWIDTH=80 man -l "$STAGE$PREFIX/share/man/man1/sorvel.1" 2>&1 | grep -q "sorvel - full-screen reader" ||
    fail "man -l does not render the manual page"
fi
if command -v man >/dev/null 2>&1; then
  man -M "$STAGE$PREFIX/share/man" -w sorvel > /dev/null 2>&1 ||
    fail "man does not find sorvel(1) under the installed share/man"
fi
fingerprint "$TEMPLATE" > "$WORK/template.before"

# make install strips the installed programs (cmake --install --strip).
if command -v readelf >/dev/null 2>&1; then
  if DESTDIR=$WORK/stripped cmake --install "$BUILD" --prefix "$PREFIX" --strip > "$WORK/strip.log" 2>&1; then
    for f in bin/sorvel libexec/sorvel/sorvel; do
      readelf -S "$WORK/stripped$PREFIX/$f" | grep -q '\.symtab' && fail "--strip left $f unstripped"
    done
  else
    fail "cmake --install --strip failed: $(cat "$WORK/strip.log")"
  fi
  rm -rf "$WORK/stripped"
fi

# ---- The launcher's arguments ----
version=$("$BIN" --version 2>&1)
[ $? -eq 0 ] && echo "$version" | grep -q '^sorvel [0-9]' || fail "--version printed '$version'"
echo "$version" | grep -q '^MIT License' || fail "--version does not name the licence: '$version'"
"$BIN" --help 2>&1 | grep -q '^Usage: sorvel' || fail "--help shows no usage"
HOME="$WORK/home0" "$BIN" --bogus > "$WORK/out" 2> "$WORK/err"
code=$?
[ $code -eq 2 ] || fail "an unknown argument gave exit code $code, not 2"
grep -q "Usage: sorvel" "$WORK/err" || fail "an unknown argument shows no usage on stderr"
[ -s "$WORK/out" ] && fail "an unknown argument wrote to stdout"
[ -e "$WORK/home0" ] && fail "a usage error made a directory"
# References print their verses from the template, in a pipe, and make no directory.
out=$(HOME="$WORK/home0" "$BIN" jn3:16 2>&1 </dev/null | cat)
case $out in
  "John 3:16 For God so loved the world, "*" everlasting life.") ;;
  *) fail "sorvel jn3:16 printed '$out'" ;;
esac
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "sorvel jn3:16 printed more than one line"
HOME="$WORK/home0" "$BIN" john 99:1 > "$WORK/out" 2> "$WORK/err"
code=$?
[ $code -eq 1 ] || fail "a reference naming nothing gave exit code $code, not 1"
[ -s "$WORK/err" ] || fail "a reference naming nothing said nothing on stderr"
[ -e "$WORK/home0" ] && fail "printing verses made a directory"

# A word search reads the user's data, or the installed data before any first start.
found=$(HOME="$WORK/homefind" "$BIN" --find '"living water"' 2>&1)
[ $? -eq 0 ] || fail "--find \"living water\" did not exit with 0: $found"
echo "$found" | grep -q '^John 7:38 He that believeth on me' || fail "--find printed '$found'"
count=$(HOME="$WORK/homefind" "$BIN" --find faith --count 2>&1)
[ "$count" = 231 ] || fail "--find faith --count printed '$count', not 231"
# Words led by "-" belong to the search, not to the command's options.
count=$(HOME="$WORK/homefind" "$BIN" --find water -living --count 2>&1)
[ "$count" = 356 ] || fail "--find water -living --count printed '$count', not 356"
HOME="$WORK/homefind" "$BIN" --find zqzqzq > "$WORK/out" 2>&1
code=$?
[ $code -eq 1 ] || fail "--find of an unknown word gave exit code $code, not 1"
# The word study's files reach the command too: a lexicon entry, and a number's verses.
entry=$(HOME="$WORK/homefind" "$BIN" --strongs g0025 2>&1)
[ $? -eq 0 ] || fail "--strongs g0025 did not exit with 0: $entry"
echo "$entry" | grep -q '^G25  ' || fail "--strongs g0025 printed '$entry'"
echo "$entry" | grep -q '^KJV: love ' || fail "--strongs g0025 printed no renderings: '$entry'"
count=$(HOME="$WORK/homefind" "$BIN" --find G25 --count 2>&1)
[ "$count" -gt 50 ] 2>/dev/null || fail "--find G25 --count printed '$count'"

# ---- tmux ----
mkdir -p "$HOMEDIR" "$WORK/elsewhere"

# Starts the installed command in a fresh server, from a directory that is not the data
# directory, with HOME the scratch home and XDG_DATA_HOME unset.
start() {
  start_in_tmux "$WORK/elsewhere" env -u XDG_DATA_HOME HOME="$HOMEDIR" "$BIN"
}

# ---- First start: users' guide, then Exodus from the book picker, a page, Alt-X ----
EXODUS=$TEMPLATE/kjv/EXO.txt
if start && wait_text "Error Loading File - Hit Enter"; then
  pane | grep -qF -- "--[ Loading Genesis from disk ]--" ||
    fail "the first start did not try Genesis first"
  wait_screen "$HERE/screens/first-start.txt"
  $T send-keys -t sorvel Enter
  if wait_text "Sorvel ♥ KJV ♥ SORVEL USERS GUIDE (SORVEL.DOC)"; then
    # Esc alone; the picker's key line shows when it has been taken.
    $T send-keys -t sorvel Escape
    if wait_text "Enter=Load, Esc, Alt-X"; then
      $T send-keys -t sorvel Down Enter
      if wait_text "Sorvel ♥ KJV ♥ Exodus"; then
        first=$(shown_line "$EXODUS" 1)
        pane | sed -n 2p | grep -qxF -- "$first" || fail "Exodus does not start with '$first'"
        # Read a page: PgDn puts the old bottom line, line 23, on top.
        $T send-keys -t sorvel PageDown
        wait_text "$(shown_line "$EXODUS" 45)" &&
          { pane | sed -n 2p | grep -qxF -- "$(shown_line "$EXODUS" 23)" ||
            fail "after PgDn row 2 is '$(pane | sed -n 2p)'"; }
      fi
    fi
  fi
  $T send-keys -t sorvel M-x
  if wait_exit; then
    [ "$(cat "$WORK/exit")" = 0 ] || fail "Alt-X gave exit code $(cat "$WORK/exit"), not 0"
  fi
fi

# ---- The user's data directory ----
if [ -d "$USERDIR" ]; then
  [ -d "$USERDIR/kjv" ] && [ ! -L "$USERDIR/kjv" ] || fail "kjv is not a directory of the user's own"
  [ -L "$USERDIR/kjv/GEN.txt" ] || fail "kjv/GEN.txt is not a link"
  [ "$(readlink "$USERDIR/kjv/GEN.txt")" = "$TEMPLATE/kjv/GEN.txt" ] ||
    fail "kjv/GEN.txt links to $(readlink "$USERDIR/kjv/GEN.txt")"
  for f in sorvel.bkl sorvel.idl sorvel.idx sorvel.wdx sorvel.tag sorvel.sdx sorvel.lex sorvel.doc \
      sorv_s_h.txt notes/nave/topics.txt notes/nave/GEN001.txt; do
    [ -L "$USERDIR/$f" ] || fail "$f is not a link to the template"
  done
  [ -d "$USERDIR/notes/nave" ] && [ ! -L "$USERDIR/notes/nave" ] ||
    fail "notes/nave is not a directory of the user's own"
  for f in sorvel.cfg sorvel.sgl 1.sgl 6.sgl; do
    [ -f "$USERDIR/$f" ] && [ ! -L "$USERDIR/$f" ] && [ -w "$USERDIR/$f" ] ||
      fail "$f is not a writable copy of the user's own"
  done
  [ -f "$USERDIR/I_READ.DOC" ] || fail "the first start left no I_READ.DOC"
  tr -d '\r' < "$USERDIR/sorvel.cfg" | grep -qx "Last_File_Read = KJV 2" ||
    fail "the configuration does not record Exodus: $(grep -a Last_File "$USERDIR/sorvel.cfg")"
  leftovers=$(find "$HOMEDIR/.local/share" -maxdepth 1 -name '.sorvel*')
  [ -z "$leftovers" ] || fail "the temporary directory was left behind: $leftovers"
  [ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the start wrote into its starting directory"
else
  fail "the first start made no $USERDIR"
fi
fingerprint "$TEMPLATE" > "$WORK/template.after"
cmp -s "$WORK/template.before" "$WORK/template.after" ||
  fail "the template changed: $(diff "$WORK/template.before" "$WORK/template.after" | head -5)"

# ---- Second start: the same directory, as it is; Exodus again ----
if [ -d "$USERDIR" ]; then
  printf ';a line of my own\r\n' >> "$USERDIR/sorvel.cfg"
  printf 'notes\r\n' > "$USERDIR/mine.txt"
  if start && wait_text "Sorvel ♥ KJV ♥ Exodus"; then
    pane | grep -qF "Error Loading File" && fail "the second start showed the users' guide again"
    $T send-keys -t sorvel M-x
    if wait_exit; then
      [ "$(cat "$WORK/exit")" = 0 ] || fail "the second Alt-X gave exit code $(cat "$WORK/exit")"
    fi
  fi
  grep -q '^;a line of my own' "$USERDIR/sorvel.cfg" || fail "the second start replaced sorvel.cfg"
  [ -f "$USERDIR/mine.txt" ] || fail "the second start lost a file of the user's"
fi

# ---- XDG_DATA_HOME, without a terminal: the directory is made before the reader starts,
# which then ends for want of a terminal ----
XDG=$WORK/xdg
env XDG_DATA_HOME="$XDG" HOME="$WORK/home2" "$BIN" < /dev/null > /dev/null 2>&1
if [ -d "$XDG/sorvel" ]; then
  # As the launcher made it, before the reader could rewrite anything.
  for f in sorvel.bkl sorvel.idl sorvel.idx sorvel.doc sorv_s_h.txt kjv/REV.txt; do
    [ -L "$XDG/sorvel/$f" ] || fail "the new $f is not a link to the template"
  done
  for f in sorvel.cfg sorvel.sgl 1.sgl 6.sgl; do
    [ -f "$XDG/sorvel/$f" ] && [ ! -L "$XDG/sorvel/$f" ] && [ -w "$XDG/sorvel/$f" ] &&
      cmp -s "$XDG/sorvel/$f" "$TEMPLATE/$f" || fail "the new $f is not a writable copy"
  done
  [ "$(stat -c %a "$XDG/sorvel")" = "$(umask_mode 755)" ] ||
    fail "the new directory has mode $(stat -c %a "$XDG/sorvel")"
else
  fail "XDG_DATA_HOME=$XDG made no $XDG/sorvel"
fi
[ -e "$WORK/home2" ] && fail "with XDG_DATA_HOME set, the home directory was used"
env XDG_DATA_HOME=relative/xdg HOME="$WORK/home3" "$BIN" < /dev/null > /dev/null 2>&1
[ -d "$WORK/home3/.local/share/sorvel" ] || fail "a relative XDG_DATA_HOME was not ignored"

# ---- A missing template is reported and nothing is made ----
mv "$TEMPLATE" "$TEMPLATE.away"
env -u XDG_DATA_HOME HOME="$WORK/home4" "$BIN" < /dev/null > /dev/null 2> "$WORK/err"
code=$?
env -u XDG_DATA_HOME HOME="$HOMEDIR" "$BIN" < /dev/null > /dev/null 2> "$WORK/err2"
code2=$?
mv "$TEMPLATE.away" "$TEMPLATE"
[ $code2 -eq 1 ] || fail "links into a missing template gave exit code $code2, not 1"
grep -q "sorvel.bkl links to .*missing" "$WORK/err2" ||
  fail "links into a missing template are not reported: $(cat "$WORK/err2")"
[ $code -eq 1 ] || fail "a missing template gave exit code $code, not 1"
grep -q "share/sorvel" "$WORK/err" || fail "a missing template is not named: $(cat "$WORK/err")"
[ -e "$WORK/home4/.local/share/sorvel" ] && fail "a missing template still made a directory"

# ---- make uninstall removes what was installed ----
if command -v make >/dev/null 2>&1; then
  make -s -C "$SOURCE" uninstall DESTDIR="$STAGE" PREFIX="$PREFIX" > "$WORK/uninstall.log" 2>&1 ||
    fail "make uninstall failed: $(cat "$WORK/uninstall.log")"
  left=$(find "$STAGE" -type f)
  [ -z "$left" ] || fail "make uninstall left files behind: $left"
fi

finish "all install checks passed"
