#!/bin/sh
# The Makefile as a user on a fresh machine meets it, with the package manager replaced:
# stand-ins for dpkg (answering from a list of installed packages), apt-get (recording
# what it was asked and "installing" it into that list), apt-cache, id and clang, on a
# PATH that holds nothing else of the system's. Checks:
#   - make run's check passes without GoogleTest, Google Benchmark, tmux or clang;
#   - make test's check names what it lacks (not root) or installs it (root), the clang
#     runtime of the installed clang's version, found after clang itself is installed;
#   - make bench's check asks for Google Benchmark and less;
#   - make install never runs apt-get: it names the missing data packages and stops
#     before building anything;
#   - make clean removes the build trees but keeps the data directory's files.
#
# Usage: run.sh SOURCE-DIR
set -u
SOURCE=${1:?usage: run.sh source-dir}
. "$(dirname "$0")/../support/harness.sh"
harness_init make

BIN=$WORK/bin
mkdir -p "$BIN"
for tool in sh make grep sed tr cut head find rm cat cp mkdir printf nproc; do
  real=$(command -v "$tool") || { echo "FAIL: no $tool on this machine"; exit 1; }
  ln -s "$real" "$BIN/$tool"
done

cat > "$BIN/dpkg" <<'STANDIN'
#!/bin/sh
[ "$1" = "-s" ] || exit 2
grep -qx "$2" "$FAKE/installed" || exit 1
printf 'Package: %s\nStatus: install ok installed\n' "$2"
STANDIN
cat > "$BIN/apt-get" <<'STANDIN'
#!/bin/sh
echo "$*" >> "$FAKE/apt.log"
[ "$1" = update ] && exit 0
for p in "$@"; do
  case $p in
    -*|install) ;;
    clang) echo clang >> "$FAKE/installed"; cp "$FAKE/clang" "$FAKE/bin/clang" ;;
    *) echo "$p" >> "$FAKE/installed" ;;
  esac
done
STANDIN
cat > "$BIN/apt-cache" <<'STANDIN'
#!/bin/sh
# The clang-N of $FAKE/apt-clang; nothing when that is empty, as before apt-get update.
v=$(cat "$FAKE/apt-clang")
[ "$1 $2" = "depends clang" ] && [ -n "$v" ] &&
  printf 'clang\n  Depends: clang-%s\n  Breaks: <clang-3.2>\n' "$v"
STANDIN
cat > "$BIN/id" <<'STANDIN'
#!/bin/sh
echo "$FAKE_UID"
STANDIN
# Put on the PATH by the stand-in apt-get when clang is "installed", or by a case.
cat > "$WORK/clang" <<'STANDIN'
#!/bin/sh
[ "$1" = -dumpversion ] && echo 14.0.6
STANDIN
chmod +x "$BIN"/dpkg "$BIN"/apt-get "$BIN"/apt-cache "$BIN"/id "$WORK/clang"

RUN_SET="g++ cmake make bible-kjv sword-dict-naves libsword-utils sword-text-kjv sword-text-web
  sword-text-sparv sword-dict-strongs-greek sword-dict-strongs-hebrew sword-comm-mhcc
  sword-comm-scofield sword-comm-tdavid"

# Runs one make target from the source tree with the stand-ins. $1: installed packages,
# $2: the uid id reports, $3: whether clang is on the PATH (yes/no), then make's
# arguments; APT_CLANG is the clang version apt would install. Output in $WORK/out,
# exit code in $code.
run_make() {
  printf '%s\n' $1 > "$WORK/installed"
  echo "${APT_CLANG-14}" > "$WORK/apt-clang"
  : > "$WORK/apt.log"
  rm -f "$BIN/clang"
  [ "$3" = yes ] && cp "$WORK/clang" "$BIN/clang"
  uid=$2
  shift 3
  env -i PATH="$BIN" HOME="$WORK" FAKE="$WORK" FAKE_UID="$uid" \
    make -s --no-print-directory -C "$SOURCE" "$@" > "$WORK/out" 2>&1
  code=$?
}

# ---- make run: only the reading packages ----
run_make "$RUN_SET" 1000 no packages
[ $code -eq 0 ] || fail "make run's check failed without the test packages: $(cat "$WORK/out")"
[ -s "$WORK/apt.log" ] && fail "make run's check ran apt-get: $(cat "$WORK/apt.log")"

run_make "g++ cmake make bible-kjv libsword-utils sword-text-kjv sword-text-web sword-text-sparv
  sword-dict-strongs-greek sword-dict-strongs-hebrew sword-comm-mhcc sword-comm-scofield" 1000 no \
  packages
