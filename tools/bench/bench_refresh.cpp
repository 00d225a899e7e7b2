#include "benchdata.h"
#include "dataexplor.h"
#include "largestore.h"
#include "pumpdatabase.h"
#include "pumpstore.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Every size holds the same number of records: 1,000 pumps of 1,000 records per table, or
// 100 pumps of 10,000.
constexpr int recordsInStore = 1000 * 1000;

const char *const recordTables[] = {"餐前大剂量输注记录", "日输注总量记录", "装药排气记录", "报警记录"};

QByteArray codeOf(int pump)
{
    return LargeStore::codeOf(pump);
}

// The store for the benchmark's records per table; returns its number of pumps.
int largeStore(const benchmark::State &state)
{
    const int recordsPerTable = int(state.range(0));
    const int pumps = recordsInStore / recordsPerTable;
    // Both for making a new store and for reading it.
    forgetSharedConnection();
    LargeStore::use(pumps, recordsPerTable);
    return pumps;
}

} // namespace

// The main window's six refreshes for one pump, as the user sees them after choosing it.
static void BM_RefreshOnePump(benchmark::State &state)
{
    const int pumpCount = largeStore(state);
    DataExplor explorer(std::make_shared<PumpStore>());
    explorer.resize(1280, 760);
    explorer.show();
    int pump = 0;
    for (auto _ : state) {
        const QString code = QString::fromLatin1(codeOf(pump));
        pump = (pump + 337) % pumpCount;
        explorer.showPump(code);
        // Queued calls (the scene polishing its new bars) run between refreshes in the program;
        // left pending they pile up and slow every later refresh.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RefreshOnePump)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same four filtered selects through the C API, every row stepped.
static void BM_PlainFilteredSelects(benchmark::State &state)
{
    const int pumpCount = largeStore(state);
    sqlite3 *db = nullptr;
    sqlite3_open("db.mdb", &db);
    sqlite3_stmt *selects[4];
    for (int t = 0; t < 4; ++t)
        sqlite3_prepare_v2(db, (QByteArray("select * from ") + recordTables[t] + " where 机身码=?").constData(), -1,
                           &selects[t], nullptr);
    int pump = 0;
    for (auto _ : state) {
        const QByteArray code = codeOf(pump);
        pump = (pump + 337) % pumpCount;
        qint64 rows = 0;
        for (sqlite3_stmt *stmt : selects) {
            sqlite3_bind_text(stmt, 1, code.constData(), -1, SQLITE_STATIC);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int c = 0; c < 5; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
            sqlite3_reset(stmt);
        }
        benchmark::DoNotOptimize(rows);
    }
    for (sqlite3_stmt *stmt : selects)
        sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_PlainFilteredSelects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the Qt SQL driver itself costs: the same four selects, prepared once, forward only, every
// value read. The refresh reads its rows this way too, so this is its floor within the program.
static void BM_QtSqlFilteredSelects(benchmark::State &state)
{
    const int pumpCount = largeStore(state);
    const QString connection = QStringLiteral("floor");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral("db.mdb"));
        db.open();
        QList<QSqlQuery> selects;
        for (const char *table : recordTables) {
            QSqlQuery select(db);
            select.setForwardOnly(true);
            select.prepare(QStringLiteral("select * from %1 where 机身码=?").arg(QString::fromUtf8(table)));
            selects << select;
        }
        int pump = 0;
        for (auto _ : state) {
            const QString code = QString::fromLatin1(codeOf(pump));
            pump = (pump + 337) % pumpCount;
            for (QSqlQuery &select : selects) {
                select.bindValue(0, code);
                select.exec();
                const int columns = select.record().count();
                while (select.next())
                    for (int c = 0; c < columns; ++c)
                        benchmark::DoNotOptimize(select.value(c));
                select.finish();
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
}
BENCHMARK(BM_QtSqlFilteredSelects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One chart rebuild at 800 x 400 with 24 bars.
static void BM_ChartRedraw(benchmark::State &state)
{
    largeStore(state);
    DataExplor explorer(std::make_shared<PumpStore>());
    explorer.show();
    auto *view = explorer.findChild<QGraphicsView *>("graphicsView_24base");
    view->setFixedSize(800, 400);
    explorer.refreshBasalRates(QString::fromLatin1(codeOf(1)));
    for (auto _ : state) {
        explorer.redrawBasalChart();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartRedraw)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
