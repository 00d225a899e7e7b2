#!/usr/bin/env bash
# window-shot.sh WINE PROGRAM PICTURE LOG, inside an X server (xvfb-run): starts the Windows
# program, waits (bounded) for its main window, lets it settle and writes a picture of the screen.
set -euo pipefail
wine="$1" program="$2" picture="$3" log="$4"
# Bounds of the wait for the window, and of its settling (maximising, filling its tables).
window_seconds=90
settle_seconds=8
"$wine" "$program" >"$log" 2>&1 &
pid=$!
waited=0
# grep reads all of it: with pipefail an early exit would fail xwininfo.
until xwininfo -root -tree 2>/dev/null | grep '胰岛素泵' >/dev/null; do
  sleep 1
  waited=$((waited + 1))
  if [ "$waited" -ge "$window_seconds" ] || ! kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
done
sleep "$settle_seconds"
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$picture"
kill "$pid" 2>/dev/null || true
