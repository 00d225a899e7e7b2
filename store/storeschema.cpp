#include "storeschema.h"

#include "logtables.h"
#include "pumpstatements.h"
#include "pumpstore.h"
#include "pumptables.h"
#include "storebackend.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The names of the tables and indexes in the store.
bool readSchemaNames(QSqlDatabase &db, PumpStore &store, QStringList *present, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(store.backend().selectSchemaNames())) {
        *error = store.failureOf(query.lastError());
        return false;
    }
    present->clear();
    while (query.next())
        *present << query.value(0).toString();
    return true;
}

QStringList missingOf(const QStringList &wanted, const QStringList &present)
{
    QStringList missing;
    for (const QString &name : wanted)
        if (!present.contains(name))
            missing << name;
    return missing;
}

QStringList pumpTableNames()
{
    QStringList names;
    for (const auto &table : PumpTables::all())
        names << table.name;
    return names;
}

QString indexName(const QString &table)
{
    return table + QStringLiteral("_机身码");
}

// A statement that may fail without ending the transaction (a server aborts a transaction at its
// first failed statement): a read-only role may lack a log table and still read the pumps.
bool tryInSavepoint(QSqlQuery &query, const QString &statement)
{
    query.exec(QStringLiteral("SAVEPOINT optional"));
    const bool done = query.exec(statement);
    query.exec(done ? QStringLiteral("RELEASE SAVEPOINT optional") : QStringLiteral("ROLLBACK TO SAVEPOINT optional"));
    return done;
}

// Columns added together or not at all.
bool addColumns(QSqlQuery &query, const QStringList &statements)
{
    query.exec(QStringLiteral("SAVEPOINT columns"));
    bool done = true;
    for (const QString &statement : statements)
        done = done && query.exec(statement);
    query.exec(done ? QStringLiteral("RELEASE SAVEPOINT columns") : QStringLiteral("ROLLBACK TO SAVEPOINT columns"));
    return done;
}

// Where messages cost round trips and the store lacks only whole tables and indexes (no column of
// an older log), all of them are made in one message: BEGIN, the schema's lock, each CREATE ... IF
// NOT EXISTS, COMMIT. Whatever refuses it (a role that may not create) is left to the careful way,
// table by table.
bool createAllAtOnce(QSqlDatabase &db, PumpStore &store, const QStringList &present, const QStringList &indexed)
{
    const StoreBackend &backend = store.backend();
    const bool olderLog =
        (present.contains(LogTables::operations) && !present.contains(LogTables::changeIdSchemaName))
        || (present.contains(LogTables::downloads) && !present.contains(LogTables::timeZoneSchemaName));
    if (!backend.roundTrips() || olderLog)
        return false;
    QStringList statements{backend.beginWrite(), backend.lockSchema()};
    for (const QString &table : missingOf(pumpTableNames(), present))
        statements << PumpStatements::createTable(table);
    for (const QString &table : missingOf(LogTables::all(), present))
        statements << backend.createLogTable(table);
    for (const QString &table : indexed)
        if (!present.contains(indexName(table)))
            statements << PumpStatements::createBodyCodeIndex(table);
    statements << QStringLiteral("COMMIT");
    statements.removeAll(QString());
    QSqlError refused;
    if (!backend.runMessage(db, statements.join(QStringLiteral(";\n")), &refused)) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    SchemaFacts &facts = store.schema();
    facts.missingLogTables.clear();
    facts.changeIdKept = true;
    facts.timeZoneKept = true;
    return true;
}

} // namespace

bool requirePumpTables(QSqlDatabase &db, PumpStore &store, QString *error)
{
    store.schema().changeIdKept = false;
    store.schema().timeZoneKept = false;
    QStringList present;
    if (!readSchemaNames(db, store, &present, error))
        return false;
    for (const auto &table : PumpTables::all()) {
        if (!present.contains(table.name)) {
            *error = QStringLiteral("数据库中没有数据表“%1”").arg(table.name);
            return false;
        }
    }
    return true;
}

bool createMissingTables(QSqlDatabase &db, PumpStore &store, QString *error)
{
    const StoreBackend &backend = store.backend();
    SchemaFacts &facts = store.schema();
    QStringList present;
    if (!readSchemaNames(db, store, &present, error))
        return false;
    QStringList indexed = pumpTableNames() + LogTables::all();
    QStringList wanted = indexed;
    for (const QString &table : indexed)
        wanted << indexName(table);
    wanted << LogTables::changeIdSchemaName << LogTables::timeZoneSchemaName;
    facts.missingLogTables.clear();
    facts.changeIdKept = present.contains(LogTables::changeIdSchemaName);
    facts.timeZoneKept = present.contains(LogTables::timeZoneSchemaName);
    if (missingOf(wanted, present).isEmpty() || createAllAtOnce(db, store, present, indexed))
        return true;

    QSqlQuery query(db);
    // A file that may not be written cannot begin: what is missing stays missing.
    if (!query.exec(backend.beginWrite())) {
        if (!missingOf(pumpTableNames(), present).isEmpty()) {
            *error = store.failureOf(query.lastError());
            return false;
        }
        facts.missingLogTables = missingOf(LogTables::all(), present);
        return true;
    }
    const QString lock = backend.lockSchema();
    bool done = (lock.isEmpty() || query.exec(lock)) && readSchemaNames(db, store, &present, error);
    for (const QString &table : missingOf(pumpTableNames(), present)) {
        if (done && !query.exec(PumpStatements::createTable(table))) {
            *error = store.failureOf(query.lastError());
            done = false;
        }
    }
    if (done) {
        for (const QString &table : missingOf(LogTables::all(), present))
            if (!tryInSavepoint(query, backend.createLogTable(table)))
                facts.missingLogTables << table;
        // A log made just now has the column; an older one gets it where this session may alter it.
        facts.changeIdKept = !facts.missingLogTables.contains(LogTables::operations)
                             && (present.contains(LogTables::changeIdSchemaName) || !present.contains(LogTables::operations)
                                 || tryInSavepoint(query, LogTables::addChangeIdColumn()));
        facts.timeZoneKept = !facts.missingLogTables.contains(LogTables::downloads)
                             && (present.contains(LogTables::timeZoneSchemaName) || !present.contains(LogTables::downloads)
                                 || addColumns(query, LogTables::addTimeZoneColumns()));
        // An index only speeds up reading: a read-only file without one is still read, and its
        // writes fail with their own message.
        for (const QString &table : indexed)
            if (!facts.missingLogTables.contains(table) && !present.contains(indexName(table)))
                tryInSavepoint(query, PumpStatements::createBodyCodeIndex(table));
        done = query.exec(QStringLiteral("COMMIT"));
        if (!done)
            *error = store.failureOf(query.lastError());
    } else if (error->isEmpty()) {
        *error = store.failureOf(query.lastError());
    }
    if (!done)
        query.exec(QStringLiteral("ROLLBACK"));
    return done;
}
