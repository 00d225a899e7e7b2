#!/usr/bin/env bash
# run-wine-tests.sh WINE WINESERVER RESULTS LIST: runs the QtTest programs of LIST (lines of
# name, program and environment, tab-separated) one after another in a Wine prefix of their own
# (WINEPREFIX, made here) and appends "PASS name" or "FAIL name: why" to RESULTS. The exit code is
# the verdict; the JUnit file (QtTest's stdout is lost when Wine's output is redirected) names
# the failed functions.
set -uo pipefail
wine="$1" wineserver="$2" results="$3" list="$4"
# Bound of one test program: under Wine the slowest take well under a minute.
limit_seconds=120
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
while IFS=$'\t' read -r name program environment; do
  run="$(mktemp -d "$WINEPREFIX/../run-$name.XXXXXX")"
  report="$run/$name.xml"
  # A folder of its own as the working folder: a test may leave files in it. The environment's
  # settings have no spaces.
  # shellcheck disable=SC2086
  (cd "$run" && env $environment timeout "$limit_seconds" "$wine" "$program" -o "Z:${report//\//\\},junitxml" \
     >"$run/output.txt" 2>&1 </dev/null)
  status=$?
  if [ "$status" -eq 0 ]; then
    echo "PASS $name" >> "$results"
  else
    failures="$(grep -B1 '<failure' "$report" 2>/dev/null | sed -n 's/.*<testcase name="\([^"]*\)".*/\1/p' | tr '\n' ' ')"
    echo "FAIL $name: exit $status ${failures:+in $failures}(output in $run)" >> "$results"
  fi
done < "$list"
"$wineserver" -k 2>/dev/null || true
