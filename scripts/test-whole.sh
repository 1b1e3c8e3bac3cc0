#!/usr/bin/env bash
# Runs every test binary of a built tree whole, in one process: in order, then shuffled with
# each seed of MX_SHUFFLE_SEEDS. ctest runs one test a process; this finds the tests that
# depend on what an earlier test left behind. Exits non-zero on any failure.
#   scripts/test-whole.sh [BUILD_DIR]        (default: $MX_BUILD_DIR, else build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${MX_BUILD_DIR:-$root/build}}"
seeds="${MX_SHUFFLE_SEEDS-1 2}"
jobs="${MX_TEST_JOBS:-$(nproc)}"
source "$root/scripts/headless-env.sh"
export MX_SOURCE_DIR="$root"
logs="$build/whole-runs"
rm -rf "$logs"
mkdir -p "$logs"

# One line per run: BINARY LABEL ARGUMENTS...
runs=()
for binary in "$build"/tests/*/*_tests; do
  [ -x "$binary" ] || continue
  runs+=("$binary in-order")
  for seed in $seeds; do runs+=("$binary seed-$seed --gtest_shuffle --gtest_random_seed=$seed"); done
done

run_one() {
  local binary=$1 label=$2
  shift 2
  local log="$logs/$(basename "$binary").$label.log"
  if timeout "${MX_WHOLE_TIMEOUT:-1500}" "$binary" "$@" >"$log" 2>&1; then
    echo "ok     $(basename "$binary") $label: $(grep -E '^\[  PASSED  \]' "$log" | sed 's/\[  PASSED  \] //')"
  else
    local code=$?
    echo "FAILED $(basename "$binary") $label (exit $code, log $log)"
    grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+' "$log" | grep -v ' ms)$' | sed 's/^/         /' | sort -u || true
    [ "$code" -lt 128 ] || grep -m1 -B2 -E 'ERROR: (Address|Leak)Sanitizer|runtime error|Segmentation|Aborted' "$log" | sed 's/^/         /' || true
    return 1
  fi
}
export -f run_one
export logs

status=0
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1
if [ $status -eq 0 ] && [ -n "$seeds" ]; then
  echo "Whole-binary runs: all ${#runs[@]} runs passed (in order and shuffled with seeds $seeds)."
elif [ $status -eq 0 ]; then
  echo "Whole-binary runs: all ${#runs[@]} runs passed (in order)."
else
  echo "Whole-binary runs: some of the ${#runs[@]} runs FAILED (logs in $logs)."
fi
exit $status
