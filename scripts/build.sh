#!/usr/bin/env bash
# Configures and builds into <repo>/build (or the folder given), with Ninja: everything, or only
# the targets that PUMP_BUILD_TARGETS names (space-separated).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
shift || true
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for target in ${PUMP_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" "${targets[@]}"
