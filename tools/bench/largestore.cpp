/*
 * Fills a database with made-up pumps so that reads can be timed against a large store.
 * LargeStore::use builds a store the first time a size is asked for, keeps it in a static map and
 * makes its folder the working directory on every call. The schema comes from the program's own
 * store, while the rows go in through prepared statements in one transaction. A shared connection
 * that is already open stays on its former file, so callers drop it before switching stores.
 */
#include "largestore.h"

#include "benchdata.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>

#include <memory>
#include <sqlite3.h>

namespace {

const char *const recordTables[] = {"餐前大剂量输注记录", "日输注总量记录", "装药排气记录", "报警记录"};

sqlite3_stmt *prepare(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    return stmt;
}

// Reset keeps the bound values, so a statement can run again after only the changed ones are
// bound.
void step(sqlite3_stmt *stmt)
{
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
}

void bindTexts(sqlite3_stmt *stmt, int from, int to, const char *text)
{
    for (int i = from; i <= to; ++i)
        sqlite3_bind_text(stmt, i, text, -1, SQLITE_STATIC);
}

} // namespace

LargeStore &LargeStore::use(int pumps, int recordsPerTable)
{
    static QMap<QPair<int, int>, std::shared_ptr<LargeStore>> stores;
    auto &store = stores[{pumps, recordsPerTable}];
    if (!store)
        store.reset(new LargeStore(pumps, recordsPerTable));
    // Comes after construction, because createPumpSchema puts the previous directory back when it
    // is done.
    QDir::setCurrent(store->m_folder);
    return *store;
}

QByteArray LargeStore::codeOf(int pump)
{
    // Gives eleven digits for each pump used here, so codeOf(337) is 10000000337. The LL keeps the
    // sum out of 32-bit range.
    return QByteArray::number(10000000000LL + pump);
}

QString LargeStore::path() const
{
    return m_folder + QStringLiteral("/db.mdb");
}

LargeStore::LargeStore(int pumps, int recordsPerTable) : m_pumps(pumps)
{
    // One temporary folder holds every size, such as 1000x1000, and is deleted when the program
    // exits.
    static QTemporaryDir root;
    m_folder = root.filePath(QStringLiteral("%1x%2").arg(pumps).arg(recordsPerTable));
    QDir().mkpath(m_folder);
    createPumpSchema(path());
    sqlite3 *db = nullptr;
    sqlite3_open(path().toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *parameters = prepare(db, "insert into 仪器参数 values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt *basal = prepare(db, "insert into 仪器参数24时段基础率 values(?,?,?,?,?,?,?,?,?,?,?,?,?,"
                                      "?,?,?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt *registration = prepare(db, "insert into 仪器登记 values(?,?,?,?,?,?,?)");
    sqlite3_stmt *records[4];
    for (int t = 0; t < 4; ++t)
        records[t] = prepare(db, QByteArray("insert into ") + recordTables[t] + " values(?,?,?,?,?)");
    for (int pump = 0; pump < pumps; ++pump) {
        const QByteArray code = codeOf(pump);
        sqlite3_bind_text(parameters, 1, code.constData(), -1, SQLITE_TRANSIENT);
        bindTexts(parameters, 2, 17, "12.5");
        step(parameters);
        sqlite3_bind_text(basal, 1, code.constData(), -1, SQLITE_TRANSIENT);
        bindTexts(basal, 2, 26, "0.8");
        step(basal);
        const QByteArray name = QStringLiteral("病人%1").arg(pump).toUtf8();
        // Months cycle with the pump number: pump 0 gets 2024-01, pump 11 gets 2024-12 and pump 12
        // is back at 2024-01.
        const QByteArray downloaded = QStringLiteral("2024-%1-01 08:00").arg(1 + pump % 12, 2, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(registration, 1, code.constData(), -1, SQLITE_TRANSIENT);
        bindTexts(registration, 2, 5, "");
        sqlite3_bind_text(registration, 6, downloaded.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(registration, 7, name.constData(), -1, SQLITE_TRANSIENT);
        step(registration);
        // With 1,000 pumps and 1,000 records per table this steps 4,000,000 inserts.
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
    // Every statement is finalized first, since sqlite3_close refuses to close a connection that
    // still has some.
    for (sqlite3_stmt *stmt : records)
        sqlite3_finalize(stmt);
    sqlite3_finalize(parameters);
    sqlite3_finalize(basal);
    sqlite3_finalize(registration);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
