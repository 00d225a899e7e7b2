#!/bin/sh
# Installs the peers exactly as the lock file pins them into the build folder given.
# Usage: install.sh SOURCE-FOLDER TARGET-FOLDER
set -eu
source="$1"
target="$2"
mkdir -p "$target"
cp "$source/package.json" "$source/package-lock.json" "$source/.npmrc" "$target/"
# Already installed from this very lock file: nothing to fetch.
if [ -f "$target/node_modules/.package-lock.json" ] && [ -f "$target/installed.lock" ] \
   && cmp -s "$source/package-lock.json" "$target/installed.lock"; then
  exit 0
fi
cd "$target"
npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json installed.lock
