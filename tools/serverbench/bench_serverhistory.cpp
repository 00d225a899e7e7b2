#include "downloadhistorydialog.h"
#include "downloadlog.h"
#include "lastchanges.h"
#include "pumpdatabase.h"
#include "samplepumps.h"
#include "serverdata.h"
#include "pumpstore.h"


#include <benchmark/benchmark.h>

namespace {

constexpr int recordsPerKind = 10;

// A pump of its own for each number of saved downloads, every one logged with its bytes, kept
// between runs: the reads below must cost the same round trips whatever that number.
QString pumpWithDownloads(const std::shared_ptr<PumpStore> &store, int downloads)
{
    if (!ServerData::prepare(store))
        return {};
    const SimPump pump = PumpEncoder::samplePump(recordsPerKind, 9000 + downloads);
    const QString code = decodedDownload(pump).bodyCode;
    PumpDatabase db(store);
    db.open();
    QList<DownloadLog::Entry> kept;
    if (DownloadLog::read(db, code, &kept) && kept.size() == downloads)
        return code;
    ServerData::removePumps(store, {code});
    const QByteArray bytes = PumpEncoder::frames(pump).join();
    const QDateTime first = QDateTime::currentDateTime().addDays(-downloads);
    for (int i = 0; i < downloads; ++i) {
        DownloadLog::Entry entry;
        entry.start = entry.end = first.addDays(i);
        entry.workstation = entry.port = QStringLiteral("bench");
        entry.rawBytes = bytes;
        entry.byteCount = bytes.size();
        if (storeSamplePump(db, pump, QStringLiteral("用户"), entry.end, &entry).isEmpty())
            return {};
    }
    return code;
}

} // namespace

// The download history dialog filled for one pump, on the server.
static void BM_ServerDownloadHistory(benchmark::State &state)
{
    const std::shared_ptr<PumpStore> store = ServerData::freshStore();
    const QString code = pumpWithDownloads(store, int(state.range(0)));
    if (code.isEmpty()) {
        state.SkipWithError("the pump's downloads could not be stored");
        return;
    }
    for (auto _ : state) {
        DownloadHistoryDialog dialog(store, code);
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_ServerDownloadHistory)->Arg(2)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The comparison of the pump's last two saved downloads, decoded again from their bytes.
static void BM_ServerLastChanges(benchmark::State &state)
{
    const std::shared_ptr<PumpStore> store = ServerData::freshStore();
    const QString code = pumpWithDownloads(store, int(state.range(0)));
    if (code.isEmpty()) {
        state.SkipWithError("the pump's downloads could not be stored");
        return;
    }
    PumpDatabase db(store);
    db.open();
    for (auto _ : state) {
        LastChanges changes;
        QString error;
        if (!readLastChanges(db, code, &changes, &error) || !changes.twoDownloads)
            state.SkipWithError("the comparison could not be read");
    }
}
BENCHMARK(BM_ServerLastChanges)->Arg(2)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
