#!/bin/sh
# The word search in a real terminal: tmux at 80x25 drives build/sorvel on a data
# directory holding a few real verses. F opens the prompt on the bottom row, the phrase
# "living water" typed there opens the results document naming John 4:10 and 7:38 but
# not Jeremiah 2:13 (whose "living waters" is another word), and a search for a word
# that no verse holds blinks "*** NOT FOUND ***" and gives the page back, whole.
#
# Usage: find.sh PATH-TO-SORVEL PATH-TO-SORVEL_TEST_DATA. Exits 77 (skipped) when tmux is
# not installed. With KEEP=1 the server and the working directory are left behind.
set -u

. "$(dirname "$0")/../support/harness.sh"
USAGE="usage: find.sh path-to-sorvel path-to-sorvel_test_data"
reader_test find "${1:?$USAGE}" "${2:?$USAGE}"

# The small data set (DATA), with Genesis, Jeremiah and John holding real verses.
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

if start_in_tmux "$DATA" "$SORVEL" && wait_row 1 "Sorvel ♥ KJV ♥ Genesis"; then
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
      wait_screen "$SCREENS/living-water.txt"
    fi
  fi
  # Nothing found: the message blinks on row 25 and the results page comes back.
  $T send-keys -t sorvel f
  wait_row 25 "Find:"
  $T send-keys -t sorvel -l 'zebra'
  $T send-keys -t sorvel Enter
  if wait_row 25 "*** NOT FOUND ***"; then
    attrs=$(pane -e | sed -n 25p)
    printf '%s' "$attrs" | grep -q "$(printf '\033\\[[0-9;]*5[;m]')" || fail "NOT FOUND does not blink"
    wait_row 25 "PgUp/Down, Home/End, Esc=Books"
    row 1 | grep -qF 'Find: "living water"' || fail "after NOT FOUND the top bar is $(row 1)"
    wait_screen "$SCREENS/living-water.txt"
  fi
fi

finish "all word search checks passed"
