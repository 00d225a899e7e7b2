#include "accessfile.h"
#include "legacyimport.h"
#include "legacysource.h"
#include "processmemory.h"
#include "pumpdatabase.h"
#include "pumpstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

// The kept file unpacked into dir: 5,000 pumps of 25 records per record table, 500,000 records,
// made with the fixtures' writer (`make-large.py 5000 25`, see tests/legacyimport/data/README.md).
QString unpackedClinicFile(const QTemporaryDir &dir)
{
    const QString unpacked = dir.filePath(QStringLiteral("clinic.mdb"));
    QProcess xz;
    xz.setStandardOutputFile(unpacked);
    xz.start(QStringLiteral("xz"), {QStringLiteral("-dc"), QStringLiteral(BENCH_CLINIC_FILE)});
    return xz.waitForFinished(120000) && xz.exitCode() == 0 ? unpacked : QString();
}

} // namespace

// The older program's Access file of a large clinic imported into a new SQLite file: every pump,
// each in its own change. PUMP_BENCH_ACCESS_FILE may name another file.
static void BM_LegacyImport(benchmark::State &state)
{
    QTemporaryDir dir;
    QString accessFile = qEnvironmentVariable("PUMP_BENCH_ACCESS_FILE");
    if (accessFile.isEmpty())
        accessFile = unpackedClinicFile(dir);
    if (accessFile.isEmpty() || !QFile::exists(accessFile)) {
        state.SkipWithError("no Access file: xz could not unpack the kept one, or PUMP_BENCH_ACCESS_FILE names none");
        return;
    }
    QDir::setCurrent(dir.path());
    const double residentBefore = residentMiB();
    int records = 0;
    int pumps = 0;
    const auto store = std::make_shared<PumpStore>();
    for (auto _ : state) {
        state.PauseTiming();
        QSqlDatabase::database(PumpDatabase::connectionName, false).close();
        QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
        QFile::remove(dir.filePath(PumpDatabase::fileName));
        state.ResumeTiming();
        QString error;
        std::unique_ptr<AccessFile> file = AccessFile::open(accessFile, &error);
        if (!file) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        PumpDatabase db(store);
        db.open();
        LegacySource source(*file);
        const LegacyPreview preview = previewLegacyFile(source, &db);
        const LegacyImportSummary summary = importLegacyFile(source, preview, db, accessFile);
        if (!summary.failure.isEmpty()) {
            state.SkipWithError(qPrintable(summary.failure));
            return;
        }
        pumps = summary.added;
        records = std::accumulate(summary.recordsAdded.cbegin(), summary.recordsAdded.cend(), 0);
    }
    state.counters["pumps"] = pumps;
    state.counters["records"] = records;
    state.counters["records_per_s"] = benchmark::Counter(double(records), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MiB"] = peakResidentMiB();
    state.counters["rss_growth_MiB"] = residentMiB() - residentBefore;
}
BENCHMARK(BM_LegacyImport)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
