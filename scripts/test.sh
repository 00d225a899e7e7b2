#!/usr/bin/env bash
# Sets up, builds and runs the whole suite headless: the ordinary build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a bounded fuzzing run of every fuzz target.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen

bash "$repo/scripts/build.sh"
(cd "$repo/build" && ctest --output-on-failure)

bash "$repo/scripts/sanitize.sh"
bash "$repo/tests/fuzz/run-fuzz.sh" "${PUMP_FUZZ_SECONDS:-60}"
