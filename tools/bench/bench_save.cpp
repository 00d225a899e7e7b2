#include "benchdata.h"
#include "downloadsave.h"
#include "frametext.h"
#include "pumpdatabase.h"
#include "pumpstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int recordCount = 10000;

// The shared connection goes before its file does: left registered, it would stay on the removed
// file and the next PumpDatabase would not open the new one.
void freshDatabase(const QTemporaryDir &dir)
{
    QSqlDatabase::database(PumpDatabase::connectionName, false).close();
    QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
    QFile::remove(dir.filePath("db.mdb"));
    createPumpSchema(dir.filePath("db.mdb"));
}

} // namespace

// The program's save: one transaction, deletes for a known pump, then every row.
static void BM_SaveDownload(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const DownloadedData data = downloadWithRecords(recordCount);
    const QDateTime now = QDateTime::currentDateTime();
    const auto store = std::make_shared<PumpStore>();
    for (auto _ : state) {
        state.PauseTiming();
        freshDatabase(dir);
        state.ResumeTiming();
        PumpDatabase db(store);
        db.open();
        if (!saveDownload(db, data, QStringLiteral("张三"), StoredPump::Overwrite, now))
            state.SkipWithError("save failed");
    }
    state.counters["records"] = recordCount;
}
BENCHMARK(BM_SaveDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same rows through the SQLite C API, prepared once per table, one transaction.
static void BM_PlainBulkInsert(benchmark::State &state)
{
    QTemporaryDir dir;
    const DownloadedData data = downloadWithRecords(recordCount);
    const QByteArray code = data.bodyCode.toUtf8();
    const QList<QPair<const char *, const QList<PumpRecord> *>> tables{
        {"insert into 餐前大剂量输注记录 values(?,?,?,?,?)", &data.bolusRecords},
        {"insert into 日输注总量记录 values(?,?,?,?,?)", &data.dailyTotalRecords},
        {"insert into 装药排气记录 values(?,?,?,?,?)", &data.primingRecords},
        {"insert into 报警记录 values(?,?,?,?,?)", &data.alarmRecords},
    };
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(dir.filePath("db.mdb"));
        createPumpSchema(dir.filePath("db.mdb"));
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        sqlite3_open(dir.filePath("db.mdb").toUtf8().constData(), &db);
        // One transaction for all four tables; otherwise SQLite would commit after each insert and
        // the disk would dominate the result.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto &[sql, records] : tables) {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            // Numbering starts again at 1 in each table.
            int number = 0;
            for (const PumpRecord &record : *records) {
                const QByteArray date = record.date.toUtf8(), time = record.time.toUtf8(),
                                 value = record.value.toUtf8();
                // SQLITE_STATIC makes SQLite keep the pointer without copying, so each buffer must
                // live until the step is done.
                sqlite3_bind_text(stmt, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                sqlite3_bind_int(stmt, 2, ++number);
                sqlite3_bind_text(stmt, 3, date.constData(), int(date.size()), SQLITE_STATIC);
                sqlite3_bind_text(stmt, 4, time.constData(), int(time.size()), SQLITE_STATIC);
                sqlite3_bind_text(stmt, 5, value.constData(), int(value.size()), SQLITE_STATIC);
                sqlite3_step(stmt);
                // A stepped statement refuses new bindings until it is reset.
                sqlite3_reset(stmt);
            }
            sqlite3_finalize(stmt);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
        sqlite3_close(db);
    }
    state.counters["records"] = recordCount;
}
BENCHMARK(BM_PlainBulkInsert)->Unit(benchmark::kMillisecond)->UseRealTime();
