#include "pumpdatabase.h"
#include "samplepumps.h"
#include "serverdata.h"

#include <QProcess>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int pumpsPerSaver = 8;
constexpr int recordsPerKind = 500;
constexpr int firstSeed = 500;

// A pump's body code comes out of encoding and decoding it, so this is done once, before the
// timing loop.
QStringList codesOf(int savers)
{
    QStringList codes;
    for (int seed = firstSeed; seed < firstSeed + savers * pumpsPerSaver; ++seed)
        codes << decodedDownload(PumpEncoder::samplePump(recordsPerKind, seed)).bodyCode;
    return codes;
}

} // namespace

// Workstations saving different pumps at once (pumpload processes, the program's own save path),
// each its own pumps; pumps saved per second.
static void BM_ConcurrentSavers(benchmark::State &state)
{
    const int savers = int(state.range(0));
    const QStringList codes = codesOf(savers);
    const std::shared_ptr<PumpStore> store = ServerData::freshStore();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PUMP_DATABASE"),
                       qEnvironmentVariable("PUMP_BENCH_DATABASE", QStringLiteral("postgresql://")));
    for (auto _ : state) {
        state.PauseTiming();
        ServerData::removePumps(store, codes);
        state.ResumeTiming();
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int saver = 0; saver < savers; ++saver) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->setProcessEnvironment(environment);
            const int first = firstSeed + saver * pumpsPerSaver;
            processes.back()->start(QStringLiteral(PUMPLOAD_PATH),
                                    {QString::number(first), QString::number(first + pumpsPerSaver - 1),
                                     QString::number(recordsPerKind)});
        }
        for (const auto &process : processes)
            if (!process->waitForFinished(300000) || process->exitCode() != 0)
                state.SkipWithError(process->readAllStandardError().constData());
    }
    state.SetItemsProcessed(state.iterations() * savers * pumpsPerSaver);
}
BENCHMARK(BM_ConcurrentSavers)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
