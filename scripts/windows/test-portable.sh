# Sourced by test.sh: the test programs that need nothing Linux-only, built for Windows and run
# under Wine, in PUMP_WINE_JOBS (default 2) Wine prefixes side by side; the others are named with
# the reason they are left out.
test_build="$win_build/tests"
if ! bash "$repo/scripts/windows/build.sh" "$test_build" -DPUMP_TESTS=ON >"$log/test-build.txt" 2>&1; then
  fail "tests: Windows build" "$(grep -m3 -E 'error|FAILED' "$log/test-build.txt")"
else
  sed -n 's/^-- \(.*: not built for Windows.*\)/SKIP \1/p' "$test_build/configure.log"
  mapfile -t programs < <(find "$test_build/tests" -name 'tst_*.exe' | sort)
  jobs="${PUMP_WINE_JOBS:-2}"
  # The runtime DLLs from the prefix and the toolchain; Qt finds its plugins from its own DLLs.
  export WINEPATH="Z:${prefix//\//\\}\\bin;Z:\\usr\\lib\\gcc\\$mingw\\12-posix;Z:\\usr\\$mingw\\lib"
  # The platform the tests have on Linux (Wine passes it on without its QT_ prefix): the windows
  # platform without a display, the tests that show dialogs hang. The installed program below is tried
  # on the windows platform itself.
  export WINEQT_QPA_PLATFORM=offscreen
  shard_pids=()
  for ((shard = 0; shard < jobs; ++shard)); do
    shard_programs=()
    for ((i = shard; i < ${#programs[@]}; i += jobs)); do shard_programs+=("${programs[i]}"); done
    mkdir -p "$work/tests-$shard"
    prefixes+=("$work/tests-$shard/prefix")
    WINEPREFIX="$work/tests-$shard/prefix" bash "$repo/scripts/windows/run-wine-tests.sh" "$wine" "$wineserver" \
      "$work/tests-$shard/results.txt" "${shard_programs[@]}" &
    shard_pids+=($!)
  done
  for pid in "${shard_pids[@]}"; do wait "$pid" || true; done
  while read -r verdict name rest; do
    if [ "$verdict" = PASS ]; then pass "$name (under Wine)"; else fail "${name%:} (under Wine)" "$rest"; fi
  done < <(cat "$work"/tests-*/results.txt 2>/dev/null | sort -k2)
fi
unset WINEPATH WINEQT_QPA_PLATFORM
