#!/bin/sh
# Drives the real sorvel binary in a private tmux server at 80x25, as a user would:
# the first page, a resize, PgDn, Alt-X with exit code 0 and the title screen left standing, and
# Ctrl-C with exit code 255; after both the terminal's settings are as they were. Then G to
# PSA 119:105 and a book picked by typing its name.
#
# Usage: run.sh PATH-TO-SORVEL. Exits 77 (skipped) when tmux is not installed. With
# KEEP=1 the servers and the working directory are left behind for a look.
set -u

SORVEL=${1:?usage: run.sh path-to-sorvel}
command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
# The program draws in UTF-8 only in a UTF-8 locale, and tmux shows UTF-8 only then.
LC_ALL=C.UTF-8
export LC_ALL
case $SORVEL in /*) ;; *) SORVEL=$(pwd)/$SORVEL ;; esac

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-tmux-XXXXXX") || exit 1
# Each run gets its own server: a server just killed may still hold its socket.
RUN=0
T=
FAILS=0

cleanup() {
  n=1
  while [ $n -le $RUN ]; do
    tmux -L "sorvel-test-$$-$n" kill-server >/dev/null 2>&1
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/sorvel-test-$$-$n"
    n=$((n + 1))
  done
  rm -rf "$WORK"
}
[ -n "${KEEP:-}" ] || trap cleanup EXIT INT TERM

fail() {
  echo "FAIL: $*"
  FAILS=$((FAILS + 1))
}

# ---- A tiny data directory ----
DATA=$WORK/data
mkdir -p "$DATA/kjv"
crlf() { sed 's/$/\r/'; }

crlf > "$DATA/sorvel.bkl" <<'BOOKS'
GEN Genesis
EXO Exodus
LEV Leviticus
NUM Numbers
DEU Deuteronomy
JOS Joshua
JDG Judges
RUT Ruth
1SA 1 Samuel
2SA 2 Samuel
1KI 1 Kings
2KI 2 Kings
1CH 1 Chronicles
2CH 2 Chronicles
EZR Ezra
NEH Nehemiah
EST Esther
JOB Job
PSA Psalms
PRO Proverbs
ECC Ecclesiastes
SOL Song of Solomon
ISA Isaiah
JER Jeremiah
LAM Lamentations
EZE Ezekiel
DAN Daniel
HOS Hosea
JOE Joel
AMO Amos
OBA Obadiah
JON Jonah
MIC Micah
NAH Nahum
HAB Habakkuk
ZEP Zephaniah
HAG Haggai
ZEC Zechariah
MAL Malachi
MAT Matthew
MAR Mark
LUK Luke
JOH John
ACT Acts
ROM Romans
1CO 1 Corinthians
2CO 2 Corinthians
GAL Galatians
EPH Ephesians
PHI Philippians
COL Colossians
1TH 1 Thessalonians
2TH 2 Thessalonians
1TI 1 Timothy
2TI 2 Timothy
TIT Titus
PHM Philemon
HEB Hebrews
JAM James
1PE 1 Peter
2PE 2 Peter
1JO 1 John
2JO 2 John
3JO 3 John
JUD Jude
REV Revelation
BOOKS

# Genesis: chapter 1 of 31 verses and chapter 2 of 29, one line each, marker 31 first.
{
  v=1
  while [ $v -le 31 ]; do printf '\037GEN 1:%d Verse %d of the first chapter.\n' $v $v; v=$((v + 1)); done
  v=1
  while [ $v -le 29 ]; do printf '\037GEN 2:%d Verse %d of the second chapter.\n' $v $v; v=$((v + 1)); done
} | crlf > "$DATA/kjv/GEN.txt"
# Psalms: only chapter 119, all of its 176 verses.
v=1
while [ $v -le 176 ]; do printf '\037PSA 119:%d Verse %d of the long psalm.\n' $v $v; v=$((v + 1)); done |
  crlf > "$DATA/kjv/PSA.txt"

printf 'Creation\nLight\n' | crlf > "$DATA/sorvel.idl"
printf 'index=Creation\n1: 1: 1\n1: 2: 1\n\nindex=Light\n1: 1: 3\n\n' | crlf > "$DATA/sorvel.idx"
printf 'Last_File_Read = KJV 1\n' | crlf > "$DATA/sorvel.cfg"
printf ' Sorvel users guide\n A line of the guide.\n' | crlf > "$DATA/sorvel.doc"
: > "$DATA/I_READ.DOC"

cat > "$WORK/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal tmux-256color
set -sg escape-time 0
CONF

# ---- Helpers ----
# Row N (1-based) of the pane as text.
row() { $T capture-pane -p -t sorvel | sed -n "$1p"; }

# Waits until row N holds the text, polling; fails after about 10 seconds.
wait_row() {
  i=0
  while [ $i -lt 200 ]; do
    row "$1" | grep -qF -- "$2" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  fail "row $1 never showed '$2'; the pane was:"
  $T capture-pane -p -t sorvel | sed 's/^/  | /'
  return 1
}

wait_file() {
  i=0
  while [ $i -lt 200 ]; do
    [ -s "$1" ] && return 0
    sleep 0.05
    i=$((i + 1))
  done
  fail "$1 never appeared"
  return 1
}

# Starts sorvel in a fresh session. The shell around it records the terminal settings
# before and after, sorvel's process id and its exit code, then stays so that the
# screen can be read.
start() {
  rm -f "$WORK/exit" "$WORK/before" "$WORK/after" "$WORK/pid"
  RUN=$((RUN + 1))
  T="tmux -L sorvel-test-$$-$RUN -f $WORK/tmux.conf"
  cat > "$WORK/session.sh" <<SESSION
stty -g > '$WORK/before'
trap : INT
sh -c 'echo \$\$ > "\$1"; exec "\$2"' sh '$WORK/pid' '$SORVEL'
echo \$? > '$WORK/exit.tmp'
stty -g > '$WORK/after'
mv '$WORK/exit.tmp' '$WORK/exit'
exec sleep 600
SESSION
  $T new-session -d -s sorvel -x 80 -y 25 -c "$DATA" "sh '$WORK/session.sh'" ||
    { fail "tmux would not start"; return 1; }
}

# After an ending: termios as before, and the cursor shown and autowrap on again.
check_terminal() {
  if ! cmp -s "$WORK/before" "$WORK/after"; then
    fail "$1: terminal settings changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
  fi
  flags=$($T display -p -t sorvel '#{cursor_flag},#{wrap_flag}')
  [ "$flags" = "1,1" ] || fail "$1: cursor shown, autowrap: $flags, not 1,1"
}

# ---- Run 1: the first page, PgDn, Alt-X ----
if start && wait_row 1 "Sorvel ♥ KJV ♥ Genesis"; then
  row 2 | grep -q "^GEN 1:1 Verse 1 of the first chapter" || fail "row 2 is not the first verse: $(row 2)"
  row 24 | grep -q "^GEN 1:23 " || fail "row 24 is not the 23rd line: $(row 24)"
  row 25 | grep -qF "PgUp/Down, Home/End, Esc=Books" || fail "no bottom bar: $(row 25)"
  # Too small a terminal gets a notice; the page comes back whole when it is large again.
  $T resize-window -t sorvel -x 60 -y 20
  wait_row 1 "Sorvel needs a terminal of 80 columns by 25 rows; this"
  wait_row 2 "is 60x20."
  $T resize-window -t sorvel -x 80 -y 25
  wait_row 1 "Sorvel ♥ KJV ♥ Genesis"
  row 2 | grep -q "^GEN 1:1 Verse 1 " || fail "after the resize row 2 is $(row 2)"
  $T send-keys -t sorvel PageDown
  if wait_row 2 "GEN 1:23 "; then
    row 24 | grep -q "^GEN 2:14 " || fail "after PgDn row 24 is $(row 24)"
  fi
  # Alt-X: Esc and x in one write, as a terminal sends it.
  $T send-keys -t sorvel M-x
  if wait_file "$WORK/exit"; then
    [ "$(cat "$WORK/exit")" = 0 ] || fail "Alt-X exit code $(cat "$WORK/exit"), not 0"
    check_terminal "Alt-X"
    row 19 | grep -qF '"Take up your cross, daily, and follow me."' ||
      fail "the title screen was not left standing; row 19: $(row 19)"
    row 2 | grep -qF "┌──────┐" || fail "no cross on row 2: $(row 2)"
    cursor=$($T display -p -t sorvel '#{cursor_x},#{cursor_y}')
    [ "$cursor" = "0,21" ] || fail "cursor left at $cursor (0-based), not column 1 of row 22"
  fi
fi

# ---- Run 2: Ctrl-C ends with 255 and gives the terminal back ----
if start && wait_row 1 "Sorvel ♥ KJV ♥ Genesis"; then
  $T send-keys -t sorvel C-c
  if wait_file "$WORK/exit"; then
    [ "$(cat "$WORK/exit")" = 255 ] || fail "Ctrl-C exit code $(cat "$WORK/exit"), not 255"
    check_terminal "Ctrl-C"
  fi
fi

# ---- Runs 3-5: SIGTERM and SIGHUP end as Ctrl-C does; a fatal signal still gives the
# terminal back before the process dies of it ----
for sig in TERM HUP SEGV; do
  if start && wait_row 1 "Sorvel ♥ KJV ♥ Genesis" && wait_file "$WORK/pid"; then
    kill -s $sig "$(cat "$WORK/pid")"
    if wait_file "$WORK/exit"; then
      code=$(cat "$WORK/exit")
      case $sig in
        SEGV) [ "$code" != 0 ] || fail "SIGSEGV: exit code 0" ;;
        *) [ "$code" = 255 ] || fail "SIG$sig: exit code $code, not 255" ;;
      esac
      check_terminal "SIG$sig"
    fi
  fi
done

# ---- Run 6: G goes to a reference in another book; typing picks a book ----
# Run 1 left with line 23 on top, so this run reopens there and G offers that verse.
if start && wait_row 1 "Sorvel ♥ KJV ♥ Genesis"; then
  row 2 | grep -q "^GEN 1:23 " || fail "the run did not reopen at line 23: row 2 is $(row 2)"
  $T send-keys -t sorvel G
  if wait_row 25 "Go to reference: Genesis 1:23"; then
    $T send-keys -t sorvel -l 'ps 119:105'
    $T send-keys -t sorvel Enter
    if wait_row 1 "Sorvel ♥ KJV ♥ Psalms"; then
      row 2 | grep -q "^PSA 119:105 Verse 105 " || fail "after G, row 2 is $(row 2)"
      row 25 | grep -qF "PgUp/Down, Home/End, Esc=Books" || fail "no bottom bar after G: $(row 25)"
    fi
  fi
  $T send-keys -t sorvel Escape
  wait_row 25 "Enter=Load, Esc, Alt-X" && $T send-keys -t sorvel -l 'gen' && sleep 0.2 &&
    $T send-keys -t sorvel Enter && wait_row 1 "Sorvel ♥ KJV ♥ Genesis"
  $T send-keys -t sorvel M-x
  wait_file "$WORK/exit"
fi

if [ $FAILS -ne 0 ]; then
  echo "$FAILS check(s) failed"
  exit 1
fi
echo "all tmux checks passed"
