#pragma once

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

class PumpStore;

// A fresh working directory for one test, with the shared connection "db" forgotten,
// so the next PumpDatabase::open() starts over on ./db.mdb there, and no settings.
// With PUMP_TEST_DATABASE set to a postgresql:// URL the store is that server instead, and each
// TestStore starts on an empty schema there; the file-name arguments below are then unused.
class TestStore
{
public:
    TestStore();
    ~TestStore();

    QString path(const QString &name = QStringLiteral("db.mdb")) const;
    // Runs a statement on a separate connection, bypassing the program's store.
    static bool run(const QString &dbFile, const QString &statement);
    // Creates db.mdb with the seven tables through the program's own store.
    static void createSchema();
    // Count of rows matching a where clause (empty: all rows), read on a separate connection.
    int count(const QString &table, const QString &where = {}) const;
    // All rows of a table (or any row source, such as pragma_table_info('t')) as text, read on a separate connection.
    QList<QStringList> rows(const QString &table, const QString &where = {}) const;
    // All rows of a table of another database file, as text (files only).
    static QList<QStringList> rowsOfFile(const QString &dbFile, const QString &table);
    // Name and type (INTEGER or TEXT) of each column of a table in order, from the backend's catalogue.
    QList<QStringList> columns(const QString &table) const;
    // The columns each index of a table covers, joined by ','.
    QStringList indexedColumns(const QString &table) const;
    // Makes every delete or update (operation) of table fail with "test refuses", on either backend.
    static bool refuse(const QString &operation, const QString &table);
    // Count of the tables in the store.
    int tableCount() const;

    // Registers (does not open) a connection of its own to the store: the file dbFile, or the server.
    static QSqlDatabase addSeparateConnection(const QString &dbFile, const QString &name);
    // Runs work(QSqlDatabase &) on such a connection, opened (a failed open is warned about and
    // work still runs: db.isOpen() tells), and removes the connection afterwards.
    template<typename F>
    static auto withSeparateConnection(const QString &dbFile, F &&work);

    // Makes db.mdb a store without the given table that the program may only read, so that the
    // table cannot come back (files only).
    static void readOnlyWithout(const QString &table);

    // The store of the newest TestStore alive, to hand to what the test makes (a window, a handle).
    static std::shared_ptr<PumpStore> store();

    // Forgets the shared connection; every PumpDatabase must be gone first.
    static void forgetConnection();

    // On the server: the role, made if missing, without a password, allowed to use the schema.
    static bool createRole(const QString &role);
    // Forgets the shared connection and opens it again, to store's server, as a session of role,
    // taken at connect time through libpq's options, so that no password is needed or kept.
    static void connectAsRole(const QString &role, const std::shared_ptr<PumpStore> &store);

    // Whether the tests run on a server (PUMP_TEST_DATABASE names one).
    static bool onServer();
    // Why the requested server cannot be used; empty when it can or none was requested.
    static QString serverMissing();

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
    std::shared_ptr<PumpStore> m_store;
    // The TestStore alive before this one, whose store is the test's again when this one ends.
    TestStore *m_outer = nullptr;
};

template<typename F>
auto TestStore::withSeparateConnection(const QString &dbFile, F &&work)
{
    const QString name = QUuid::createUuid().toString();
    // Declared first so that it runs last: a connection is removed only once no handle is left.
    struct Remover {
        QString name;
        ~Remover() { QSqlDatabase::removeDatabase(name); }
    } remover{name};
    QSqlDatabase db = addSeparateConnection(dbFile, name);
    if (!db.open())
        qWarning() << dbFile << db.lastError().text();
    return work(db);
}

// In initTestCase: a server run without a reachable server skips instead of failing.
#define SKIP_WITHOUT_TEST_SERVER()                                                                 \
    do {                                                                                           \
        if (const QString why = TestStore::serverMissing(); !why.isEmpty())                        \
            QSKIP(qPrintable(why));                                                                \
    } while (false)

// In a test of what only a database file does (its bytes, its locks, SQLite's own SQL).
#define SKIP_ON_TEST_SERVER()                                                                      \
    do {                                                                                           \
        if (TestStore::onServer())                                                                 \
            QSKIP("a database file's own behaviour");                                              \
    } while (false)
