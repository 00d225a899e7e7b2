#include "benchdata.h"
#include "dataexplor.h"
#include "pumpdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsView>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int pumpCount = 1000;
constexpr int recordsPerTable = 1000;

const char *const recordTables[] = {"餐前大剂量输注记录", "日输注总量记录", "装药排气记录", "报警记录"};

QByteArray codeOf(int pump)
{
    return QByteArray::number(10000000000LL + pump);
}

void bindTexts(sqlite3_stmt *stmt, int from, int to, const char *text)
{
    for (int i = from; i <= to; ++i)
        sqlite3_bind_text(stmt, i, text, -1, SQLITE_STATIC);
}

// A store of pumpCount pumps with recordsPerTable records per pump in every record table,
// written once through the C API (the program's own save is measured elsewhere).
class LargeStore
{
public:
    LargeStore()
    {
        createPumpSchema(m_dir.filePath("db.mdb"));
        sqlite3 *db = nullptr;
        sqlite3_open(m_dir.filePath("db.mdb").toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *parameters = prepare(db, "insert into 仪器参数 values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        sqlite3_stmt *basal = prepare(db, "insert into 仪器参数24时段基础率 values(?,?,?,?,?,?,?,?,?,?,?,?,?,"
                                          "?,?,?,?,?,?,?,?,?,?,?,?,?)");
        sqlite3_stmt *records[4];
        for (int t = 0; t < 4; ++t)
            records[t] = prepare(db, QByteArray("insert into ") + recordTables[t] + " values(?,?,?,?,?)");
        for (int pump = 0; pump < pumpCount; ++pump) {
            const QByteArray code = codeOf(pump);
            sqlite3_bind_text(parameters, 1, code.constData(), -1, SQLITE_TRANSIENT);
            bindTexts(parameters, 2, 17, "12.5");
            step(parameters);
            sqlite3_bind_text(basal, 1, code.constData(), -1, SQLITE_TRANSIENT);
            bindTexts(basal, 2, 26, "0.8");
            step(basal);
            for (sqlite3_stmt *stmt : records) {
                for (int n = 1; n <= recordsPerTable; ++n) {
                    sqlite3_bind_text(stmt, 1, code.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(stmt, 2, n);
                    sqlite3_bind_text(stmt, 3, "12年05月23日", -1, SQLITE_STATIC);
                    sqlite3_bind_text(stmt, 4, "14时30分", -1, SQLITE_STATIC);
                    sqlite3_bind_text(stmt, 5, "12.5", -1, SQLITE_STATIC);
                    step(stmt);
                }
            }
        }
        for (sqlite3_stmt *stmt : records)
            sqlite3_finalize(stmt);
        sqlite3_finalize(parameters);
        sqlite3_finalize(basal);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    QString path() const { return m_dir.path(); }

private:
    static sqlite3_stmt *prepare(sqlite3 *db, const QByteArray &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        return stmt;
    }
    static void step(sqlite3_stmt *stmt)
    {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }

    QTemporaryDir m_dir;
};

LargeStore &largeStore()
{
    static LargeStore store;
    QDir::setCurrent(store.path());
    return store;
}

} // namespace

// The main window's six refreshes for one pump, as the user sees them after choosing it.
static void BM_RefreshOnePump(benchmark::State &state)
{
    largeStore();
    DataExplor explorer;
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
BENCHMARK(BM_RefreshOnePump)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same four filtered selects through the C API, every row stepped.
static void BM_PlainFilteredSelects(benchmark::State &state)
{
    largeStore();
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
BENCHMARK(BM_PlainFilteredSelects)->Unit(benchmark::kMillisecond)->UseRealTime();

// One chart rebuild at 800 x 400 with 24 bars.
static void BM_ChartRedraw(benchmark::State &state)
{
    largeStore();
    DataExplor explorer;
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
BENCHMARK(BM_ChartRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();
