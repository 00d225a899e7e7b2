#include "pumpdatabase.h"

#include "answerbound.h"
#include "connectionevents.h"
#include "databaseconnection.h"
#include "inlinedstatement.h"
#include "logtables.h"
#include "openchange.h"
#include "pendingwrites.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "servererrortext.h"
#include "servermessage.h"
#include "storeerrortext.h"
#include "storefile.h"
#include "storethread.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <atomic>

const QString PumpDatabase::connectionName = QStringLiteral("db");
const QString PumpDatabase::fileName = QStringLiteral("db.mdb");

// Once SQLite has found the file damaged, every later write could spread the damage: nothing more
// is written to it in this run, not even the log line of the failure.
static std::atomic<bool> &fileDamaged()
{
    static std::atomic<bool> damaged = false;
    return damaged;
}

static DatabaseUrl &chosenUrl()
{
    static DatabaseUrl url;
    return url;
}

void PumpDatabase::configure(const DatabaseUrl &url)
{
    chosenUrl() = url;
    fileDamaged() = false;
}

const DatabaseUrl &PumpDatabase::configured()
{
    return chosenUrl();
}

DatabaseUrl::Backend PumpDatabase::backend()
{
    return chosenUrl().backend;
}

void PumpDatabase::open()
{
    const QString name = StoreThread::connectionName();
    m_db = QSqlDatabase::database(name, false);
    if (!m_db.isValid())
        m_db = addDatabaseConnection(configured(), name);
}

bool PumpDatabase::fail(const QString &error)
{
    m_error = error;
    OpenChange::noteFailure(error);
    return false;
}

// A server's session that went while the driver found no words for it (a link cut during the
// connect's own statements) is still the lost link, not an unknown error.
static QString errorText(const QSqlError &error)
{
    if (PumpDatabase::backend() == DatabaseUrl::Backend::Server && error.nativeErrorCode().isEmpty()
        && error.text().trimmed().isEmpty())
        return linkLostText;
    return storeErrorText(error);
}

static QString queryError(const QSqlQuery &query)
{
    if (PumpDatabase::backend() == DatabaseUrl::Backend::Sqlite && isDamagedFileError(query.lastError()))
        fileDamaged() = true;
    return errorText(query.lastError());
}

// The names of the tables and indexes in the store.
static bool readSchemaNames(QSqlDatabase &db, QStringList *present, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(PumpStatements::selectSchemaNames(PumpDatabase::backend()))) {
        *error = queryError(query);
        return false;
    }
    present->clear();
    while (query.next())
        *present << query.value(0).toString();
    return true;
}

// A reader creates nothing: a store without a pump table is not one it can read.
static bool requirePumpTables(QSqlDatabase &db, QString *error)
{
    QStringList present;
    if (!readSchemaNames(db, &present, error))
        return false;
    for (const auto &table : PumpTables::all()) {
        if (!present.contains(table.name)) {
            *error = QStringLiteral("数据库中没有数据表“%1”").arg(table.name);
            return false;
        }
    }
    return true;
}

// Log tables that are missing and could not be created (a read-only file or role). Reading the
// pumps goes on without them; a change refuses, as it could not be logged. Like the two below, found
// by each thread's connection as it connects (StoreThread).
static QStringList &missingLogTables()
{
    thread_local QStringList tables;
    return tables;
}

// Whether this session may write the operation log's change id: an older log without the column,
// on a file or role that may not add it, still logs every change, only without an id.
static bool &changeIdKept()
{
    thread_local bool kept = false;
    return kept;
}

// Whether this session may write the download log's time zone and clock offset: an older log
// without them, on a file or role that may not add them, still logs downloads, only without them.
static bool &timeZoneKept()
{
    thread_local bool kept = false;
    return kept;
}

bool PumpDatabase::downloadTimeZoneKept()
{
    return timeZoneKept();
}

static QString missingTableText(const QString &table)
{
    return QStringLiteral("数据库中没有数据表“%1”，且无权创建它").arg(table);
}

static QStringList missingOf(const QStringList &wanted, const QStringList &present)
{
    QStringList missing;
    for (const QString &name : wanted)
        if (!present.contains(name))
            missing << name;
    return missing;
}

static QStringList pumpTableNames()
{
    QStringList names;
    for (const auto &table : PumpTables::all())
        names << table.name;
    return names;
}

static QString indexName(const QString &table)
{
    return table + QStringLiteral("_机身码");
}

