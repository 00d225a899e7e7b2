#include "insightfigures.h"
#include "pumpdatabase.h"
#include "pumpreportdata.h"
#include "samplepumps.h"

#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The shared connection follows the working directory only when it is opened again.
void forgetConnection()
{
    QSqlDatabase::database(PumpDatabase::connectionName, false).close();
    QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
}

// A sample pump with the given records per record table, stored in a new file and read back.
PumpReportData samplePumpRows(int recordsPerTable, QString *error)
{
    const QString old = QDir::currentPath();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    forgetConnection();
    PumpReportData data;
    {
        PumpDatabase db;
        db.open();
        const QString code = storeSamplePump(db, 1, recordsPerTable);
        if (readPumpReportData(db, code, &data, error) != ReadResult::Found && error->isEmpty())
            *error = QStringLiteral("pump not stored");
    }
    forgetConnection();
    QDir::setCurrent(old);
    return data;
}

} // namespace

// Every overview figure of one pump over all its days, from rows already read: the work the
// overview adds to reading the pump.
static void BM_InsightFigures(benchmark::State &state)
{
    QString error;
    const PumpReportData data = samplePumpRows(int(state.range(0)), &error);
    if (!error.isEmpty()) {
        state.SkipWithError("sample pump not stored");
        return;
    }
    for (auto _ : state) {
        const InsightFigures figures = insightFigures(data, RangeChoice::All);
        benchmark::DoNotOptimize(figures.split.total);
    }
}
BENCHMARK(BM_InsightFigures)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the 概览 tab does for a pump: read its rows from the file, then every figure.
static void BM_InsightFromStore(benchmark::State &state)
{
    const QString old = QDir::currentPath();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    forgetConnection();
    {
        PumpDatabase db;
        db.open();
        const QString code = storeSamplePump(db, 1, int(state.range(0)));
        for (auto _ : state) {
            PumpReportData data;
            QString error;
            if (readPumpReportData(db, code, &data, &error) != ReadResult::Found) {
                state.SkipWithError("pump not read");
                break;
            }
            const InsightFigures figures = insightFigures(data, RangeChoice::Last14Days);
            benchmark::DoNotOptimize(figures.split.total);
        }
    }
    forgetConnection();
    QDir::setCurrent(old);
}
BENCHMARK(BM_InsightFromStore)->Arg(10000)->Unit(benchmark::kMillisecond);
