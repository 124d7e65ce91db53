#!/bin/sh
# The Makefile as a user on a fresh machine meets it, with the package manager replaced:
# stand-ins for dpkg (answering from a list of installed packages), apt-get (recording
# what it was asked and "installing" it into that list), apt-cache, id and clang, on a
# PATH that holds nothing else of the system's. Checks:
#   - make run's check passes without GoogleTest, Google Benchmark, tmux or clang;
#   - not as root, a missing package is named with the apt-get line that installs it,
#     with sudo and without, and make stops before anything is built, without an error
#     line of its own;
#   - make test's check names what it lacks (not root) or installs it (root, never with
#     the packages' recommends, saying how many packages come and how much is fetched),
#     the clang runtime of the installed clang's version, found after clang itself;
#   - make bench's check asks for Google Benchmark and less;
#   - make install never runs apt-get: it names the missing data packages and stops
#     before building anything;
#   - make clean removes the build trees but keeps the data directory's files;
#   - the data directory is refreshed from a new data build but keeps the user's files;
#   - make run's steps are one line each: the time a step took or "up to date", the
#     step's output kept in its log and shown only when it fails.
#
# Usage: run.sh SOURCE-DIR
set -u
SOURCE=${1:?usage: run.sh source-dir}
. "$(dirname "$0")/../support/harness.sh"
harness_init make

BIN=$WORK/bin
mkdir -p "$BIN"
for tool in sh make grep sed tr cut head tail find rm cat cp mkdir printf nproc awk date mktemp \
  dirname false env; do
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
# A plan only: what apt would fetch, as apt says it.
case " $* " in
  *" --assume-no "*)
    n=0
    for p in "$@"; do
      case $p in -*|install) ;; *) n=$((n + 2)) ;; esac
    done
    echo "0 upgraded, $n newly installed, 0 to remove and 0 not upgraded."
    echo "Need to get 12.5 MB of archives."
    echo "Abort."
    exit 1 ;;
esac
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
  sword-dict-strongs-greek sword-dict-strongs-hebrew sword-comm-mhcc sword-comm-scofield
  sword-comm-tdavid" 1000 no packages
[ $code -ne 0 ] || fail "make run's check passed without sword-dict-naves"
grep -qx "  apt-get install --no-install-recommends sword-dict-naves" "$WORK/out" ||
  fail "make run's check did not give the apt-get line for root: $(cat "$WORK/out")"
grep -qx "  sudo apt-get install --no-install-recommends sword-dict-naves" "$WORK/out" ||
  fail "make run's check did not give the sudo line: $(cat "$WORK/out")"

# make run itself stops there: nothing built, and no "make: *** ... Error 1" line.
run_make "g++ cmake bible-kjv libsword-utils" 1000 no run BUILD="$WORK/build"
[ $code -ne 0 ] || fail "make run went on without sword-dict-naves"
grep -q "sword-dict-naves" "$WORK/out" || fail "make run did not name sword-dict-naves: $(cat "$WORK/out")"
grep -q '\*\*\*' "$WORK/out" && fail "make run's stop printed make's own error line: $(cat "$WORK/out")"
[ -e "$WORK/build" ] && fail "make run built without its packages"

# ---- make test, not root: names what it lacks, with the clang runtime of its version ----
run_make "$RUN_SET tmux clang" 1000 yes test-packages
[ $code -ne 0 ] || fail "make test's check passed without GoogleTest"
grep -q "sudo apt-get install --no-install-recommends libgtest-dev libclang-rt-14-dev$" "$WORK/out" ||
  fail "make test's check did not name libgtest-dev and libclang-rt-14-dev: $(cat "$WORK/out")"
[ -s "$WORK/apt.log" ] && fail "make test's check ran apt-get as a user"

# Without clang, the runtime's version comes from what apt would install.
APT_CLANG=19 run_make "$RUN_SET libgtest-dev tmux" 1000 no test-packages
grep -q "sudo apt-get install --no-install-recommends clang libclang-rt-19-dev$" "$WORK/out" ||
  fail "without clang the check did not ask for clang-19's runtime: $(cat "$WORK/out")"

run_make "$RUN_SET libgtest-dev tmux clang libclang-rt-14-dev" 1000 yes test-packages
[ $code -eq 0 ] || fail "make test's check failed with everything there: $(cat "$WORK/out")"

# ---- make test as root: installs; the runtime after clang when apt cannot tell yet ----
APT_CLANG= run_make "$RUN_SET tmux" 0 no test-packages
[ $code -eq 0 ] || fail "make test's check as root gave $code: $(cat "$WORK/out")"
cat > "$WORK/apt.want" <<'WANT'
update -qq
install --no-install-recommends --assume-no libgtest-dev clang
install -y -q --no-install-recommends libgtest-dev clang
install --no-install-recommends --assume-no libclang-rt-14-dev
install -y -q --no-install-recommends libclang-rt-14-dev
WANT
cmp -s "$WORK/apt.log" "$WORK/apt.want" ||
  fail "as root apt-get was asked for: $(cat "$WORK/apt.log")"
