#include "pumpdatabase.h"
#include "pumpreportdata.h"
#include "reportpdf.h"
#include "samplepumps.h"

#include <QDateTime>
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

} // namespace

// A pump's whole report as a PDF file: reading its rows, the summary, every page. Run with
// 1,000 and 10,000 records per record table to see how the cost grows.
static void BM_ReportPdf(benchmark::State &state)
{
    const QString old = QDir::currentPath();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    forgetConnection();
    {
        PumpDatabase db;
        db.open();
        const QString code = storeSamplePump(db, 1, int(state.range(0)));
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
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
    forgetConnection();
    QDir::setCurrent(old);
}
BENCHMARK(BM_ReportPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