// A statement that may fail without ending the transaction (a server aborts a transaction at its
// first failed statement): a read-only role may lack a log table and still read the pumps.
static bool tryInSavepoint(QSqlQuery &query, const QString &statement)
{
    query.exec(QStringLiteral("SAVEPOINT optional"));
    const bool done = query.exec(statement);
    query.exec(done ? QStringLiteral("RELEASE SAVEPOINT optional") : QStringLiteral("ROLLBACK TO SAVEPOINT optional"));
    return done;
}

// Columns added together or not at all.
static bool addColumns(QSqlQuery &query, const QStringList &statements)
{
    query.exec(QStringLiteral("SAVEPOINT columns"));
    bool done = true;
    for (const QString &statement : statements)
        done = done && query.exec(statement);
    query.exec(done ? QStringLiteral("RELEASE SAVEPOINT columns") : QStringLiteral("ROLLBACK TO SAVEPOINT columns"));
    return done;
}

// On a server whose store lacks only whole tables and indexes (no column of an older log), all of
// them are made in one message: BEGIN, the schema's lock, each CREATE ... IF NOT EXISTS, COMMIT.
// Whatever refuses it (a role that may not create) is left to the careful way, table by table.
static bool createAllAtOnce(QSqlDatabase &db, const QStringList &present, const QStringList &indexed)
{
    const DatabaseUrl::Backend backend = PumpDatabase::backend();
    const bool olderLog =
        (present.contains(LogTables::operations) && !present.contains(LogTables::changeIdSchemaName))
        || (present.contains(LogTables::downloads) && !present.contains(LogTables::timeZoneSchemaName));
    if (backend != DatabaseUrl::Backend::Server || olderLog)
        return false;
    QStringList statements{PumpStatements::beginWrite(backend), PumpStatements::lockSchema(backend)};
    for (const QString &table : missingOf(pumpTableNames(), present))
        statements << PumpStatements::createTable(table);
    for (const QString &table : missingOf(LogTables::all(), present))
        statements << LogTables::createTable(table, backend);
    for (const QString &table : indexed)
        if (!present.contains(indexName(table)))
            statements << PumpStatements::createBodyCodeIndex(table);
    statements << QStringLiteral("COMMIT");
    QSqlError refused;
    if (!runServerMessage(db, statements.join(QStringLiteral(";\n")), &refused)) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    missingLogTables().clear();
    changeIdKept() = true;
    timeZoneKept() = true;
    return true;
}

// Creates what is missing in one write transaction, so that two programs starting on a new
// database take turns and the second finds everything there.
static bool createMissingTables(QSqlDatabase &db, QString *error)
{
    const DatabaseUrl::Backend backend = PumpDatabase::backend();
    QStringList present;
    if (!readSchemaNames(db, &present, error))
        return false;
    QStringList indexed = pumpTableNames() + LogTables::all();
    QStringList wanted = indexed;
    for (const QString &table : indexed)
        wanted << indexName(table);
    wanted << LogTables::changeIdSchemaName << LogTables::timeZoneSchemaName;
    missingLogTables().clear();
    changeIdKept() = present.contains(LogTables::changeIdSchemaName);
    timeZoneKept() = present.contains(LogTables::timeZoneSchemaName);
    if (missingOf(wanted, present).isEmpty() || createAllAtOnce(db, present, indexed))
        return true;

    QSqlQuery query(db);
    // A file that may not be written cannot begin: what is missing stays missing.
    if (!query.exec(PumpStatements::beginWrite(backend))) {
        if (!missingOf(pumpTableNames(), present).isEmpty()) {
            *error = queryError(query);
            return false;
        }
        missingLogTables() = missingOf(LogTables::all(), present);
        return true;
    }
    const QString lock = PumpStatements::lockSchema(backend);
    bool done = (lock.isEmpty() || query.exec(lock)) && readSchemaNames(db, &present, error);
    for (const QString &table : missingOf(pumpTableNames(), present)) {
        if (done && !query.exec(PumpStatements::createTable(table))) {
            *error = queryError(query);
            done = false;
        }
    }
    if (done) {
        for (const QString &table : missingOf(LogTables::all(), present))
            if (!tryInSavepoint(query, LogTables::createTable(table, backend)))
                missingLogTables() << table;
        // A log made just now has the column; an older one gets it where this session may alter it.
        changeIdKept() = !missingLogTables().contains(LogTables::operations)
                         && (present.contains(LogTables::changeIdSchemaName) || !present.contains(LogTables::operations)
                             || tryInSavepoint(query, LogTables::addChangeIdColumn()));
        timeZoneKept() = !missingLogTables().contains(LogTables::downloads)
                         && (present.contains(LogTables::timeZoneSchemaName) || !present.contains(LogTables::downloads)
                             || addColumns(query, LogTables::addTimeZoneColumns()));
        // An index only speeds up reading: a read-only file without one is still read, and its
        // writes fail with their own message.
        for (const QString &table : indexed)
            if (!missingLogTables().contains(table) && !present.contains(indexName(table)))
                tryInSavepoint(query, PumpStatements::createBodyCodeIndex(table));
        done = query.exec(QStringLiteral("COMMIT"));
        if (!done)
            *error = queryError(query);
    } else if (error->isEmpty()) {
        *error = queryError(query);
    }
    if (!done)
        query.exec(QStringLiteral("ROLLBACK"));
    return done;
}

