#!/usr/bin/env bash
# Builds the project and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of their own, then runs every test binary whole, once, under them: the first
# memory fault or undefined behaviour stops its binary, and leaks are reported at its end.
#   scripts/sanitize.sh            (build folder: $MX_SANITIZE_BUILD_DIR, else build-sanitize/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MX_SANITIZE_BUILD_DIR:-$root/build-sanitize}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMX_SANITIZE=ON \
  -DMX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# Leaks only of third-party libraries are suppressed (scripts/sanitizer-leaks.supp).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizer-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
MX_SHUFFLE_SEEDS="${MX_SANITIZE_SEEDS:-}" bash "$root/scripts/test-whole.sh" "$build"
