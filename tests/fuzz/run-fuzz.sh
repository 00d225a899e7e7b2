#!/usr/bin/env bash
# Builds the scan fuzzer with clang into build-fuzz and runs it for a bounded time in seconds
# (default 60). A finding is copied into tests/fuzz/regressions, which the ordinary tests
# replay, and fails the run.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
build="$repo/build-fuzz"
regressions="$repo/tests/fuzz/regressions"

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DPUMP_FUZZ=ON -DPUMP_BENCH=OFF >/dev/null
# Only the fuzzer and the seed writer: the widgets and tests are built by the other builds.
cmake --build "$build" -j "${PUMP_JOBS:-2}" --target scan_fuzzer make_scan_seeds

seeds="$build/fuzz-seeds"
corpus="$build/fuzz-corpus"
findings="$build/fuzz-findings"
rm -rf "$seeds" "$findings"
mkdir -p "$corpus" "$findings"
"$build/tests/fuzz/make_scan_seeds" "$seeds"

# The first folder receives new inputs; seeds and past findings are read only.
status=0
start=$SECONDS
"$build/tests/fuzz/scan_fuzzer" "$corpus" "$seeds" "$regressions" \
  -dict="$repo/tests/fuzz/frames.dict" -max_len=4096 -use_value_profile=1 \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" -print_final_stats=1 2>"$build/fuzz.log" || status=$?

elapsed=$((SECONDS - start))
executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz.log")"
echo "fuzz: ${executions:-?} executions in ${elapsed} s (log: $build/fuzz.log)"

found=0
for input in "$findings"/*; do
  [ -e "$input" ] || continue
  cp "$input" "$regressions/"
  echo "fuzz: finding $(basename "$input") copied to tests/fuzz/regressions"
  found=1
done
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
  tail -n 40 "$build/fuzz.log" >&2
  echo "fuzz: FAILED (exit $status)" >&2
  exit 1
fi
