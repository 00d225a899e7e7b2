# Sourced by test.sh: the test programs that need nothing Linux-only, built for Windows and run
# under Wine with the environment ctest gives them (offscreen, as on Linux), in PUMP_WINE_JOBS
# (default 2) Wine prefixes side by side; the others are named with the reason they are left out.
test_build="$win_build/tests"
if ! bash "$repo/scripts/windows/build.sh" "$test_build" -DPUMP_TESTS=ON >"$log/test-build.txt" 2>&1; then
  fail "tests: Windows build" "$(grep -m3 -E 'error|FAILED' "$log/test-build.txt")"
else
  sed -n 's/^-- \(.*: not built for Windows.*\)/SKIP \1/p' "$test_build/configure.log"
  # The tests this configuration registers, with their environment; a program left from another
  # configuration is not one.
  (cd "$test_build" && ctest --show-only=json-v1) | "$host_python" "$repo/scripts/windows/wine-test-list.py" > "$work/tests.txt"
  jobs="${PUMP_WINE_JOBS:-2}"
  # The runtime DLLs from the prefix and the toolchain; Qt finds its plugins from its own DLLs.
  export WINEPATH="Z:${prefix//\//\\}\\bin;Z:\\usr\\lib\\gcc\\$mingw\\12-posix;Z:\\usr\\$mingw\\lib"
  shard_pids=()
  for ((shard = 0; shard < jobs; ++shard)); do
    mkdir -p "$work/tests-$shard"
    awk -v jobs="$jobs" -v shard="$shard" '(NR - 1) % jobs == shard' "$work/tests.txt" > "$work/tests-$shard/list.txt"
    prefixes+=("$work/tests-$shard/prefix")
    WINEPREFIX="$work/tests-$shard/prefix" bash "$repo/scripts/windows/run-wine-tests.sh" "$wine" "$wineserver" \
      "$work/tests-$shard/results.txt" "$work/tests-$shard/list.txt" &
    shard_pids+=($!)
  done
  for pid in "${shard_pids[@]}"; do wait "$pid" || true; done
  while read -r verdict name rest; do
    if [ "$verdict" = PASS ]; then pass "$name (under Wine)"; else fail "${name%:} (under Wine)" "$rest"; fi
  done < <(cat "$work"/tests-*/results.txt 2>/dev/null | sort -k2)
fi
unset WINEPATH
