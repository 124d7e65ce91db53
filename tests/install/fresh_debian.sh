#!/bin/sh
# Sorvel on a fresh Debian machine, as a new user and as a packager meet it. Run by hand,
# as root: it needs Debian's archive, mmdebstrap and tmux, and takes a quarter of an hour.
#
#   sh tests/install/fresh_debian.sh [SUITE]      (SUITE: bookworm unless given)
#
# 1. The set-up: a fresh root (mmdebstrap, variant important: what a Debian installation
#    has before anything is chosen), the release tarball (make dist) in root's home, and
#    the commands of the README's set-up block run there as written, one after another, in
#    a terminal (tmux at 80x25): make run must bring the reader up (the first start's
#    error line, Enter to the users' guide, Alt-X ends it) and make test must pass. Then
#    make deb in the same root.
# 2. The packages make deb built, in a second fresh root: apt-get install of both files,
#    `sorvel john 3:16` and a first full-screen start as a new user, then apt-get purge;
#    outside the user's home nothing may differ from before the install (apt's and dpkg's
#    own records, logs and caches aside).
#
# For each command it records how long it took, the packages it installed, their
# download and installed sizes, and compares the packages with the lists in the README
# ("What the set-up installs"). Everything goes to build/fresh-debian/: report.txt, the
# package lists, and the terminal's last screen of each step. The roots are removed at the
# end unless KEEP=1. JOBS (3 unless set) is passed to the builds. The scratch roots are
# made under TMPDIR, /var/tmp unless set: they take some gigabytes.
set -u
SUITE=${1:-bookworm}
# The builds' parallel jobs (the Makefile's JOBS), for a machine that others share.
JOBS=${JOBS:-3}
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
OUT=$SOURCE/build/fresh-debian
[ "$(id -u)" = 0 ] || { echo "fresh_debian.sh: run it as root (it makes and enters chroots)"; exit 1; }
for tool in mmdebstrap tmux mount chroot; do
  command -v $tool >/dev/null 2>&1 || {
    echo "fresh_debian.sh: $tool is missing (apt-get install --no-install-recommends mmdebstrap tmux)"
    exit 1
  }
done
REPORT=$OUT/report.txt
# Everything the check prints is its report: it runs itself again, its output going to
# the terminal and to report.txt.
if [ -z "${FRESH_DEBIAN_REPORT:-}" ]; then
  rm -rf "$OUT" && mkdir -p "$OUT" || exit 1
  { FRESH_DEBIAN_REPORT=1 sh "$0" "$@" 2>&1; echo $? > "$OUT/exit-code"; } | tee "$REPORT"
  exit "$(cat "$OUT/exit-code")"
fi
TMPDIR=${TMPDIR:-/var/tmp}
. "$SOURCE/tests/support/harness.sh"
harness_init fresh
MOUNTS=""
# The roots' mounts go first: the scratch directory is removed only when nothing is
# mounted under it any more, or the removal would reach into the machine's own /dev.
unmount_then_clean() {
  for m in $MOUNTS; do umount -l "$m" 2>/dev/null; done
  if grep -qF " $WORK/" /proc/mounts; then
    echo "fresh_debian.sh: still mounted under $WORK, so it is left in place"
  elif [ -n "${KEEP:-}" ]; then
    echo "kept $WORK"
  else
    cleanup
  fi
}
trap unmount_then_clean EXIT

# ---- A fresh root, from one bootstrap kept as a tarball ----
MIRRORS="deb http://deb.debian.org/debian $SUITE main
deb http://deb.debian.org/debian $SUITE-updates main
deb http://deb.debian.org/debian-security $SUITE-security main"
echo "Sorvel on a fresh Debian ($SUITE, mmdebstrap --variant=important), $(date -u '+%Y-%m-%d %H:%M UTC')"
if ! printf '%s\n' "$MIRRORS" | mmdebstrap --quiet --mode=root --variant=important "$SUITE" \
    "$WORK/base.tar" - > "$OUT/mmdebstrap.log" 2>&1; then
  tail -n 20 "$OUT/mmdebstrap.log"
  echo "fresh_debian.sh: mmdebstrap failed (log: $OUT/mmdebstrap.log)"
  exit 1
fi