[ $code -ne 0 ] || fail "make run's check passed without sword-dict-naves and sword-comm-tdavid"
grep -q "sudo apt-get install sword-dict-naves sword-comm-tdavid$" "$WORK/out" ||
  fail "make run's check did not name sword-dict-naves and sword-comm-tdavid: $(cat "$WORK/out")"

# ---- make test, not root: names what it lacks, with the clang runtime of its version ----
run_make "$RUN_SET tmux clang" 1000 yes test-packages
[ $code -ne 0 ] || fail "make test's check passed without GoogleTest"
grep -q "sudo apt-get install libgtest-dev libclang-rt-14-dev$" "$WORK/out" ||
  fail "make test's check did not name libgtest-dev and libclang-rt-14-dev: $(cat "$WORK/out")"
[ -s "$WORK/apt.log" ] && fail "make test's check ran apt-get as a user"

# Without clang, the runtime's version comes from what apt would install.
APT_CLANG=19 run_make "$RUN_SET libgtest-dev tmux" 1000 no test-packages
grep -q "sudo apt-get install clang libclang-rt-19-dev$" "$WORK/out" ||
  fail "without clang the check did not ask for clang-19's runtime: $(cat "$WORK/out")"

run_make "$RUN_SET libgtest-dev tmux clang libclang-rt-14-dev" 1000 yes test-packages
[ $code -eq 0 ] || fail "make test's check failed with everything there: $(cat "$WORK/out")"

# ---- make test as root: installs; the runtime after clang when apt cannot tell yet ----
APT_CLANG= run_make "$RUN_SET tmux" 0 no test-packages
[ $code -eq 0 ] || fail "make test's check as root gave $code: $(cat "$WORK/out")"
printf 'update -qq\ninstall -y -qq libgtest-dev clang\ninstall -y -qq libclang-rt-14-dev\n' \
  > "$WORK/apt.want"
cmp -s "$WORK/apt.log" "$WORK/apt.want" ||
  fail "as root apt-get was asked for: $(cat "$WORK/apt.log")"

# ---- Not Debian: nothing to ask, so the check says so and lets the build go on ----
mv "$BIN/dpkg" "$WORK/dpkg.away"
run_make "" 0 no test-packages
mv "$WORK/dpkg.away" "$BIN/dpkg"
[ $code -eq 0 ] || fail "without dpkg the check stopped: $(cat "$WORK/out")"
grep -q "no dpkg here" "$WORK/out" || fail "without dpkg the check said: $(cat "$WORK/out")"
[ -s "$WORK/apt.log" ] && fail "without dpkg the check ran apt-get"

# ---- make bench ----
run_make "$RUN_SET" 1000 no bench-packages
grep -q "sudo apt-get install libbenchmark-dev less$" "$WORK/out" ||
  fail "make bench's check did not name libbenchmark-dev and less: $(cat "$WORK/out")"

# ---- make install: never the package manager ----
run_make "g++ cmake make libsword-utils" 0 yes install BUILD="$WORK/build" DESTDIR="$WORK/stage"
[ $code -ne 0 ] || fail "make install went on without the data packages"
grep -q "bible-kjv sword-dict-naves" "$WORK/out" ||
  fail "make install did not name the missing data packages: $(cat "$WORK/out")"
[ -s "$WORK/apt.log" ] && fail "make install ran apt-get: $(cat "$WORK/apt.log")"
[ -e "$WORK/build" ] && fail "make install built before finding the packages missing"
[ -e "$WORK/stage" ] && fail "make install installed without the data packages"

# ---- make clean keeps the user's files ----
B=$WORK/tree
mkdir -p "$B/data/kjv" "$B/asan/tests" "$B/CMakeFiles"
for f in data/sorvel.cfg data/7.sgl data/export.txt data/kjv/GEN.txt asan/tests/x CMakeCache.txt sorvel; do
  echo "$f" > "$B/$f"
done
run_make "" 1000 no clean BUILD="$B"
[ $code -eq 0 ] || fail "make clean failed: $(cat "$WORK/out")"
for f in data/sorvel.cfg data/7.sgl data/export.txt data/kjv/GEN.txt; do
  [ "$(cat "$B/$f" 2>/dev/null)" = "$f" ] || fail "make clean did not keep $f"
done
for f in asan CMakeFiles CMakeCache.txt sorvel; do
  [ -e "$B/$f" ] && fail "make clean left $f"
done
grep -q "keeps .*data" "$WORK/out" || fail "make clean did not say what it kept: $(cat "$WORK/out")"

finish "all Makefile checks passed"
