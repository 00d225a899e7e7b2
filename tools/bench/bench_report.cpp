#include "benchdata.h"
#include "pumpdatabase.h"
#include "pumpreportdata.h"
#include "reportpdf.h"
#include "samplepumps.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

// A pump's whole report as a PDF file: reading its rows, the summary, every page. Run with
// 1,000 and 10,000 records per record table to see how the cost grows.
static void BM_ReportPdf(benchmark::State &state)
{
    const ScratchStore store;
    {
        PumpDatabase db;
        db.open();
        const QString code = storeSamplePump(db, 1, int(state.range(0)));
        const QString pdf = store.filePath(QStringLiteral("report.pdf"));
        for (auto _ : state) {
            PumpReportData data;
            QString error;
            if (readPumpReportData(db, code, &data, &error) != ReadResult::Found
                || !writeReportPdf(pdf, data, QDateTime::currentDateTime(), &error)) {
                state.SkipWithError("report failed");
                break;
            }
        }
    }
}
BENCHMARK(BM_ReportPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
