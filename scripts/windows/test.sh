#!/usr/bin/env bash
# The Windows build tried under Wine: the portable test programs built for Windows and run under
# Wine, then the installer run silently into a fresh Wine prefix and the installed program tried
# from the command line and on an X server. Ends with a line "N passed, N failed".
# PUMP_SKIP_WINE=1 skips all of it (for quick local runs).
set -euo pipefail
source "$(dirname "$0")/common.sh"
if [ "${PUMP_SKIP_WINE:-0}" = 1 ]; then
  echo "windows: skipped (PUMP_SKIP_WINE=1)"
  exit 0
fi
wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
[ -x "$wine" ] || { echo "windows: wine64 is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
host_python=/usr/bin/python3
work="$(mktemp -d /tmp/pumpdownload-wine.XXXXXX)"
log="$work/log"
mkdir -p "$log"
# Wine needs a writable home, shows nothing without a display and passes no QT_ variable on.
export HOME="$work/home" WINEDEBUG=-all LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$HOME"
unset DISPLAY QT_QPA_PLATFORM
prefixes=()
cleanup() {
  local p
  for p in "${prefixes[@]}"; do WINEPREFIX="$p" "$wineserver" -k 2>/dev/null || true; done
  # The logs are kept when something failed.
  if [ "$failed" -eq 0 ]; then rm -rf "$work"; else rm -rf "${prefixes[@]}"; fi
}
trap cleanup EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1${2:+: $2}"; }

new_prefix() { # new_prefix NAME: a fresh Wine prefix, ready
  local p="$work/$1"
  prefixes+=("$p")
  WINEPREFIX="$p" "$wine" wineboot -i >"$log/wineboot-$1.txt" 2>&1
  WINEPREFIX="$p" "$wineserver" -w
  echo "$p"
}

bash "$repo/scripts/windows/release.sh" > "$log/release.txt" 2>&1 || { cat "$log/release.txt"; exit 1; }
installer="$(tail -n1 "$log/release.txt")"

source "$repo/scripts/windows/test-portable.sh"
source "$repo/scripts/windows/test-installed.sh"

[ "$failed" -eq 0 ] || echo "windows: logs in $log"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
