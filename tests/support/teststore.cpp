#include "teststore.h"

#include "databaseconnection.h"
#include "databaseurl.h"
#include "pumpdatabase.h"
#include "pumpstore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// A URL that does not parse ends the process through qFatal, so callers need not check the result.
static DatabaseUrl testServer()
{
    const DatabaseUrlParse parsed = parseDatabaseUrl(qEnvironmentVariable("PUMP_TEST_DATABASE"));
    if (!parsed.ok)
        qFatal("PUMP_TEST_DATABASE: %s", qPrintable(parsed.error));
    return parsed.url;
}

bool TestStore::onServer()
{
    // Without the variable the first test decides and nothing is parsed; a URL for another backend
    // also counts as no server.
    return !qEnvironmentVariableIsEmpty("PUMP_TEST_DATABASE")
        && testServer().backend == DatabaseUrl::Backend::Server;
}

QSqlDatabase TestStore::addSeparateConnection(const QString &dbFile, const QString &name)
{
    if (onServer())
        return addDatabaseConnection(testServer(), name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dbFile);
    return db;
}

QString TestStore::serverMissing()
{
    if (!onServer())
        return {};
    return withSeparateConnection({}, [](QSqlDatabase &db) {
        return db.isOpen() ? QString() : QStringLiteral("no test server: ") + db.lastError().text();
    });
}

// The newest TestStore alive: its store is the one the test hands to what it makes.
static TestStore *newest = nullptr;

TestStore::TestStore() : m_outer(newest)
{
    // Settings go to a test folder, never the user's, and each test starts without any.
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    forgetConnection();
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    m_store = std::make_shared<PumpStore>(onServer() ? testServer() : DatabaseUrl());
    newest = this;
    if (onServer()) {
        // Every test starts on an empty schema, as a file test starts on no file.
        run({}, QStringLiteral("set client_min_messages = warning; drop schema if exists public cascade"));
        run({}, QStringLiteral("create schema public"));
    }
}

TestStore::~TestStore()
{
    newest = m_outer;
    forgetConnection();
    QDir::setCurrent(m_oldCwd);
}

QString TestStore::path(const QString &name) const
{
    return m_dir.filePath(name);
}

void TestStore::forgetConnection()
{
    if (QSqlDatabase::contains(PumpDatabase::connectionName)) {
        // The false keeps database() from opening the connection just to close it. The temporary
        // handle is gone by the end of the statement, so removeDatabase() finds none in use.
        QSqlDatabase::database(PumpDatabase::connectionName, false).close();
        QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
    }
}

bool TestStore::createRole(const QString &role)
{
    // PostgreSQL has no "create role if not exists", and roles outlive a dropped schema, hence the
    // lookup. The name goes in as a literal and as an unquoted identifier, which the server folds
    // to lower case, so pass a plain lower-case name.
    return run({}, QStringLiteral("do $$ begin if not exists (select from pg_roles where rolname = '%1') "
                                  "then create role %1; end if; end $$")
                       .arg(role))
        && run({}, QStringLiteral("grant usage on schema public to %1").arg(role));
}

void TestStore::connectAsRole(const QString &role, const std::shared_ptr<PumpStore> &store)
{
    forgetConnection();
    {
        // In the shared connection's own options, so that every session made from it takes the
        // role: a new one after a lost session, and a work thread's copy.
        QSqlDatabase db = addDatabaseConnection(store->url(), PumpDatabase::connectionName);
        db.setConnectOptions(db.connectOptions() + QStringLiteral(";options='-c role=%1'").arg(role));
    }
    PumpDatabase db(store);
    const QString problem = db.unusableReason();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

bool TestStore::run(const QString &dbFile, const QString &statement)
{
    return TestStore::withSeparateConnection(dbFile, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        const bool ok = query.exec(statement);
        if (!ok)
            qWarning() << statement << query.lastError().text();
        return ok;
    });
}

static QList<QStringList> rowsOfStatement(const QString &dbFile, const QString &statement)
{
    return TestStore::withSeparateConnection(dbFile, [&](QSqlDatabase &db) {
        QList<QStringList> result;
        QSqlQuery query(db);
        // A failed statement gives an empty list, just like a table without rows; only the warning
        // tells them apart.
        if (!query.exec(statement)) {
            qWarning() << statement << query.lastError().text();
            return result;
        }
        while (query.next()) {
            QStringList row;
            // A NULL becomes an empty string here.
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
            result << row;
        }
        return result;
    });
}

