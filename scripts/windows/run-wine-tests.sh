#!/usr/bin/env bash
# run-wine-tests.sh WINE WINESERVER RESULTS PROGRAM.exe...: runs QtTest programs one after another
# in a Wine prefix of their own (WINEPREFIX, made here) and appends "PASS name" or "FAIL name: why"
# to RESULTS. The exit code is the verdict; the JUnit file (QtTest's stdout is lost when Wine's
# output is redirected) names the failed functions.
set -uo pipefail
wine="$1" wineserver="$2" results="$3"
shift 3
# Bound of one test program: under Wine the slowest take well under a minute.
limit_seconds=120
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
for program in "$@"; do
  name="$(basename "$program" .exe)"
  run="$(mktemp -d "$WINEPREFIX/../run-$name.XXXXXX")"
  report="$run/$name.xml"
  # A folder of its own as the working folder: a test may leave files in it.
  (cd "$run" && timeout "$limit_seconds" "$wine" "$program" -o "Z:${report//\//\\},junitxml" \
     >"$run/output.txt" 2>&1)
  status=$?
  if [ "$status" -eq 0 ]; then
    echo "PASS $name" >> "$results"
  else
    failures="$(grep -B1 '<failure' "$report" 2>/dev/null | sed -n 's/.*<testcase name="\([^"]*\)".*/\1/p' | tr '\n' ' ')"
    echo "FAIL $name: exit $status ${failures:+in $failures}(output in $run)" >> "$results"
  fi
done
"$wineserver" -k 2>/dev/null || true
