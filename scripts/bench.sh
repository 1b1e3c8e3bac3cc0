#!/usr/bin/env bash
# Builds and runs the benchmarks (every binary under bench/, or the ones named).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MX_BUILD_DIR:-$root/build-release}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for dir in "$root"/bench/*/; do names+=("$(basename "$dir")"); done
fi
for name in "${names[@]}"; do
  echo "== $name"
  "$build/bench/$name" --benchmark_counters_tabular=true
done
