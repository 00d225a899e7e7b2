#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan (or the
# folder given) and runs it there. Any sanitizer report aborts its test, so the run fails.
# sanitize.sh [--build-only | --test-only] [FOLDER]: one half alone, so that the build can run
# while other tests wait.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
halves=(build test)
case "${1:-}" in
  --build-only) halves=(build); shift ;;
  --test-only) halves=(test); shift ;;
esac
build="${1:-$repo/build-asan}"
if [[ " ${halves[*]} " == *" build "* ]]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPUMP_SANITIZE=ON -DPUMP_BENCH=OFF >/dev/null
  cmake --build "$build" -j "${PUMP_JOBS:-$(nproc)}"
fi
[[ " ${halves[*]} " == *" test "* ]] || exit 0

export QT_QPA_PLATFORM=offscreen
# The minute-long flood is the ordinary run's; here it only has to pass through the sanitizers.
export PUMP_FLOOD_SECONDS=10
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
# Only leaks inside uninstrumented system libraries are suppressed; see the file.
export LSAN_OPTIONS="suppressions=$repo/tests/sanitizers/lsan.supp"
cd "$build"
# The server tests need a cluster of their own (the ordinary run starts one); here they would
# only skip, or, with a namespace of their own, run the sanitizers over libpq.
ctest -LE server -j "${PUMP_TEST_JOBS:-$(($(nproc) * 2))}" --output-on-failure
