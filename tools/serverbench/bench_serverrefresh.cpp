#include "dataexplor.h"
#include "pgsession.h"
#include "recordrowsread.h"
#include "pumptables.h"
#include "serverdata.h"
#include "pumpstore.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// 1,000 pumps x 1,000 records per record table, as the local benchmarks use.
constexpr int pumpCount = 1000;
constexpr int recordsPerTable = 1000;

bool largeSet(benchmark::State &state, const std::shared_ptr<PumpStore> &store)
{
    if (ServerData::ensureLargeSet(store, pumpCount, recordsPerTable))
        return true;
    state.SkipWithError("the large data set could not be built");
    return false;
}

} // namespace

// The main window's six refreshes for one pump on the server, as the user sees them.
static void BM_ServerRefreshOnePump(benchmark::State &state)
{
    const std::shared_ptr<PumpStore> store = ServerData::freshStore();
    if (!largeSet(state, store))
        return;
    DataExplor explorer(store);
    explorer.resize(1280, 760);
    explorer.show();
    int pump = 0;
    for (auto _ : state) {
        const QString code = QString::fromLatin1(ServerData::codeOf(pump));
        pump = (pump + 337) % pumpCount;
        explorer.showPump(code);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServerRefreshOnePump)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the pump's seven selects (three per-pump rows, four record tables) through libpq,
// prepared once, every value read.
static void BM_ServerPlainSelects(benchmark::State &state)
{
    const std::shared_ptr<PumpStore> store = ServerData::freshStore();
    if (!largeSet(state, store))
        return;
    PgSession session;
    QList<QByteArray> names;
    QStringList selects;
    for (const PumpTables::Table &table : PumpTables::all())
        selects << storedTableSelect(table.name, store->backend());
    for (const QString &select : std::as_const(selects)) {
        names << "select" + QByteArray::number(names.size());
        if (!session.prepare(names.last(), QString(select).replace(QLatin1Char('?'), QStringLiteral("$1")).toUtf8(), 1))
            state.SkipWithError("prepare failed");
    }
    int pump = 0;
    for (auto _ : state) {
        const QByteArray code = ServerData::codeOf(pump);
        pump = (pump + 337) % pumpCount;
        for (const QByteArray &name : std::as_const(names)) {
            qint64 bytes = 0;
            if (!session.execPrepared(name, {code}, &bytes))
                state.SkipWithError("select failed");
            benchmark::DoNotOptimize(bytes);
        }
    }
}
BENCHMARK(BM_ServerPlainSelects)->Unit(benchmark::kMillisecond)->UseRealTime();