// For table "t" and where "id = 3" the statement is "select * from t as source where id = 3". Both
// values are filled in by one arg() call, so a "%1" inside them stays as it is.
QList<QStringList> TestStore::rows(const QString &table, const QString &where) const
{
    // The alias lets a subquery be the source on the server too.
    return rowsOfStatement(path(), QStringLiteral("select * from %1 as source%2")
                                       .arg(table, where.isEmpty() ? QString() : QStringLiteral(" where ") + where));
}

QList<QStringList> TestStore::rowsOfFile(const QString &dbFile, const QString &table)
{
    return rowsOfStatement(dbFile, QStringLiteral("select * from \"%1\"").arg(table));
}

QList<QStringList> TestStore::columns(const QString &table) const
{
    if (!onServer()) {
        QList<QStringList> result;
        for (const QStringList &column : rows(QStringLiteral("pragma_table_info('%1')").arg(table)))
            result << QStringList{column.at(1), column.at(2)};
        return result;
    }
    // The server reports types in lower case; upper() turns "integer" into the INTEGER that
    // callers compare with.
    return rowsOfStatement({}, QStringLiteral("select column_name, upper(data_type) from information_schema.columns "
                                              "where table_schema = current_schema() and table_name = '%1' "
                                              "order by ordinal_position")
                                   .arg(table));
}

// Grouping by index gives one entry per index: one over a and b becomes a single string with both
// names.
QStringList TestStore::indexedColumns(const QString &table) const
{
    QStringList result;
    const QString statement =
        onServer() ? QStringLiteral("select string_agg(a.attname, ',') from pg_index i "
                                    "join pg_class t on t.oid = i.indrelid join pg_namespace n on n.oid = t.relnamespace "
                                    "join pg_attribute a on a.attrelid = t.oid and a.attnum = any(i.indkey) "
                                    "where n.nspname = current_schema() and t.relname = '%1' group by i.indexrelid")
                   : QStringLiteral("select group_concat(c.name, ',') from pragma_index_list('%1') l "
                                    "join pragma_index_info(l.name) c group by l.name");
    for (const QStringList &row : rowsOfStatement(path(), statement.arg(table)))
        result << row.first();
    return result;
}

bool TestStore::refuse(const QString &operation, const QString &table)
{
    // A PostgreSQL trigger needs a function, so that is created first; "or replace" lets a call
    // for another table reuse it. Trigger names are unique per table there but per database in
    // SQLite, so a file store takes a single refuse().
    if (onServer())
        return run({}, QStringLiteral("create or replace function refuse() returns trigger language plpgsql as "
                                      "$$ begin raise exception 'test refuses'; end $$"))
            && run({}, QStringLiteral("create trigger refuse before %1 on %2 for each row execute function refuse()")
                           .arg(operation, table));
    return run(QStringLiteral("db.mdb"), QStringLiteral("create trigger refuse before %1 on %2 "
                                                        "begin select raise(abort, 'test refuses'); end")
                                             .arg(operation, table));
}

int TestStore::tableCount() const
{
    const QString statement = onServer() ? QStringLiteral("select count(*) from information_schema.tables "
                                                          "where table_schema = current_schema()")
                                         // SQLite's own (sqlite_sequence, of AUTOINCREMENT) are not the program's.
                                         : QStringLiteral("select count(*) from sqlite_master where type = 'table' "
                                                          "and name not like 'sqlite\\_%' escape '\\'");
    return rowsOfStatement(path(), statement).value(0).value(0).toInt();
}

void TestStore::readOnlyWithout(const QString &table)
{
    createSchema();
    forgetConnection();
    QVERIFY(run(PumpDatabase::fileName, QStringLiteral("drop table \"%1\"").arg(table)));
    // Takes the shared name, still unopened, so whoever looks that name up gets the read-only
    // connection. The table had to be dropped before, while the file could still be written.
    QSqlDatabase readOnly = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), PumpDatabase::connectionName);
    readOnly.setDatabaseName(PumpDatabase::fileName);
    readOnly.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

void TestStore::createSchema()
{
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY2(db.unusableReason().isEmpty(), qPrintable(db.unusableReason()));
}

int TestStore::count(const QString &table, const QString &where) const
{
    return int(rows(table, where).size());
}

std::shared_ptr<PumpStore> TestStore::store()
{
    if (!newest)
        qFatal("TestStore::store() without a TestStore");
    return newest->m_store;
}