# Unpacks the bootstrap into $1 and mounts what a running system has.
new_root() {
  mkdir -p "$1" && tar xf "$WORK/base.tar" -C "$1" || return 1
  cp /etc/resolv.conf "$1/etc/resolv.conf"
  mount -t proc proc "$1/proc" && MOUNTS="$1/proc $MOUNTS"
  mount --rbind /dev "$1/dev" && MOUNTS="$1/dev $MOUNTS" && mount --make-rslave "$1/dev"
  mount -t sysfs sysfs "$1/sys" && MOUNTS="$1/sys $MOUNTS"
}

# Runs a script inside a root in a terminal of 80x25 (a tmux server of its own), as a
# terminal user would; its exit code goes to $WORK/exit, and the screen stays after it.
in_tmux() {
  start_in_tmux "$WORK" env -i HOME=/root TERM=tmux-256color LANG=C.UTF-8 \
    PATH=/usr/sbin:/usr/bin:/sbin:/bin JOBS="$JOBS" chroot "$1" /bin/sh "$2"
}
# Waits for a condition (a shell test), polling, for at most $2 seconds.
wait_until() {
  n=0
  while [ $n -lt $(($2 * 5)) ]; do
    eval "$1" && return 0
    sleep 0.2
    n=$((n + 1))
  done
  return 1
}
now() { date +%s; }
minutes() { awk -v s="$1" 'BEGIN { if (s < 90) printf "%d s", s; else printf "%d min %02d s", s / 60, s % 60 }'; }

# The packages installed in a root, one "name version" a line.
packages_of() {
  chroot "$1" dpkg-query -W -f '${db:Status-Abbrev} ${Package} ${Version}\n' |
    awk '$1 == "ii" { print $2, $3 }' | LC_ALL=C sort
}
# The download and installed size of the packages listed in $2 (name version lines).
sizes() {
  while read -r p v; do
    chroot "$1" apt-cache show "$p=$v" 2>/dev/null |
      awk '/^Size:/ { s = $2 } /^Installed-Size:/ { i = $2 } /^$/ { exit } END { print s + 0, i + 0 }'
  done < "$2" | awk '{ s += $1; i += $2 } END { printf "%.1f MB to download, %.0f MB installed", s / 1e6, i / 1024 }'
}

# Compares the packages a command installed ($2, "name version" lines) with the README's
# list for it, an item "- `COMMAND`: name name ..." whose further lines are indented by
# two blanks; writes the item as it should read into readme-lists.md.
compare_with_readme() {
  want=$(awk -v head="- \`$1\`: " '
      index($0, head) == 1 { on = 1; print substr($0, length(head) + 1); next }
      on && /^  [^ ]/ { print; next }
      { on = 0 }' "$SOURCE/README.md" | tr ' ,' '\n\n' | grep . | LC_ALL=C sort)
  have=$(cut -d' ' -f1 "$2")
  # shellcheck disable=SC2086
  printf -- '- `%s`: %s\n' "$1" "$(echo $have)" | awk '{
      line = ""
      for (i = 1; i <= NF; i++) {
        if (line == "") line = $i
        else if (length(line) + 1 + length($i) > 90) { print line; line = "  " $i }
        else line = line " " $i
      }
      print line
    }' >> "$OUT/readme-lists.md"
  [ "$want" = "$have" ] && return 0
  fail "'$1' installed other packages than the README lists:"
  printf '%s\n' "$want" | grep . > "$OUT/want"
  printf '%s\n' "$have" | grep . > "$OUT/have"
  diff "$OUT/want" "$OUT/have" | grep '^[<>]' |
    sed 's/^</  listed only:/; s/^>/  installed only:/'
}

# ---- 1. The README's set-up, as written ----
# The first indented block after "## Set-up": one command a line, "#" comments cut.
sed -n '/^## Set-up/,/^## /p' "$SOURCE/README.md" |
  awk '/^    [^ ]/ { inblock = 1; print substr($0, 5); next } inblock && !/^    / { exit }' |
  sed 's/ *#.*$//' | grep . > "$OUT/commands"
[ -s "$OUT/commands" ] || { echo "fresh_debian.sh: no set-up commands in README.md"; exit 1; }
echo "The README's set-up commands:"
sed 's/^/    /' "$OUT/commands"

tarball=$(cd "$SOURCE" && make -s dist) || { echo "fresh_debian.sh: make dist failed"; exit 1; }
A=$WORK/setup
new_root "$A" || { echo "fresh_debian.sh: cannot make the root $A"; exit 1; }
cp "$SOURCE/$tarball" "$A/root/"

