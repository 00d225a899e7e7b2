#!/usr/bin/env bash
# Runs a command on an X server of its own: with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...].
# Xvfb picks a free display itself (-displayfd), so any number of these may start at once.
set -euo pipefail
screen=$1
shift
dir=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
# Xvfb writes the display's number once it accepts clients; 20 s is far more than it needs.
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$dir/log" >&2; echo "with-xvfb.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$dir/display" ] || { echo "with-xvfb.sh: Xvfb gave no display within 20 s" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$dir/display")"
status=0
"$@" || status=$?
exit "$status"
