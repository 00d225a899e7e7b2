#include "benchdata.h"
#include "pumpdatabase.h"
#include "processmemory.h"
#include "pumprecords.h"
#include "recordsource.h"
#include "reportpdf.h"
#include "xlsxexport.h"
#include "samplepumps.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

// Reads a pump of state.range(0) records per record table and writes its file, each iteration.
template <typename Write>
void benchReportFile(benchmark::State &state, const QString &fileName, Write write)
{
    const ScratchStore store;
    PumpDatabase db(store.store());
    db.open();
    const QString code = storeSamplePump(db, 1, int(state.range(0)));
    const QString path = store.filePath(fileName);
    for (auto _ : state) {
        PumpRecords data;
        QString error;
        if (readPumpRecords(db, code, &data, &error) != ReadResult::Found || !write(path, data, &error)) {
            state.SkipWithError("report failed");
            break;
        }
    }
}

} // namespace

// A pump's whole report as a PDF file: reading its rows, the summary, every page. Run with
// 1,000 and 10,000 records per record table to see how the cost grows.
static void BM_ReportPdf(benchmark::State &state)
{
    benchReportFile(state, QStringLiteral("report.pdf"), [](const QString &path, const PumpRecords &data, QString *error) {
        return writeReportPdf(path, data, QDateTime::currentDateTime(), error);
    });
}
BENCHMARK(BM_ReportPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The workbook of a pump as the command line writes it: the pump's other tables read, then each
// record table read forward only from the store for its sheet and again for 概览, its rows
// streamed to the library's own files. The time; the memory is BM_ReportXlsxPeakMemory's.
static void BM_ReportXlsx(benchmark::State &state)
{
    const ScratchStore store;
    PumpDatabase db(store.store());
    db.open();
    const QString code = storeSamplePump(db, 1, int(state.range(0)));
    const QString path = store.filePath(QStringLiteral("pump.xlsx"));
    for (auto _ : state) {
        PumpRecords data;
        QString error;
        StoredRecords records(db, code);
        if (readPumpRecords(db, code, &data, &error, RecordsRead::None) != ReadResult::Found
            || !XlsxExport::write(path, data, records, &error)) {
            state.SkipWithError("workbook failed");
            break;
        }
    }
}
BENCHMARK(BM_ReportXlsx)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole program's peak resident size writing the workbook of a pump of state.range(0) records
// per record table (`pumpdownload --report CODE --xlsx FILE`, a process of its own, so that nothing
// this benchmark holds counts), as the counter peak_MiB; the time is the process's.
static void BM_ReportXlsxPeakMemory(benchmark::State &state)
{
    const ScratchStore store;
    const QString code = storedSamplePump(store.store(), int(state.range(0)));
    forgetSharedConnection();
    const QString path = store.filePath(QStringLiteral("pump.xlsx"));
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(PUMPDOWNLOAD_PATH, {"--database", "sqlite:" + store.filePath(PumpDatabase::fileName),
                                                          "--report", code, "--xlsx", path, "--overwrite"});
        if (run.exitCode != 0) {
            state.SkipWithError("pumpdownload failed");
            break;
        }
        peak = std::max(peak, run.peakResidentMiB);
    }
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_ReportXlsxPeakMemory)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
