#!/bin/sh
# Runs the whole test suite N times in a row and stops at the first run that
# fails, naming the run and its failed tests. Shows whether the suite is
# green every run, not just once.
# Usage: scripts/repeat-suite.sh N [build-dir] [extra ctest options...]
# The log of every run goes to <build-dir>/repeat-suite/run-<i>.log.
# NVX_SUITE_JOBS (default: the cores) and NVX_SUITE_TIMEOUT (default 600 s)
# set the parallel tests and the time-out of one test.
set -u
cd "$(dirname "$0")/.."
runs="${1:?usage: scripts/repeat-suite.sh N [build-dir] [ctest options...]}"
dir="${2:-build}"
[ $# -ge 2 ] && shift 2 || shift $#
jobs="${NVX_SUITE_JOBS:-$(nproc)}"
timeout="${NVX_SUITE_TIMEOUT:-600}"
logs="$dir/repeat-suite"
mkdir -p "$logs"
i=1
while [ "$i" -le "$runs" ]; do
  log="$logs/run-$i.log"
  start=$(date +%s)
  ctest --test-dir "$dir" -j"$jobs" --timeout "$timeout" --output-on-failure "$@" >"$log" 2>&1
  result=$?
  seconds=$(( $(date +%s) - start ))
  load=$(cut -d' ' -f1 /proc/loadavg)
  if [ "$result" -ne 0 ]; then
    echo "run $i of $runs FAILED after ${seconds}s (load $load); log: $log"
    sed -n '/The following tests FAILED/,$p' "$log"
    exit 1
  fi
  slowest=$(grep -E 'Test +#.* Passed' "$log" | sed -E 's/.*#[0-9]+: ([^ ]+) .* Passed +([0-9.]+) sec.*/\2s \1/' |
    sort -n | tail -1)
  echo "run $i of $runs green in ${seconds}s (load $load, slowest: $slowest)"
  i=$((i + 1))
done
echo "all $runs runs green"