# The driver runs the commands in one shell, as typed one after the other, and before
# each and after the last writes the time and the installed packages.
{
  echo 'cd /root'
  echo 'mark() { date +%s > /root/.fresh/time.$1; dpkg-query -W -f "\${db:Status-Abbrev} \${Package} \${Version}\n" | awk "\$1 == \"ii\" { print \$2, \$3 }" | LC_ALL=C sort > /root/.fresh/packages.$1; }'
  echo 'mkdir -p /root/.fresh'
  n=0
  while IFS= read -r cmd; do
    n=$((n + 1))
    echo "mark $n"
    echo "$cmd"
    echo "code=\$?; echo \$code > /root/.fresh/code.$n; [ \$code -eq 0 ] || { mark end; exit; }"
  done < "$OUT/commands"
  echo 'mark end'
  echo 'echo done > /root/.fresh/done'
} > "$A/root/driver.sh"
count=$(wc -l < "$OUT/commands")

in_tmux "$A" /root/driver.sh
# make run: its reader is up when its first start shows the error line of the first run.
runstep=$(grep -n '^make run$' "$OUT/commands" | cut -d: -f1)
if [ -n "$runstep" ]; then
  if wait_until "pane | grep -qF 'Error Loading File - Hit Enter'" 1800; then
    first_screen=$(now)
    $T send-keys -t sorvel Enter
    wait_until "pane | grep -qF 'SORVEL USERS GUIDE (SORVEL.DOC)'" 30 ||
      fail "make run: Enter did not show the users' guide"
    pane > "$OUT/make-run.screen"
    $T send-keys -t sorvel M-x
    # make run's own lines, above the reader's screen in the terminal's history.
    wait_until "[ -e '$A/root/.fresh/time.$((runstep + 1))' ] || [ -e '$A/root/.fresh/time.end' ]" 30
    pane -J -S -200 | grep '^make run: '
  else
    fail "make run did not bring the reader up; the screen was:"
    pane | tee "$OUT/make-run.screen" | sed 's/^/  | /'
  fi
fi
wait_until "[ -e '$A/root/.fresh/done' ] || [ -e '$A/root/.fresh/time.end' ]" 7200 ||
  fail "the set-up commands did not end within two hours"
pane > "$OUT/last.screen"

n=0
while IFS= read -r cmd; do
  n=$((n + 1))
  [ -e "$A/root/.fresh/time.$n" ] || break
  next=$((n + 1))
  [ $n -eq "$count" ] && next=end
  [ -e "$A/root/.fresh/time.$next" ] || next=end
  t0=$(cat "$A/root/.fresh/time.$n")
  t1=$(cat "$A/root/.fresh/time.$next")
  comm -13 "$A/root/.fresh/packages.$n" "$A/root/.fresh/packages.$next" > "$OUT/installed.$n"
  code=$(cat "$A/root/.fresh/code.$n" 2>/dev/null || echo "?")
  line="$cmd: exit code $code, $(minutes $((t1 - t0)))"
  [ "$cmd" = "make run" ] && [ -n "${first_screen:-}" ] &&
    line="$line ($(minutes $((first_screen - t0))) to the first screen)"
  echo "$line; $(wc -l < "$OUT/installed.$n") packages installed, $(sizes "$A" "$OUT/installed.$n")"
  [ "$code" = 0 ] || fail "$cmd ended with exit code $code"
  compare_with_readme "$cmd" "$OUT/installed.$n"
done < "$OUT/commands"
[ -e "$A/root/.fresh/done" ] || fail "the set-up stopped before its last command; the screen:"

# ---- make deb, in the same root ----
start=$(now)
packages_of "$A" > "$WORK/before-deb"
dir=$(basename "$tarball" .tar.gz)
chroot "$A" env JOBS="$JOBS" sh -c "cd /root/$dir && make deb" > "$OUT/make-deb.log" 2>&1
code=$?
packages_of "$A" > "$WORK/after-deb"
comm -13 "$WORK/before-deb" "$WORK/after-deb" > "$OUT/installed.deb"
echo "make deb: exit code $code, $(minutes $(($(now) - start))); $(wc -l < "$OUT/installed.deb") packages installed, $(sizes "$A" "$OUT/installed.deb")"
compare_with_readme "make deb" "$OUT/installed.deb"
sed -n '/^make deb: lintian/,/^all package checks passed/p' "$OUT/make-deb.log" | sed 's/^/  /'
if [ $code -ne 0 ]; then
  tail -n 30 "$OUT/make-deb.log"
  fail "make deb failed in the fresh root (log: $OUT/make-deb.log)"
