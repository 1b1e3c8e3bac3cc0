#!/usr/bin/env bash
# Sets up, builds and runs every test headless. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MX_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${MX_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# Headless: offscreen windows, private runtime and cache folders.
source "$root/scripts/headless-env.sh"

# One test a process, then (unless ctest was given a selection) every binary whole and
# shuffled: a test must not lean on what an earlier one left behind.
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@")
[ $# -gt 0 ] || bash "$root/scripts/test-whole.sh" "$build"

# With MX_RUN_SANITIZERS=1, everything also runs once under the address and undefined-behaviour
# sanitizers (scripts/sanitize.sh, its own build folder).
if [ "${MX_RUN_SANITIZERS:-0}" = 1 ]; then
  bash "$root/scripts/sanitize.sh"
fi