// The tables hold texts, never NULL: a null string (an empty field, no choice made) is bound as
// the empty text, so that selects on '' find it.
static QVariant boundValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return PumpTables::emptyText;
    return value;
}

// Runs a statement once; values are bound to its placeholders in order, or on a server written
// in as the driver formats them (one round trip instead of three), never pasted in as they stand.
static bool runUnbounded(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (values.isEmpty())
        return query.exec(statement);
    if (PumpDatabase::backend() == DatabaseUrl::Backend::Server)
        return query.exec(inlinedStatement(statement, values, *query.driver()));
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(boundValue(value));
    return query.exec();
}

// As runUnbounded, and gives the statement up when the server's answer does not come in time:
// *unanswered then says so.
static bool run(QSqlQuery &query, const QString &statement, const QVariantList &values, bool *unanswered)
{
    const AnswerBound bound(query.driver()->handle());
    const bool done = runUnbounded(query, statement, values);
    *unanswered = bound.expired();
    return done;
}

bool PumpDatabase::ensureOpen()
{
    if (!m_db.isValid())
        return fail(QStringLiteral("数据库连接尚未建立"));
    if (m_db.isOpen())
        return true;
    // The driver closed a session it found gone: a new one would run the rest outside the change.
    if (OpenChange::isOpen())
        return fail(linkLostText);
    const bool onServer = backend() == DatabaseUrl::Backend::Server;
    if (const QString reason = onServer ? QString() : notADatabaseFileReason(m_db.databaseName()); !reason.isEmpty())
        return fail(reason);
    if (!onServer && isAccessDatabaseFile(m_db.databaseName()))
        return fail(QStringLiteral("这是旧版 Access 数据库文件，本程序只能使用 SQLite 数据库，文件未作任何改动"));
    if (!m_db.open())
        return fail(errorText(m_db.lastError()));
    QString error;
    {
        // A file: open() succeeds even on garbage and the first statement tells. A server: its
        // lock waits are bounded from here on.
        QSqlQuery probe(m_db);
        if (!probe.exec(PumpStatements::afterConnect(backend())))
            error = queryError(probe);
    }
    if (error.isEmpty() && configured().readOnly) {
        changeIdKept() = false;
        timeZoneKept() = false;
        requirePumpTables(m_db, &error);
    } else if (error.isEmpty()) {
        createMissingTables(m_db, &error);
    }
    if (!error.isEmpty()) {
        m_db.close();
        return fail(error);
    }
    if (m_db.connectionName() == connectionName)
        emit ConnectionEvents::instance().opened();
    return true;
}

bool PumpDatabase::reconnectedAfterLoss()
{
    if (OpenChange::isOpen() || !sessionLost())
        return false;
    m_db.close();
    return ensureOpen();
}

bool PumpDatabase::writesWait()
{
    return backend() == DatabaseUrl::Backend::Server && OpenChange::isOpen();
}

bool PumpDatabase::sendPending(const QString &last)
{
    if (PendingWrites::isEmpty() && last.isEmpty())
        return true;
    if (!ensureOpen())
        return false;
    const QString message = PendingWrites::takeWith(last);
    if (backend() == DatabaseUrl::Backend::Server)
        return runMessage(message);
    auto query = std::make_unique<QSqlQuery>(m_db);
    bool unanswered = false;
    if (!run(*query, message, {}, &unanswered))
        return failed(std::move(query), unanswered);
    return true;
}

bool PumpDatabase::runMessage(const QString &statements)
{
    const AnswerBound bound(m_db.driver()->handle());
    QSqlError error;
    if (runServerMessage(m_db, statements, &error))
        return true;
    return fail(bound.expired() ? AnswerBound::unansweredText() : errorText(error));
}

