#!/usr/bin/env bash
# Sets up, builds and starts the program in the current folder, where it keeps db.mdb.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/setup.sh"
bash "$repo/scripts/build.sh"
exec "$repo/build/app/pumpdownload" "$@"
