#!/usr/bin/env bash
# Renders the program's icon (packaging/icons/pumpdownload.svg) to the PNG sizes the hicolor theme
# uses, into packaging/icons/SIZE.png. Run after changing the SVG; the PNGs are committed.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
icons="$repo/packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$icons/pumpdownload.svg" -o "$icons/$size.png"
done
