#include "benchdata.h"
#include "framedecoder.h"
#include "framescanner.h"

#include <benchmark/benchmark.h>

#include <cstring>

// One download's worth of scanning over noise: ticks until everything is consumed.
static void BM_Scan(benchmark::State &state)
{
    const QByteArray bytes = noiseWithFrames(state.range(0));
    for (auto _ : state) {
        FrameScanner scanner;
        DownloadedData data;
        scanner.append(bytes);
        for (int ticks = 0; ticks < 5 && scanner.pendingBytes() > 4; ++ticks)
            scanner.tick([&data](const PumpFrame &frame, int kind) { return decodeFrame(frame, kind, data); });
        if (scanner.kindsReceived() != 6)
            state.SkipWithError("frames not found");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Scan)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// The floor: one memchr pass looking for start bytes over the same bytes.
static void BM_MemchrPass(benchmark::State &state)
{
    const QByteArray bytes = noiseWithFrames(state.range(0));
    for (auto _ : state) {
        qsizetype starts = 0;
        const char *p = bytes.constData();
        const char *end = p + bytes.size();
        while ((p = static_cast<const char *>(std::memchr(p, 0x55, size_t(end - p))))) {
            ++starts;
            ++p;
        }
        benchmark::DoNotOptimize(starts);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_MemchrPass)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
