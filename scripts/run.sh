#!/usr/bin/env bash
# Sets up, builds and starts the program in the current folder; its database is db.mdb there when
# there is one, otherwise in the user's data folder.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/setup.sh"
# Only the program: the tests are built by scripts/test.sh.
PUMP_BUILD_TARGETS=pumpdownload bash "$repo/scripts/build.sh"
exec "$repo/build/app/pumpdownload" "$@"
