# The helpers every shell test shares; sourced, not run:
#
#   . "$(dirname "$0")/../support/harness.sh"
#   harness_init NAME      WORK, a scratch directory removed at the end (kept with KEEP=1),
#                          FAILS, and the tmux configuration; NAME tells the tests apart
#   fail MESSAGE           reports a failed check and counts it; the test goes on
#   finish MESSAGE         ends the test: exit 1 after any failure, else MESSAGE and 0
#   skip_without_tmux      exits 77 (skipped) when tmux is not installed
#   absolute PATH          PATH made absolute
#   crlf                   a filter ending each line in CR LF, as the data files are
#   fingerprint DIR        every file and directory under DIR with its mode, and the
#                          files' checksums (links as links), to compare before and after
#   reader_test NAME SORVEL MAKE_DATA
#                          a tmux test of the built reader: skipped without tmux, then
#                          harness_init NAME, SORVEL made absolute, the tests' small
#                          data set written by MAKE_DATA (sorvel_test_data) into
#                          DATA=$WORK/data, for the test to add its own files to, and
#                          SCREENS the test's folder of expected screens
#
# A program in a real terminal, a private tmux server of its own at 80x25:
#   start_in_tmux DIR COMMAND...
#                          a fresh server running COMMAND in DIR; the shell around it
#                          writes the terminal settings before and after it to
#                          $WORK/before and $WORK/after, its process id to $WORK/pid and
#                          its exit code to $WORK/exit, then stays, so that the last
#                          screen can still be read
#   pane [ARGS]            the screen as text (capture-pane -p, with ARGS such as -e)
#   row N                  row N (1-based) of the screen
#   wait_for TEST MESSAGE  polls the shell test until it holds; fails with MESSAGE and
#                          the screen after about 15 seconds
#   wait_row N TEXT, wait_text TEXT, wait_file FILE, wait_exit
#                          wait_for on row N, the whole screen, a file with something in
#                          it, and the program's end
#   wait_screen FILE       waits until the whole screen is FILE, else fails showing the
#                          difference; with UPDATE_SCREENS=1 it writes the screen into FILE
#                          instead, for a new or changed expected screen (read it before
#                          committing it)
# $T is the tmux command of the current server: $T send-keys -t sorvel ...

fail() {
  echo "FAIL: $*"
  FAILS=$((FAILS + 1))
}

finish() {
  if [ "$FAILS" -ne 0 ]; then
    echo "$FAILS check(s) failed"
    exit 1
  fi
  echo "$1"
  exit 0
}

skip_without_tmux() {
  command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
}

absolute() {
  case $1 in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s\n' "$(pwd)/$1" ;;
  esac
}

crlf() { sed 's/$/\r/'; }

# Names and modes first, then the checksums of the regular files in one cksum run (the
# notes alone are thousands of files); a link is a name and a mode, never followed.
fingerprint() {
  (cd "$1" && find . -printf '%p %m\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r cksum)
}

# The argument in single quotes, for a line of shell.
quote() {
  printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"
}

harness_init() {
  HARNESS_NAME=$1
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-$1-XXXXXX") || exit 1
  FAILS=0
  RUN=0
  T=
  # The program draws in UTF-8 only in a UTF-8 locale, and tmux shows UTF-8 only then.
  LC_ALL=C.UTF-8
  export LC_ALL
  if [ -n "${KEEP:-}" ]; then
    trap 'echo "kept $WORK"; [ "$RUN" -eq 0 ] || echo "and the tmux servers sorvel-$HARNESS_NAME-$$-1..$RUN"' EXIT
  else
    trap cleanup EXIT
  fi
  trap 'exit 1' INT TERM HUP
  cat > "$WORK/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal tmux-256color
set -sg escape-time 0
CONF
}

reader_test() {
  skip_without_tmux
  harness_init "$1"
  SORVEL=$(absolute "$2")
  SCREENS=$(cd "$(dirname "$0")" && pwd)/screens
  DATA=$WORK/data
  "$3" "$DATA" || { echo "FAIL: $3 wrote no data directory"; exit 1; }
}

# Each run's server goes, and its socket: a server just killed may still hold it.
cleanup() {
  n=1
  while [ "$n" -le "$RUN" ]; do
    tmux -L "sorvel-$HARNESS_NAME-$$-$n" kill-server >/dev/null 2>&1
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/sorvel-$HARNESS_NAME-$$-$n"
    n=$((n + 1))
  done
  chmod -R u+w "$WORK" 2>/dev/null
  rm -rf "$WORK"
}

start_in_tmux() {
  dir=$1
  shift
  rm -f "$WORK/exit" "$WORK/exit.tmp" "$WORK/before" "$WORK/after" "$WORK/pid"
  RUN=$((RUN + 1))
  T="tmux -L sorvel-$HARNESS_NAME-$$-$RUN -f $WORK/tmux.conf"
  {
    echo "stty -g > $(quote "$WORK/before")"
    echo "trap : INT"
    printf '%s' "sh -c 'echo \$\$ > \"\$1\"; shift; exec \"\$@\"' sh $(quote "$WORK/pid")"
    for arg; do printf ' %s' "$(quote "$arg")"; done
    echo
    echo "echo \$? > $(quote "$WORK/exit.tmp")"
    echo "stty -g > $(quote "$WORK/after")"
    echo "mv $(quote "$WORK/exit.tmp") $(quote "$WORK/exit")"
    echo "exec sleep 600"
  } > "$WORK/session.sh"
  $T new-session -d -s sorvel -x 80 -y 25 -c "$dir" "sh $(quote "$WORK/session.sh")" ||
    { fail "tmux would not start"; return 1; }
}

pane() { $T capture-pane -p "$@" -t sorvel; }
row() { pane | sed -n "$1p"; }

wait_for() {
  i=0
  while [ $i -lt 300 ]; do
    eval "$1" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  fail "$2; the pane was:"
  [ -n "$T" ] && pane | sed 's/^/  | /'
  return 1
}

wait_row() {
  wait_row_text=$2
  wait_for "row $1 | grep -qF -- \"\$wait_row_text\"" "row $1 never showed '$2'"
}

wait_text() {
  wait_text_text=$1
  wait_for 'pane | grep -qF -- "$wait_text_text"' "the screen never showed '$1'"
}

wait_file() {
  wait_file_name=$1
  wait_for '[ -s "$wait_file_name" ]' "$1 never appeared"
}

wait_exit() {
  wait_for '[ -s "$WORK/exit" ]' "the program did not end"
}

wait_screen() {
  if [ -n "${UPDATE_SCREENS:-}" ]; then
    sleep 0.5
    pane > "$1"
    echo "wrote $1"
    return 0
  fi
  i=0
  while [ $i -lt 300 ]; do
    pane > "$WORK/screen" && cmp -s "$WORK/screen" "$1" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  fail "the screen never became $(basename "$1"); the difference (-expected +shown):"
  diff -u "$1" "$WORK/screen" | tail -n +3 | sed 's/^/  | /'
  return 1
}
