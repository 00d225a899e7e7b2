#!/usr/bin/env bash
# Builds the fuzzers with clang into build-fuzz and runs each in turn, one at a time, sharing a
# bounded time in seconds (default 60): two eighths for the scan, an eighth each for the stored
# rows, the pump file, the database URL, the capture, a workstation's file copied to the server and
# an older program's Access file to import.
# A finding is copied into the target's regression folder, which the ordinary tests replay, and
# fails the run. The grown corpora stay in
# build-fuzz/corpus for the next run. A long campaign is the same with more seconds.
# PUMP_FUZZ_ONLY="url capture" runs only the targets named, each with its usual share.
# PUMP_FUZZ_WORKERS=2 runs each target as that many fuzzers at once on its one corpus (they read
# each other's new inputs), for a long campaign on an otherwise idle machine; the figures printed
# are the workers' sums (executions, exec/s) and the largest peak RSS.
# run-fuzz.sh --build-only builds the fuzzers and writes their seeds, and fuzzes nothing.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
build="$repo/build-fuzz"
fuzz="$repo/tests/fuzz"

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DPUMP_FUZZ=ON -DPUMP_BENCH=OFF >/dev/null
# Only the fuzzers and the seed writers: the widgets and tests are built by the other builds.
cmake --build "$build" -j "${PUMP_JOBS:-$(nproc)}" \
  --target scan_fuzzer rows_fuzzer pumpjson_fuzzer url_fuzzer capture_fuzzer copyfile_fuzzer access_fuzzer make_scan_seeds make_fuzz_seeds

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/tests/fuzz/make_scan_seeds" "$seeds/scan"
"$build/tests/fuzz/make_fuzz_seeds" "$seeds/rows" "$seeds/pumpfile" "$seeds/url" "$seeds/capture" "$seeds/copyfile"
# The import's fixtures, those within the longest input.
mkdir -p "$seeds/access"
find "$repo/tests/legacyimport/data" \( -name '*.mdb' -o -name '*.accdb' \) -size -512k -exec cp {} "$seeds/access/" \;
[ "$seconds" = --build-only ] && exit 0

# A small quarantine: use after free within one input is still caught, and the peak memory stays
# far below the gigabyte the default quarantine and allocation stacks grow to.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

failed=0
workers="${PUMP_FUZZ_WORKERS:-1}"
# target, fuzzer, regression folder, dictionary, share of the time in eighths, longest input
run_target() {
  local target="$1" fuzzer="$2" regressions="$3" dict="$4" eighths="$5" maxlen="$6"
  [ -z "${PUMP_FUZZ_ONLY:-}" ] || [[ " $PUMP_FUZZ_ONLY " == *" $target "* ]] || return 0
  local corpus="$build/corpus/$target" findings="$build/fuzz-findings/$target" log="$build/fuzz-$target.log"
  local time=$((seconds * eighths / 8))
  [ "$time" -ge 1 ] || time=1
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings" "$regressions"
  # The first folder receives new inputs; seeds and past findings are read only.
  local status=0 start=$SECONDS worker pids=() logs=()
  for ((worker = 1; worker <= workers; worker++)); do
    logs+=("$log")
    [ "$workers" -eq 1 ] || logs[-1]="${log%.log}-$worker.log"
    "$build/tests/fuzz/$fuzzer" "$corpus" "$seeds/$target" "$regressions" \
      -dict="$dict" -max_len="$maxlen" -use_value_profile=1 \
      -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 2>"${logs[-1]}" &
    pids+=($!)
  done
  for worker in "${pids[@]}"; do
    wait "$worker" || status=$?
  done

  # Sums over the workers' final statistics, or the largest for the peak memory.
  stat() { sed -n "s/^stat::$1: *//p" "${logs[@]}" | awk -v how="$2" \
    'how == "max" { if ($1 > v) v = $1; next } { v += $1 } END { print v + 0 }'; }
  echo "fuzz $target: $(stat number_of_executed_units sum) executions in $((SECONDS - start)) s," \
    "$(stat average_exec_per_sec sum) exec/s, peak RSS $(stat peak_rss_mb max) MB" \
    "($workers worker(s), log: ${logs[*]})"

  local found=0 input
  for input in "$findings"/*; do
    [ -e "$input" ] || continue
    cp "$input" "$regressions/"
    echo "fuzz $target: finding $(basename "$input") copied to ${regressions#"$repo"/}"
    found=1
  done
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    tail -n 40 "${logs[@]}" >&2
    echo "fuzz $target: FAILED (exit $status)" >&2
    failed=1
  fi
}

run_target scan scan_fuzzer "$fuzz/regressions" "$fuzz/frames.dict" 2 4096
# A kilobyte holds over a hundred records of a kind; longer inputs only repeat the record checks.
run_target rows rows_fuzzer "$fuzz/regressions-rows" "$fuzz/frames.dict" 1 1024
run_target pumpfile pumpjson_fuzzer "$fuzz/regressions-pumpfile" "$fuzz/pumpfile.dict" 1 4096
# No one types a database URL of more than a few hundred characters.
run_target url url_fuzzer "$fuzz/regressions-url" "$fuzz/databaseurl.dict" 1 512
run_target capture capture_fuzzer "$fuzz/regressions-capture" "$fuzz/frames.dict" 1 4096
# Each input is an SQLite file written and read again, so far fewer runs a second than the others.
run_target copyfile copyfile_fuzzer "$fuzz/regressions-copyfile" "$fuzz/copyfile.dict" 1 1024
# Whole Access files: the fixtures are a few hundred kilobytes, and each input is read table by table.
run_target access access_fuzzer "$fuzz/regressions-access" "$fuzz/access.dict" 1 524288
exit "$failed"
