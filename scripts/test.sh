#!/usr/bin/env bash
# Sets up, builds and runs the whole suite headless: the ordinary build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a bounded fuzzing run of every fuzz target.
# The tests labelled "server" are the store tests' second run, on a temporary PostgreSQL cluster.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen

bash "$repo/scripts/build.sh"
(cd "$repo/build" && ctest -LE server --output-on-failure)
# The Debian package made from this same build: lintian, menu entry, AppStream data, file list.
bash "$repo/scripts/check-package.sh" "$repo/build"
bash "$repo/scripts/windows/test.sh" # the Windows build under Wine; PUMP_SKIP_WINE=1 skips it
# The same store tests on a throwaway PostgreSQL cluster; -t removes it even when the run is killed.
pg_virtualenv -t bash -c "cd '$repo/build' && ctest -L server --output-on-failure"

bash "$repo/scripts/sanitize.sh"
bash "$repo/tests/fuzz/run-fuzz.sh" "${PUMP_FUZZ_SECONDS:-60}"
