#!/bin/sh
# The word search in a real terminal: tmux at 80x25 drives build/sorvel on a data
# directory holding a few real verses. F opens the prompt on the bottom row, the phrase
# "living water" typed there opens the results document naming John 4:10 and 7:38 but
# not Jeremiah 2:13 (whose "living waters" is another word), and a search for a word
# that no verse holds blinks "*** NOT FOUND ***" and gives the page back.
#
# Usage: find.sh PATH-TO-SORVEL. Exits 77 (skipped) when tmux is not installed.
set -u

SORVEL=${1:?usage: find.sh path-to-sorvel}
command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
case $SORVEL in /*) ;; *) SORVEL=$(pwd)/$SORVEL ;; esac

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-find-XXXXXX") || exit 1
T="tmux -L sorvel-find-$$ -f $WORK/tmux.conf"
FAILS=0
cleanup() {
  $T kill-server >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

fail() {
  echo "FAIL: $*"
  FAILS=$((FAILS + 1))
}

DATA=$WORK/data
mkdir -p "$DATA/kjv"
crlf() { sed 's/$/\r/'; }

# The 66 codes of the book list; only Genesis, Jeremiah and John have files here.
for code in GEN EXO LEV NUM DEU JOS JDG RUT 1SA 2SA 1KI 2KI 1CH 2CH EZR NEH EST JOB PSA \
    PRO ECC SOL ISA JER LAM EZE DAN HOS JOE AMO OBA JON MIC NAH HAB ZEP HAG ZEC MAL MAT \
    MAR LUK JOH ACT ROM 1CO 2CO GAL EPH PHI COL 1TH 2TH 1TI 2TI TIT PHM HEB JAM 1PE 2PE \
    1JO 2JO 3JO JUD REV; do
  echo "$code Book $code"
done | crlf > "$DATA/sorvel.bkl"

{
  printf '\037GEN 1:1 In the beginning God created the heaven and the earth.\n'
  printf '\037GEN 1:2 And the earth was without form, and void.\n'
} | crlf > "$DATA/kjv/GEN.txt"
{
  printf '\037JER 2:13 For my people have committed two evils; they have forsaken me\n'
  printf ' the fountain of living waters, and hewed them out cisterns, broken\n'
  printf ' cisterns, that can hold no water.\n'
} | crlf > "$DATA/kjv/JER.txt"
{
  printf '\037JOH 4:10 Jesus answered and said unto her, If thou knewest the gift of\n'
  printf ' God, and who it is that saith to thee, Give me to drink; thou wouldest\n'
  printf ' have asked of him, and he would have given thee living water.\n'
  printf '\037JOH 4:11 The woman saith unto him, Sir, thou hast nothing to draw with,\n'
  printf ' and the well is deep: from whence then hast thou that living water?\n'
  printf '\037JOH 7:38 He that believeth on me, as the scripture hath said, out of\n'
  printf ' his belly shall flow rivers of living water.\n'
} | crlf > "$DATA/kjv/JOH.txt"
printf 'Creation\n' | crlf > "$DATA/sorvel.idl"
printf 'index=Creation\n1: 1: 1\n\n' | crlf > "$DATA/sorvel.idx"
printf 'Last_File_Read = KJV 1\n' | crlf > "$DATA/sorvel.cfg"
printf ' Sorvel users guide\n' | crlf > "$DATA/sorvel.doc"
: > "$DATA/I_READ.DOC"

cat > "$WORK/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal tmux-256color
set -sg escape-time 0
CONF

pane() { $T capture-pane -p -t sorvel; }
row() { pane | sed -n "$1p"; }

# Waits until row N holds the text; fails after about 10 seconds.
wait_row() {
  i=0
  while [ $i -lt 200 ]; do
    row "$1" | grep -qF -- "$2" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  fail "row $1 never showed '$2'; the pane was:"
  pane | sed 's/^/  | /'
  return 1
}

$T new-session -d -s sorvel -x 80 -y 25 -c "$DATA" "'$SORVEL'; sleep 600" ||
  { echo "tmux would not start"; exit 1; }

if wait_row 1 "Sorvel ♥ KJV ♥ Book GEN"; then
  $T send-keys -t sorvel F
  if wait_row 25 "Find:"; then
    $T send-keys -t sorvel -l '"living water"'
    wait_row 25 'Find: "living water"'
    $T send-keys -t sorvel Enter
    if wait_row 1 'Sorvel ♥ KJV ♥ Find: "living water"'; then
      pane > "$WORK/results"
      grep -qF '[Sorvel Find: "living water" -- 3 verses found]' "$WORK/results" ||
        fail "no heading naming the search and the count"
      grep -q '^JOH 4:10 Jesus answered' "$WORK/results" || fail "JOH 4:10 is not among the results"
      grep -q '^JOH 7:38 He that believeth' "$WORK/results" || fail "JOH 7:38 is not among the results"
      grep -q 'JER 2:13' "$WORK/results" && fail "JER 2:13 (living waters) was found"
      # The verses in Bible order, whole, as the book file has them.
      order=$(grep -o '^JOH [0-9:]*' "$WORK/results" | tr '\n' ' ')
      [ "$order" = "JOH 4:10 JOH 4:11 JOH 7:38 " ] || fail "results in the order '$order'"
      grep -q '^his belly shall flow rivers of living water\.' "$WORK/results" ||
        fail "the wrapped end of JOH 7:38 is missing"
    fi
  fi
  # Nothing found: the message blinks on row 25 and the results page comes back.
  $T send-keys -t sorvel f
  wait_row 25 "Find:"
  $T send-keys -t sorvel -l 'zebra'
  $T send-keys -t sorvel Enter
  if wait_row 25 "*** NOT FOUND ***"; then
    attrs=$($T capture-pane -p -e -t sorvel | sed -n 25p)
    printf '%s' "$attrs" | grep -q "$(printf '\033\\[[0-9;]*5[;m]')" || fail "NOT FOUND does not blink"
    wait_row 25 "PgUp/Down, Home/End, Esc=Books"
    row 1 | grep -qF 'Find: "living water"' || fail "after NOT FOUND the top bar is $(row 1)"
  fi
fi

if [ $FAILS -ne 0 ]; then
  echo "$FAILS check(s) failed"
  exit 1
fi
echo "all word search checks passed"
