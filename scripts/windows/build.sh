#!/usr/bin/env bash
# Cross-builds the program for Windows against the prefix (made first if needed), with Ninja.
# Usage: build.sh [build folder] [cmake options...]; the release build has no tests.
set -euo pipefail
source "$(dirname "$0")/common.sh"
build="${1:-$win_build/program}"
shift || true
bash "$repo/scripts/windows/prefix.sh" >/dev/null
mkdir -p "$build"
# pkg-config must see only the prefix's libraries, never the host's.
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "$prefix/bin/qt-cmake" -G Ninja -S "$repo" -B "$build" \
  -DCMAKE_BUILD_TYPE=Release -DPUMP_TESTS=OFF -DPUMP_BENCH=OFF "$@" >"$build/configure.log" || { cat "$build/configure.log"; exit 1; }
cmake --build "$build"
