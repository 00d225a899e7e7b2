#!/usr/bin/env bash
# Measures the server actions straight and through delayproxy (DELAY ms each way, default 10) on a
# throwaway cluster, and prints the round trips the difference implies. A benchmark, not a test:
#   bash scripts/measure-link.sh [BUILD] [DELAY]
# BUILD is a folder built with -DPUMP_BENCH=ON (default: build), with pumpserverbench.
# PUMP_MEASURE_PUMPS sets the pumps of the copied workstation file (default 200); with
# PUMP_MEASURE_COPY_ONLY=1 only the saves and the copy are measured.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
delay="${2:-10}"
exec pg_virtualenv -t bash -s "$build" "$delay" "${PUMP_MEASURE_PUMPS:-200}" "${PUMP_MEASURE_COPY_ONLY:-0}" <<'INNER'
set -euo pipefail
build="$1" delay="$2" pumps="$3" copyOnly="$4"
proxyPort=15432
work="$(mktemp -d)"
trap 'kill $proxy 2>/dev/null || true; rm -rf "$work"' EXIT
"$build/tools/delayproxy/delayproxy" $proxyPort "$PGHOST" "$PGPORT" "$delay" >"$work/proxy.log" &
proxy=$!
sleep 1
export QT_QPA_PLATFORM=offscreen HOME="$work"
records=2000
# A workstation's file of $pumps pumps (10 records per kind) to copy.
(cd "$work" && PUMP_DATABASE="sqlite:$work/ws.mdb" "$build/tools/pumpload/pumpload" 1 $pumps 10 >/dev/null)

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }
row() { # what straight proxied
    printf '| %s | %.3f s | %.3f s | %.0f |\n' "$1" "$2" "$3" "$(echo "($3 - $2) * 1000 / (2 * $delay)" | bc -l)"
}
echo "| action | straight | through ${delay} ms each way | round trips implied |"
echo "|---|---|---|---|"
for via in straight proxied; do
    port=$PGPORT; [ $via = proxied ] && port=$proxyPort
    db="bench_$via"
    createdb "$db"
    url="postgresql://$PGUSER@localhost:$port/$db"
    "$build/app/pumpdownload" --create-tables --database "$url" >/dev/null
    export PUMP_DATABASE="$url"
    eval "save_$via=\$(seconds \"$build/tools/pumpload/pumpload\" 999 999 $records)"
    eval "copy_$via=\$(seconds \"$build/app/pumpdownload\" --copy-to \"$url\" --from \"$work/ws.mdb\")"
done
row "save a new pump, $records records per kind (whole process: connect, check, save)" "$save_straight" "$save_proxied"
row "--copy-to of a file with $pumps pumps" "$copy_straight" "$copy_proxied"
[ "$copyOnly" = 1 ] && exit 0

# The reads, on the server benchmark's data set (1,000 pumps x 1,000 records per record table,
# built once through COPY): medians of 3 repetitions each way, in seconds.
median() { # PORT FILTER
    PUMP_BENCH_DATABASE="postgresql://$PGUSER@localhost:$1/postgres" "$build/tools/serverbench/pumpserverbench" \
        --benchmark_filter="$2" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>/dev/null | awk -F, '/_median/ { print $3 / 1000 }'
}
median "$PGPORT" BM_ServerPatientList >/dev/null # builds the data set straight
for perKind in 10 $records; do
    row "save a new pump, $perKind records per kind (the save alone, connected)" \
        "$(median "$PGPORT" "BM_ServerSaveDownload/$perKind/")" "$(median $proxyPort "BM_ServerSaveDownload/$perKind/")"
done
row "show a pump: the six refreshes (1,000 records per table)" \
    "$(median "$PGPORT" BM_ServerRefreshOnePump)" "$(median $proxyPort BM_ServerRefreshOnePump)"
row "the patient list of 1,000 pumps until every count is in" \
    "$(median "$PGPORT" BM_ServerPatientList)" "$(median $proxyPort BM_ServerPatientList)"
for downloads in 2 50; do
    row "the download history of a pump with $downloads saved downloads" \
        "$(median "$PGPORT" "BM_ServerDownloadHistory/$downloads/")" "$(median $proxyPort "BM_ServerDownloadHistory/$downloads/")"
    row "the comparison of its last two downloads ($downloads saved)" \
        "$(median "$PGPORT" "BM_ServerLastChanges/$downloads/")" "$(median $proxyPort "BM_ServerLastChanges/$downloads/")"
done
INNER
