#!/bin/sh
# Drives the real sorvel binary in a private tmux server at 80x25, as a user would:
# the first page, a resize, PgDn, Alt-X with exit code 0 and the title screen left standing, and
# Ctrl-C with exit code 255; after both the terminal's settings are as they were. Then G to
# PSA 119:105 and a book picked by typing its name. Whole screens are compared with the
# expected ones in screens/.
#
# Usage: run.sh PATH-TO-SORVEL PATH-TO-SORVEL_TEST_DATA. Exits 77 (skipped) when tmux is
# not installed. With KEEP=1 the servers and the working directory are left behind for a
# look.
set -u

. "$(dirname "$0")/../support/harness.sh"
USAGE="usage: run.sh path-to-sorvel path-to-sorvel_test_data"
reader_test tmux "${1:?$USAGE}" "${2:?$USAGE}"

# The small data set (DATA), with a Genesis and a Psalms of this test's own:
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

# After an ending: termios as before, and the cursor shown and autowrap on again.
check_terminal() {
  if ! cmp -s "$WORK/before" "$WORK/after"; then
    fail "$1: terminal settings changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
  fi
  flags=$($T display -p -t sorvel '#{cursor_flag},#{wrap_flag}')
  [ "$flags" = "1,1" ] || fail "$1: cursor shown, autowrap: $flags, not 1,1"
}

# ---- Run 1: the first page, PgDn, Alt-X ----
if start_in_tmux "$DATA" "$SORVEL" && wait_row 1 "Sorvel ♥ KJV ♥ Genesis"; then
  row 2 | grep -q "^GEN 1:1 Verse 1 of the first chapter" || fail "row 2 is not the first verse: $(row 2)"
  row 24 | grep -q "^GEN 1:23 " || fail "row 24 is not the 23rd line: $(row 24)"
  row 25 | grep -qF "PgUp/Down, Home/End, Esc=Books" || fail "no bottom bar: $(row 25)"
  wait_screen "$SCREENS/first-page.txt"
  # Too small a terminal gets a notice; the page comes back whole when it is large again.
  $T resize-window -t sorvel -x 60 -y 20
  wait_row 1 "Sorvel needs a terminal of 80 columns by 25 rows; this"
  wait_row 2 "is 60x20." && wait_screen "$SCREENS/size-notice.txt"
  $T resize-window -t sorvel -x 80 -y 25
  wait_row 1 "Sorvel ♥ KJV ♥ Genesis"
  row 2 | grep -q "^GEN 1:1 Verse 1 " || fail "after the resize row 2 is $(row 2)"
  $T send-keys -t sorvel PageDown
  if wait_row 2 "GEN 1:23 "; then
    row 24 | grep -q "^GEN 2:14 " || fail "after PgDn row 24 is $(row 24)"
    wait_screen "$SCREENS/second-page.txt"
  fi
  # Alt-X: Esc and x in one write, as a terminal sends it.
  $T send-keys -t sorvel M-x
  if wait_file "$WORK/exit"; then
    [ "$(cat "$WORK/exit")" = 0 ] || fail "Alt-X exit code $(cat "$WORK/exit"), not 0"
    check_terminal "Alt-X"
    row 19 | grep -qF '"Take up your cross, daily, and follow me."' ||
      fail "the title screen was not left standing; row 19: $(row 19)"
    row 2 | grep -qF "┌──────┐" || fail "no cross on row 2: $(row 2)"
    wait_screen "$SCREENS/title-screen.txt"
    cursor=$($T display -p -t sorvel '#{cursor_x},#{cursor_y}')
    [ "$cursor" = "0,21" ] || fail "cursor left at $cursor (0-based), not column 1 of row 22"
  fi
fi

# ---- Run 2: Ctrl-C ends with 255 and gives the terminal back ----
if start_in_tmux "$DATA" "$SORVEL" && wait_row 1 "Sorvel ♥ KJV ♥ Genesis"; then
  $T send-keys -t sorvel C-c
  if wait_file "$WORK/exit"; then
    [ "$(cat "$WORK/exit")" = 255 ] || fail "Ctrl-C exit code $(cat "$WORK/exit"), not 255"
    check_terminal "Ctrl-C"
  fi
fi

# ---- Runs 3-5: SIGTERM and SIGHUP end as Ctrl-C does; a fatal signal still gives the
# terminal back before the process dies of it ----
for sig in TERM HUP SEGV; do
  if start_in_tmux "$DATA" "$SORVEL" && wait_row 1 "Sorvel ♥ KJV ♥ Genesis" && wait_file "$WORK/pid"; then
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
if start_in_tmux "$DATA" "$SORVEL" && wait_row 1 "Sorvel ♥ KJV ♥ Genesis"; then
  row 2 | grep -q "^GEN 1:23 " || fail "the run did not reopen at line 23: row 2 is $(row 2)"
  $T send-keys -t sorvel G
  if wait_row 25 "Go to reference: Genesis 1:23"; then
    $T send-keys -t sorvel -l 'ps 119:105'
    $T send-keys -t sorvel Enter
    if wait_row 1 "Sorvel ♥ KJV ♥ Psalms"; then
      row 2 | grep -q "^PSA 119:105 Verse 105 " || fail "after G, row 2 is $(row 2)"
      row 25 | grep -qF "PgUp/Down, Home/End, Esc=Books" || fail "no bottom bar after G: $(row 25)"
      wait_screen "$SCREENS/psalm-119-105.txt"
    fi
  fi
  $T send-keys -t sorvel Escape
  wait_row 25 "Enter=Load, Esc, Alt-X" && $T send-keys -t sorvel -l 'gen' && sleep 0.2 &&
    $T send-keys -t sorvel Enter && wait_row 1 "Sorvel ♥ KJV ♥ Genesis"
  $T send-keys -t sorvel M-x
  wait_file "$WORK/exit"
fi

finish "all tmux checks passed"
