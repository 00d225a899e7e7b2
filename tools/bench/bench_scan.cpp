/*
 * Measures scanning throughput over plain noise and over a flood of false headers, each with a
 * pump's six frames inside. BM_Scan feeds the whole input to a new scanner in every pass and
 * decodes the frames it reports, while BM_MemchrPass only counts start bytes in the same input.
 * Both report bytes per second, so sizes and inputs compare directly.
 */
#include "benchdata.h"
#include "framedecoder.h"
#include "framescanner.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {
enum Input { Noise, HeaderFlood };

QByteArray input(const benchmark::State &state)
{
    return state.range(1) == HeaderFlood ? headerFloodWithFrames(state.range(0)) : noiseWithFrames(state.range(0));
}

// Registers four runs per benchmark: 1 MiB and 4 MiB for either input. The order in Args matters,
// as input() reads range(0) as the size and range(1) as the kind.
void sizesAndInputs(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({"bytes", "flood"});
    for (int kind : {Noise, HeaderFlood})
        for (int size : {1 << 20, 4 << 20})
            bench->Args({size, kind});
}
} // namespace

// One download's worth of scanning: ticks until everything is consumed.
static void BM_Scan(benchmark::State &state)
{
    const QByteArray bytes = input(state);
    for (auto _ : state) {
        FrameScanner scanner;
        DownloadedData data;
        scanner.append(bytes);
        // Four or fewer bytes left count as consumed; the limit of five ticks ends the loop even
        // if more remain.
        for (int ticks = 0; ticks < 5 && scanner.pendingBytes() > 4; ++ticks)
            scanner.tick([&data](const PumpFrame &frame, FrameKind::Code kind) { return decodeFrame(frame, kind, data); });
        if (scanner.kindsReceived() != 6)
            state.SkipWithError("frames not found");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Scan)->Apply(sizesAndInputs)->Unit(benchmark::kMillisecond);

// The floor: one memchr pass looking for start bytes over the same bytes.
static void BM_MemchrPass(benchmark::State &state)
{
    const QByteArray bytes = input(state);
    for (auto _ : state) {
        qsizetype starts = 0;
        const char *p = bytes.constData();
        const char *end = p + bytes.size();
        while ((p = static_cast<const char *>(std::memchr(p, 0x55, size_t(end - p))))) {
            ++starts;
            // Moves past the hit, or memchr would find the same byte forever.
            ++p;
        }
        benchmark::DoNotOptimize(starts);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_MemchrPass)->Apply(sizesAndInputs)->Unit(benchmark::kMillisecond);
