#!/usr/bin/env bash
# Draws docs/main-window.png, the first picture of README.md and docs/user-guide.md: pumpshot
# stores two realistic pumps in a temporary database through the program's own save path and
# grabs the program's main window, here on the xcb platform of an X server of its own (Xvfb).
# Builds pumpshot into the build folder (default: <repo>/build) first. Not run by CI: run it and
# commit the picture when the main window changes.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
PUMP_BUILD_TARGETS=pumpshot bash "$repo/scripts/build.sh" "$build"
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
  "$build/tools/screenshot/pumpshot" "$repo/docs/main-window.png"
