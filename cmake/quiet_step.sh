#!/bin/sh
# One step of make run, told in one line: the message, then how long the step took, or
# "up to date" when it had nothing to do. The command's own output goes to the log, and
# its end is shown when the step fails.
#
#   quiet_step.sh MESSAGE LOG COMMAND...
#
# A step did something when its log has a line of CMake's build progress that builds,
# links or updates ("[ 40%] Building CXX object ...", "[100%] Updating the data ...").
set -u
message=${1:?usage: quiet_step.sh MESSAGE LOG COMMAND...}
log=${2:?usage: quiet_step.sh MESSAGE LOG COMMAND...}
shift 2
mkdir -p "$(dirname "$log")" || exit 1
printf '%s ... ' "$message"
start=$(date +%s.%N)
# Under a make whose output is a terminal, CMake colours its progress lines even into the
# log (it reads make's MAKE_TERMOUT); the log is kept plain.
if ! env -u MAKE_TERMOUT -u MAKE_TERMERR "$@" > "$log" 2>&1; then
  echo "failed:"
  tail -n 40 "$log"
  echo "(the whole output: $log)"
  exit 1
fi
if grep -Eq '\[ *[0-9]+%\].* (Building|Linking|Updating|Generating) ' "$log"; then
  awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f s\n", b - a }'
else
  echo "up to date"
fi