grep -q "installing the Debian packages libgtest-dev clang (4 packages with what they need, 12.5 MB to download)" \
  "$WORK/out" || fail "as root the check did not say what apt brings: $(cat "$WORK/out")"

# ---- Not Debian: nothing to ask, so the check says so and lets the build go on ----
mv "$BIN/dpkg" "$WORK/dpkg.away"
run_make "" 0 no test-packages
mv "$WORK/dpkg.away" "$BIN/dpkg"
[ $code -eq 0 ] || fail "without dpkg the check stopped: $(cat "$WORK/out")"
grep -q "no dpkg here" "$WORK/out" || fail "without dpkg the check said: $(cat "$WORK/out")"
[ -s "$WORK/apt.log" ] && fail "without dpkg the check ran apt-get"

# ---- make bench ----
run_make "$RUN_SET" 1000 no bench-packages
grep -q "sudo apt-get install --no-install-recommends libbenchmark-dev less$" "$WORK/out" ||
  fail "make bench's check did not name libbenchmark-dev and less: $(cat "$WORK/out")"

# ---- make install: never the package manager ----
run_make "g++ cmake libsword-utils" 0 yes install BUILD="$WORK/build" DESTDIR="$WORK/stage"
[ $code -ne 0 ] || fail "make install went on without the data packages"
grep -q "bible-kjv sword-dict-naves" "$WORK/out" ||
  fail "make install did not name the missing data packages: $(cat "$WORK/out")"
grep -q '\*\*\*' "$WORK/out" && fail "make install's stop printed make's own error line: $(cat "$WORK/out")"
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

# ---- make data: the data directory refreshed from the build, the user's files kept ----
CMAKE=$(command -v cmake) || { echo "FAIL: no cmake on this machine"; exit 1; }
put() { mkdir -p "$(dirname "$1")" && printf '%s\n' "$2" > "$1"; }
F=$WORK/refresh/template
D=$WORK/refresh/data
for f in sorvel.bkl kjv/GEN.txt sorvel.cfg sorvel.sgl 1.sgl .built; do put "$F/$f" built; done
for f in sorvel.bkl sorvel.cfg sorvel.sgl 1.sgl export.txt; do put "$D/$f" mine; done
refresh() {
  "$CMAKE" -DFROM="$F" -DTO="$D" -P "$SOURCE/cmake/refresh_data.cmake" > "$WORK/out" 2>&1 ||
    fail "refresh_data.cmake failed: $(cat "$WORK/out")"
}
refresh
for f in sorvel.bkl kjv/GEN.txt; do
  [ "$(cat "$D/$f" 2>/dev/null)" = built ] || fail "the refresh did not bring the built $f"
done
for f in sorvel.cfg sorvel.sgl 1.sgl export.txt; do
  [ "$(cat "$D/$f")" = mine ] || fail "the refresh replaced the user's $f"
done
[ -e "$D/.built" ] && fail "the refresh copied the build's stamp"
rm -rf "$D" && mkdir -p "$D"
refresh
for f in sorvel.cfg sorvel.sgl 1.sgl; do
  [ "$(cat "$D/$f" 2>/dev/null)" = built ] || fail "a new data directory did not get $f"
done

# ---- make run's quiet steps ----
step() {
  env -i PATH="$BIN" sh "$SOURCE/cmake/quiet_step.sh" "doing it" "$WORK/step/log" "$@" \
    > "$WORK/out" 2>&1
  code=$?
}
step sh -c 'echo "[ 50%] Building CXX object x.o"; echo "compiler chatter"'
[ $code -eq 0 ] || fail "a step that built gave exit code $code"
grep -Eqx "doing it \.\.\. [0-9]+ s" "$WORK/out" || fail "a step that built said: $(cat "$WORK/out")"
grep -q "compiler chatter" "$WORK/step/log" || fail "the step's output is not in its log"
# Coloured, as CMake writes under a make whose output is a terminal.
step sh -c 'printf "\033[32m[ 50%%] Building CXX object x.o\033[0m\n"'
grep -Eqx "doing it \.\.\. [0-9]+ s" "$WORK/out" || fail "a coloured step that built said: $(cat "$WORK/out")"
step sh -c 'echo "[100%] Built target sorvel"'
grep -qx "doing it \.\.\. up to date" "$WORK/out" || fail "a step with nothing to do said: $(cat "$WORK/out")"
step sh -c 'echo "x.cpp:1: error: it broke"; false'
[ $code -ne 0 ] || fail "a failing step gave exit code 0"
grep -q "x.cpp:1: error: it broke" "$WORK/out" || fail "a failing step hid its output: $(cat "$WORK/out")"

finish "all Makefile checks passed"
