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

cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
