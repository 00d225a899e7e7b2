#!/usr/bin/env bash
# Makes sure /opt/pumpdownload-win holds the Windows prefix (Qt and the libraries the program
# needs, cross-built). The prebuilt tarball beside the repository is unpacked when it is there and
# its sha256 is the expected one; otherwise the recipe builds the prefix from Debian's source
# packages (about 40 minutes on 2 cores). A prefix made by another tarball or another recipe is
# replaced, so a changed recipe means a rebuild.
set -euo pipefail
source "$(dirname "$0")/common.sh"

origin_file="$prefix_share/ORIGIN"
recipe_sha256="$(sha256sum "$recipe" | cut -d' ' -f1)"

if [ -f "$prefix_tarball" ]; then
  wanted="tarball sha256 $prefix_tarball_sha256"
else
  wanted="recipe sha256 $recipe_sha256"
fi
if [ -f "$origin_file" ] && [ "$(cat "$origin_file")" = "$wanted" ]; then
  echo "prefix: $prefix is up to date ($wanted)"
  exit 0
fi

if [ -d "$prefix" ]; then
  echo "prefix: $prefix was made otherwise ($(cat "$origin_file" 2>/dev/null || echo unknown)); replacing it"
  rm -rf "$prefix"
fi

if [ -f "$prefix_tarball" ]; then
  actual="$(sha256sum "$prefix_tarball" | cut -d' ' -f1)"
  if [ "$actual" != "$prefix_tarball_sha256" ]; then
    echo "prefix: $prefix_tarball has sha256 $actual, not $prefix_tarball_sha256; not using it" >&2
    exit 1
  fi
  echo "prefix: unpacking $prefix_tarball"
  tar -C "$(dirname "$prefix")" -xJf "$prefix_tarball"
else
  echo "prefix: no prebuilt tarball at $prefix_tarball; building from Debian sources"
  bash "$recipe"
fi
echo "$wanted" > "$origin_file"