std::unique_ptr<QSqlQuery> PumpDatabase::query(const QString &statement, const QVariantList &values)
{
    if (!ensureOpen())
        return nullptr;
    // A read sees the change's writes before it.
    if (!sendPending())
        return nullptr;
    auto query = std::make_unique<QSqlQuery>(m_db);
    bool unanswered = false;
    if (run(*query, statement, values, &unanswered))
        return query;
    failed(std::move(query), unanswered);
    // A read is safe to repeat on a new session; a failed reconnect leaves its own reason.
    if (!reconnectedAfterLoss())
        return nullptr;
    query = std::make_unique<QSqlQuery>(m_db);
    if (run(*query, statement, values, &unanswered))
        return query;
    m_error = unanswered ? AnswerBound::unansweredText() : queryError(*query);
    return nullptr;
}

// A failed statement inside a server's transaction is kept until the rollback: freeing a prepared
// statement runs DEALLOCATE, which the aborted transaction refuses with a warning on stderr.
bool PumpDatabase::failed(std::unique_ptr<QSqlQuery> query, bool unanswered)
{
    fail(unanswered ? AnswerBound::unansweredText() : queryError(*query));
    if (OpenChange::isOpen())
        m_failedInTransaction << std::shared_ptr<QSqlQuery>(std::move(query));
    return false;
}

bool PumpDatabase::exec(const QString &statement, const QVariantList &values, int *rowsAffected)
{
    if (!ensureOpen())
        return false;
    if (writesWait() && !rowsAffected) {
        PendingWrites::add(values.isEmpty() ? statement : inlinedStatement(statement, values, *m_db.driver()));
        return !PendingWrites::full() || sendPending();
    }
    if (!sendPending())
        return false;
    auto query = std::make_unique<QSqlQuery>(m_db);
    bool unanswered = false;
    if (!run(*query, statement, values, &unanswered))
        return failed(std::move(query), unanswered);
    if (rowsAffected)
        *rowsAffected = query->numRowsAffected();
    return true;
}

bool PumpDatabase::execEach(const QString &statement, const QList<QVariantList> &rows)
{
    if (rows.isEmpty())
        return true;
    if (!ensureOpen())
        return false;
    if (writesWait()) {
        for (const QString &batch : inlinedBatches(statement, rows, *m_db.driver())) {
            PendingWrites::add(batch);
            if (PendingWrites::full() && !sendPending())
                return false;
        }
        return true;
    }
    if (backend() == DatabaseUrl::Backend::Server) {
        for (const QString &batch : inlinedBatches(statement, rows, *m_db.driver()))
            if (!runMessage(batch))
                return false;
        return true;
    }
    auto query = std::make_unique<QSqlQuery>(m_db);
    if (!query->prepare(statement))
        return failed(std::move(query));
    for (const QVariantList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i)
            query->bindValue(int(i), boundValue(row.at(i)));
        if (!query->exec())
            return failed(std::move(query));
    }
    return true;
}

static const QString commitLostNotSaved =
    QStringLiteral("与数据库服务器的连接在提交时断开了；重新连接后查明：未保存。请再试一次。");
static const QString commitLostFound =
    QStringLiteral("与数据库服务器的连接在提交时断开了；重新连接后查明：已保存。");
static const QString commitLostUnknown =
    QStringLiteral("与数据库服务器的连接在提交时断开了，无法确定改动是否已保存。"
                   "请在连接恢复后查看这台泵的记录，再决定是否重做。");

// The answer to a COMMIT was lost with the session: whether the server committed is not known
// here. A new session asks for the change's id in the operation log, which exists exactly when
// the change does.
bool PumpDatabase::settleLostCommit(const QString &changeId)
{
    m_outcomeUnknown = true;
    m_db.close();
    if (changeId.isEmpty() || !ensureOpen())
        return fail(commitLostUnknown);
    const auto found = query(QStringLiteral("select count(*) from \"%1\" where %2 = ?").arg(LogTables::operations, LogTables::changeId),
                             {changeId});
    if (!found || !found->next())
        return fail(commitLostUnknown);
    m_outcomeUnknown = false;
    if (found->value(0).toInt() > 0) {
        m_error.clear();
        m_foundAfterLoss = true;
        return true;
    }
    return fail(commitLostNotSaved);
}

bool PumpDatabase::sessionLost()
{
    if (backend() != DatabaseUrl::Backend::Server)
        return false;
    // The driver closes a connection whose session it found gone.
    if (!m_db.isOpen())
        return true;
    // A session that answers with an SQLSTATE (an aborted transaction refusing the probe) is there.
    QSqlQuery probe(m_db);
    bool unanswered = false;
    return !run(probe, QStringLiteral("select 1"), {}, &unanswered)
        && (unanswered || probe.lastError().nativeErrorCode().isEmpty());
}

