#!/usr/bin/env bash
# Sets up, builds and runs the whole suite headless: the ordinary build and suite, the Debian
# package made from that build, the server tests on throwaway PostgreSQL clusters with TLS off
# and on, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then a bounded
# fuzzing run of every fuzz target. PUMP_LONG_TESTS=1 adds the long forms (docs/testing.md).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
# Most tests wait on lines, timers and servers more than they compute: run more than one a core.
export PUMP_TEST_JOBS="${PUMP_TEST_JOBS:-$(($(nproc) * 2))}"
export PUMP_JOBS="${PUMP_JOBS:-$(nproc)}"
# The long mode: the full link-cut sweeps (read by the tests themselves), a thousand soak
# downloads, half an hour of fuzzing and the benchmarks.
long="${PUMP_LONG_TESTS:-}"
if [ "$long" = 1 ]; then
  export PUMP_SOAK_DOWNLOADS="${PUMP_SOAK_DOWNLOADS:-1000}"
  export PUMP_FUZZ_SECONDS="${PUMP_FUZZ_SECONDS:-1800}"
fi

step() { printf '\n== %s (%s)\n' "$1" "$(date -u +%T)"; }

step "ordinary build"
bash "$repo/scripts/build.sh"

# The sanitizer and fuzz builds compute while the suites below mostly wait; at the lowest
# priority they take only the processor time that the tests leave.
mkdir -p "$repo/build/logs"
builds_log="$repo/build/logs/sanitizer-and-fuzz-builds.log"
setsid nice -n 19 bash -c "bash '$repo/scripts/sanitize.sh' --build-only && bash '$repo/tests/fuzz/run-fuzz.sh' --build-only" \
  >"$builds_log" 2>&1 &
builds=$!
trap 'kill -- "-$builds" 2>/dev/null || true' EXIT

step "ordinary suite"
(cd "$repo/build" && ctest -LE server -j "$PUMP_TEST_JOBS" --output-on-failure)
step "package check"
bash "$repo/scripts/check-package.sh" "$repo/build"
step "the Windows build under Wine (PUMP_SKIP_WINE=1 skips it)"
bash "$repo/scripts/windows/test.sh"
# The server tests share one database in each run, so they take turns; -t removes the cluster
# even when the run is killed. The two runs take turns too: both clusters would be 15/regress,
# whose pid file a restart in one run would read for the other. They must pass whether the
# clusters speak TLS or not.
for ssl in off on; do
  step "server suite, ssl = $ssl"
  pg_virtualenv -t -o "ssl=$ssl" bash -c "
    [ \"\$(psql -XAtc 'show ssl')\" = $ssl ] || { echo 'the cluster did not take ssl = $ssl' >&2; exit 1; }
    cd '$repo/build' && ctest -L server --output-on-failure"
done

step "sanitizer and fuzz builds (started after the ordinary build)"
if ! wait "$builds"; then
  tail -n 60 "$builds_log"
  exit 1
fi
grep -v '^\[[0-9]*/[0-9]*\] ' "$builds_log" | tail -n 5 || true
step "sanitizer suite"
bash "$repo/scripts/sanitize.sh" --test-only
step "fuzzing"
bash "$repo/tests/fuzz/run-fuzz.sh" "${PUMP_FUZZ_SECONDS:-60}"
if [ "$long" = 1 ]; then
  step "benchmarks"
  "$repo/build/tools/bench/pumpbench"
fi
step "done"
