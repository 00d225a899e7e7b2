#!/usr/bin/env bash
# Sets up, builds and runs the whole suite headless.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen

bash "$repo/scripts/build.sh"
cd "$repo/build"
ctest --output-on-failure
