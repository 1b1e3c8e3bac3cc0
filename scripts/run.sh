#!/usr/bin/env bash
# Sets up, builds and starts the application; options are passed through
# (for example --device pad, --camera sample).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MX_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${MX_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target multiplo
exec "$build/app/multiplo" "$@"