QString PumpDatabase::takeChangeId()
{
    m_changeIdTaken = !m_changeId.isEmpty();
    return m_changeId;
}

QString PumpDatabase::successText(const QString &success) const
{
    return m_foundAfterLoss ? success + QLatin1Char('\n') + commitLostFound : success;
}

bool PumpDatabase::outcomeUnknown() const
{
    return m_outcomeUnknown;
}

QString PumpDatabase::failureText(const QString &failed) const
{
    if (m_outcomeUnknown)
        return m_error;
    return failed + QStringLiteral("：") + m_error;
}

bool PumpDatabase::inTransaction(const std::function<bool()> &work, const QString &bodyCode)
{
    m_outcomeUnknown = false;
    m_foundAfterLoss = false;
    if (fileDamaged())
        return fail(damagedFileText);
    // Refused before writing, so that the message names the missing log rather than a write that
    // fails for the same cause (a read-only file).
    if (!bodyCode.isEmpty()) {
        if (!ensureOpen())
            return false;
        if (missingLogTables().contains(LogTables::operations))
            return fail(missingTableText(LogTables::operations) + QStringLiteral("；为使每次改动都有记录，未作任何改动"));
    }
    // On a server the pump's lock goes with the BEGIN, in one message.
    const QString lock = PumpStatements::lockPump(backend());
    const bool lockWithBegin = !bodyCode.isEmpty() && !lock.isEmpty() && backend() == DatabaseUrl::Backend::Server;
    const QString begin = lockWithBegin ? PumpStatements::beginWrite(backend()) + QStringLiteral(";\n")
                                              + inlinedStatement(lock, {bodyCode}, *m_db.driver())
                                        : PumpStatements::beginWrite(backend());
    // Nothing is written before BEGIN, so a session lost since the last action is replaced.
    const auto beginChange = [&] { return lockWithBegin ? ensureOpen() && runMessage(begin) : exec(begin); };
    if (!beginChange() && !(reconnectedAfterLoss() && beginChange())) {
        // A lock not granted leaves the transaction open, aborted; the reason stays the lock's.
        if (lockWithBegin && !sessionLost()) {
            const QString reason = m_error;
            exec(QStringLiteral("ROLLBACK"));
            m_error = reason;
        }
        return false;
    }
    OpenChange::begin();
    m_changeId = !bodyCode.isEmpty() && changeIdKept() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QString();
    m_changeIdTaken = false;
    const bool locked = bodyCode.isEmpty() || lock.isEmpty() || lockWithBegin || query(lock, {bodyCode});
    // A failure the work went on after (a read taken for "none") fails the change all the same.
    // The writes nobody waited for go in one message before the COMMIT, which goes alone: a link
    // lost before it leaves nothing saved, and only its own lost answer leaves the outcome open.
    const bool worked = locked && work() && sendPending() && OpenChange::failure().isEmpty();
    const bool committed = worked && sendPending(QStringLiteral("COMMIT"));
    const QString firstFailure = OpenChange::failure();
    PendingWrites::clear();
    OpenChange::end();
    const QString changeId = m_changeIdTaken ? m_changeId : QString();
    m_changeId.clear();
    if (committed)
        return true;
    if (worked && sessionLost()) {
        m_failedInTransaction.clear();
        return settleLostCommit(changeId);
    }
    // The first failure says why; what failed after it only followed from it.
    const QString error = firstFailure.isEmpty() ? m_error : firstFailure;
    // A lost session's transaction ends with it; a ROLLBACK would only open a new one.
    if (!sessionLost())
        exec(QStringLiteral("ROLLBACK"));
    m_failedInTransaction.clear();
    m_error = error;
    return false;
}

bool PumpDatabase::requireTable(const QString &table)
{
    if (!ensureOpen())
        return false;
    if (missingLogTables().contains(table))
        return fail(missingTableText(table));
    return true;
}

bool PumpDatabase::refuse(const QString &reason)
{
    return fail(reason);
}

QString PumpDatabase::lastError() const
{
    return m_error;
}

QString PumpDatabase::unusableReason()
{
    open();
    if (ensureOpen())
        return {};
    if (backend() == DatabaseUrl::Backend::Server)
        return QStringLiteral("无法使用数据库服务器（%1）。\n原因：%2\n\n记录将无法查看和保存。")
            .arg(configured().serverDescription(), m_error);
    return QStringLiteral("无法打开数据库文件“%1”。\n原因：%2\n\n记录将无法查看和保存。")
        .arg(QFileInfo(m_db.databaseName()).absoluteFilePath(), m_error);
}

QSqlDatabase PumpDatabase::handle() const
{
    return m_db;
}
