#include "benchdata.h"
#include "pumpdatabase.h"
#include "pumprecords.h"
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
    PumpDatabase db;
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

// The workbook of a pump: reading its rows, 概览 and the seven table sheets, each sheet's rows
// streamed to the library's own files. Its peak memory is measured on the whole program (see
// docs/performance.md); here the time.
static void BM_ReportXlsx(benchmark::State &state)
{
    benchReportFile(state, QStringLiteral("pump.xlsx"), [](const QString &path, const PumpRecords &data, QString *error) {
        return XlsxExport::write(path, data, error);
    });
}
BENCHMARK(BM_ReportXlsx)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