fi

# ---- 2. The packages, installed, used and purged in a second fresh root ----
B=$WORK/packages
new_root "$B" || { echo "fresh_debian.sh: cannot make the root $B"; exit 1; }
mkdir -p "$B/root/debs"
cp "$A/root/$dir"/build/deb/sorvel_*.deb "$A/root/$dir"/build/deb/sorvel-data_*.deb "$B/root/debs/" 2>/dev/null
rm -f "$B"/root/debs/*dbgsym*
if [ "$(ls "$B/root/debs" | wc -l)" -ne 2 ]; then
  fail "make deb left no sorvel and sorvel-data packages"
else
  chroot "$B" useradd -m -s /bin/sh reader
  cat > "$B/root/debs/first-start.sh" <<'START'
exec runuser -u reader -- env HOME=/home/reader sh -c 'cd && sorvel'
START
  # Every file outside the user's home, the kernel's file systems, and the package tools'
  # own records, logs and caches.
  snapshot() {
    chroot "$B" sh -c 'find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run \
        -o -path /tmp -o -path /var/tmp -o -path /home/reader -o -path /root/debs \
        -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache -o -path /var/log \) -prune \
        -o -print' | LC_ALL=C sort | while IFS= read -r f; do
      if [ -f "$B$f" ] && [ ! -L "$B$f" ]; then
        printf '%s %s\n' "$f" "$(cksum < "$B$f")"
      else
        printf '%s %s\n' "$f" "$(stat -c '%F %a' "$B$f")"
      fi
    done
  }
  # Not $WORK/before and after: the terminal's settings go there.
  snapshot > "$WORK/root.before"
  start=$(now)
  if chroot "$B" sh -c 'apt-get update -qq && apt-get install -y -q ./root/debs/*.deb' \
      > "$OUT/apt-install.log" 2>&1; then
    echo "apt-get install ./sorvel_*.deb ./sorvel-data_*.deb: $(minutes $(($(now) - start)))"
  else
    tail -n 20 "$OUT/apt-install.log"
    fail "apt-get install of the packages failed (log: $OUT/apt-install.log)"
  fi
  verse=$(chroot "$B" runuser -u reader -- env HOME=/home/reader sh -c 'cd && sorvel john 3:16' 2>&1)
  case $verse in
    "John 3:16 For God so loved the world, "*) echo "sorvel john 3:16 as the new user: $verse" ;;
    *) fail "sorvel john 3:16 as the new user printed: $verse" ;;
  esac
  in_tmux "$B" /root/debs/first-start.sh
  if wait_until "pane | grep -qF 'Error Loading File - Hit Enter'" 60; then
    $T send-keys -t sorvel Enter
    wait_until "pane | grep -qF 'SORVEL USERS GUIDE (SORVEL.DOC)'" 30 ||
      fail "the packaged reader: Enter did not show the users' guide"
    $T send-keys -t sorvel M-x
    wait_until "[ -s '$WORK/exit' ]" 30 || fail "the packaged reader did not end"
    [ "$(cat "$WORK/exit" 2>/dev/null)" = 0 ] ||
      fail "the packaged reader ended with $(cat "$WORK/exit" 2>/dev/null)"
    [ -L "$B/home/reader/.local/share/sorvel/sorvel.bkl" ] ||
      fail "the first start made no data directory in the user's home"
    echo "the first start as the new user: the users' guide, Alt-X, exit code 0"
  else
    fail "the packaged reader did not come up; the screen was:"
    pane | sed 's/^/  | /'
  fi
  if chroot "$B" apt-get purge -y -q sorvel sorvel-data > "$OUT/apt-purge.log" 2>&1; then
    snapshot > "$WORK/root.after"
    if cmp -s "$WORK/root.before" "$WORK/root.after"; then
      echo "apt-get purge sorvel sorvel-data: nothing is left outside /home/reader"
    else
      fail "after the purge these differ from before the install:"
      diff "$WORK/root.before" "$WORK/root.after" | grep '^[<>]' | head -20
    fi
  else
    fail "apt-get purge failed (log: $OUT/apt-purge.log)"
  fi
fi

[ "$FAILS" -eq 0 ] || echo "report: $REPORT"
finish "all fresh-Debian checks passed (report: $REPORT)"
