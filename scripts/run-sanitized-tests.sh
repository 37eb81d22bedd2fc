#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer (LeakSanitizer
# included) into build-asan/ and runs them; any finding fails the test that hit it.
#   scripts/run-sanitized-tests.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}
jobs=${JOBS:-$(nproc)}

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKURVO_SANITIZE=ON -DKURVO_BUILD_BENCH=OFF -DKURVO_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"

# Widgets draw offscreen; the suppressions cover only leaks inside third-party libraries.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"

cd "$build"
ctest --output-on-failure -j "$jobs"
