#include "benchdata.h"
#include "calendardays.h"
#include "insightfigures.h"
#include "insighttab.h"
#include "pumpdatabase.h"
#include "pumprecords.h"
#include "samplepumps.h"
#include "pumpstore.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// A sample pump of the given records per table, stored and read back as the overview reads it.
bool readSamplePump(int records, PumpRecords *data)
{
    const ScratchStore store;
    PumpDatabase db(store.store());
    db.open();
    const QString code = storeSamplePump(db, 1, records);
    QString error;
    return readPumpRecords(db, code, data, &error) == ReadResult::Found;
}

} // namespace

// Every overview figure of one pump over all its days, from rows already read: the work the
// overview adds to reading the pump.
static void BM_InsightFigures(benchmark::State &state)
{
    PumpRecords data;
    if (!readSamplePump(int(state.range(0)), &data)) {
        state.SkipWithError("sample pump not stored");
        return;
    }
    for (auto _ : state) {
        const InsightFigures figures = insightFigures(data, RangeChoice::All);
        benchmark::DoNotOptimize(figures.split.total);
    }
}
BENCHMARK(BM_InsightFigures)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the 概览 tab computes for a pump: read its rows from the file, then every figure.
static void BM_InsightFromStore(benchmark::State &state)
{
    const ScratchStore store;
    PumpDatabase db(store.store());
    db.open();
    const QString code = storeSamplePump(db, 1, int(state.range(0)));
    for (auto _ : state) {
        PumpRecords data;
        QString error;
        if (readPumpRecords(db, code, &data, &error) != ReadResult::Found) {
            state.SkipWithError("pump not read");
            break;
        }
        const InsightFigures figures = insightFigures(data, RangeChoice::Last14Days);
        benchmark::DoNotOptimize(figures.split.total);
    }
}
BENCHMARK(BM_InsightFromStore)->Arg(10000)->Unit(benchmark::kMillisecond);

// The 概览 tab itself, shown at 1366×768, filled for a pump as when it is chosen: the read, the
// figures, the 日历, the 就诊对比 and the widgets laid out and painted.
static void BM_OverviewTabFill(benchmark::State &state)
{
    const ScratchStore store;
    const QString code = storedSamplePump(store.store(), int(state.range(0)));
    InsightTab tab(store.store());
    tab.resize(1366, 768);
    tab.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        tab.showPump(code);
        tab.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OverviewTabFill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 日历's days over all of a pump's days, from figures already computed: what the calendar
// adds to the overview's figures.
static void BM_CalendarWeeks(benchmark::State &state)
{
    PumpRecords data;
    if (!readSamplePump(int(state.range(0)), &data)) {
        state.SkipWithError("sample pump not stored");
        return;
    }
    const InsightFigures figures = insightFigures(data, RangeChoice::All);
    for (auto _ : state) {
        const QList<CalendarWeek> weeks = calendarWeeks(data, figures);
        benchmark::DoNotOptimize(weeks.size());
    }
}
BENCHMARK(BM_CalendarWeeks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
