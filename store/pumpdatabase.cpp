#include "pumpdatabase.h"

#include "connectionevents.h"
#include "databaseconnection.h"
#include "logtables.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "storeerrortext.h"
#include "storefile.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStringList>

const QString PumpDatabase::connectionName = QStringLiteral("db");
const QString PumpDatabase::fileName = QStringLiteral("db.mdb");

static DatabaseUrl &chosenUrl()
{
    static DatabaseUrl url;
    return url;
}

void PumpDatabase::configure(const DatabaseUrl &url)
{
    chosenUrl() = url;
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
    m_db = QSqlDatabase::database(connectionName, false);
    if (!m_db.isValid())
        m_db = addDatabaseConnection(configured(), connectionName);
}

bool PumpDatabase::fail(const QString &error)
{
    m_error = error;
    return false;
}

static QString queryError(const QSqlQuery &query)
{
    return storeErrorText(query.lastError());
}

// Log tables that are missing and could not be created (a read-only file or role). Reading the
// pumps goes on without them; a change refuses, as it could not be logged.
static QStringList &missingLogTables()
{
    static QStringList tables;
    return tables;
}

static QString missingTableText(const QString &table)
{
    return QStringLiteral("数据库中没有数据表“%1”，且无权创建它").arg(table);
}

static bool createMissingTables(QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(PumpStatements::selectSchemaNames(PumpDatabase::backend()))) {
        *error = queryError(query);
        return false;
    }
    QStringList present;
    while (query.next())
        present << query.value(0).toString();
    query.finish();

    for (const auto &table : PumpTables::all()) {
        if (!present.contains(table.name) && !query.exec(PumpStatements::createTable(table.name))) {
            *error = queryError(query);
            return false;
        }
    }
    missingLogTables().clear();
    for (const QString &table : LogTables::all()) {
        if (!present.contains(table) && !query.exec(LogTables::createTable(table, PumpDatabase::backend())))
            missingLogTables() << table;
    }
    // An index only speeds up reading: a read-only file without one is still read, and its
    // writes fail with their own message.
    QStringList indexed;
    for (const auto &table : PumpTables::all())
        indexed << table.name;
    for (const QString &table : LogTables::all())
        if (!missingLogTables().contains(table))
            indexed << table;
    for (const QString &table : indexed) {
        if (!present.contains(table + QStringLiteral("_机身码")))
            query.exec(PumpStatements::createBodyCodeIndex(table));
    }
    return true;
}

// The tables hold texts, never NULL: a null string (an empty field, no choice made) is bound as
// the empty text, so that selects on '' find it.
static QVariant boundValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return PumpTables::emptyText;
    return value;
}

// Runs a statement once; values are bound to its placeholders in order, never pasted into it.
static bool run(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(boundValue(value));
    return query.exec();
}

bool PumpDatabase::ensureOpen()
{
    if (!m_db.isValid())
        return fail(QStringLiteral("数据库连接尚未建立"));
    if (m_db.isOpen())
        return true;
    const bool onServer = backend() == DatabaseUrl::Backend::Server;
    if (!onServer && isAccessDatabaseFile(m_db.databaseName()))
        return fail(QStringLiteral("这是旧版 Access 数据库文件，本程序只能使用 SQLite 数据库，文件未作任何改动"));
    if (!m_db.open())
        return fail(storeErrorText(m_db.lastError()));
    QString error;
    {
        // A file: open() succeeds even on garbage and the first statement tells. A server: its
        // lock waits are bounded from here on.
        QSqlQuery probe(m_db);
        if (!probe.exec(PumpStatements::afterConnect(backend())))
            error = queryError(probe);
    }
    if (error.isEmpty())
        createMissingTables(m_db, &error);
    if (!error.isEmpty()) {
        m_db.close();
        return fail(error);
    }
    emit ConnectionEvents::instance().opened();
    return true;
}

// Whether a transaction is open on the shared connection, whichever handle began it: a session
// must never be replaced under one, or its later statements would run outside it.
static bool &transactionOpen()
{
    static bool open = false;
    return open;
}

bool PumpDatabase::reconnectedAfterLoss()
{
    if (backend() != DatabaseUrl::Backend::Server || transactionOpen())
        return false;
    {
        QSqlQuery probe(m_db);
        if (probe.exec(QStringLiteral("select 1")))
            return false;
    }
    m_db.close();
    return ensureOpen();
}

std::unique_ptr<QSqlQuery> PumpDatabase::query(const QString &statement, const QVariantList &values)
{
    if (!ensureOpen())
        return nullptr;
    auto query = std::make_unique<QSqlQuery>(m_db);
    if (run(*query, statement, values))
        return query;
    m_error = queryError(*query);
    query.reset();
    // A read is safe to repeat on a new session; a failed reconnect leaves its own reason.
    if (!reconnectedAfterLoss())
        return nullptr;
    query = std::make_unique<QSqlQuery>(m_db);
    if (run(*query, statement, values))
        return query;
    m_error = queryError(*query);
    return nullptr;
}

bool PumpDatabase::exec(const QString &statement, const QVariantList &values, int *rowsAffected)
{
    if (!ensureOpen())
        return false;
    QSqlQuery query(m_db);
    if (!run(query, statement, values))
        return fail(queryError(query));
    if (rowsAffected)
        *rowsAffected = query.numRowsAffected();
    return true;
}

bool PumpDatabase::execEach(const QString &statement, const QList<QVariantList> &rows)
{
    if (rows.isEmpty())
        return true;
    if (!ensureOpen())
        return false;
    QSqlQuery query(m_db);
    if (!query.prepare(statement))
        return fail(queryError(query));
    for (const QVariantList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i)
            query.bindValue(int(i), boundValue(row.at(i)));
        if (!query.exec())
            return fail(queryError(query));
    }
    return true;
}

QSqlTableModel *PumpDatabase::tableModel(const QString &table)
{
    ensureOpen();
    auto *model = new QSqlTableModel(nullptr, m_db);
    model->setTable(table);
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    model->select();
    return model;
}

bool PumpDatabase::inTransaction(const std::function<bool()> &work, const QString &bodyCode)
{
    // Refused before writing, so that the message names the missing log rather than a write that
    // fails for the same cause (a read-only file).
    if (!bodyCode.isEmpty()) {
        if (!ensureOpen())
            return false;
        if (missingLogTables().contains(LogTables::operations))
            return fail(missingTableText(LogTables::operations) + QStringLiteral("；为使每次改动都有记录，未作任何改动"));
    }
    // Nothing is written before BEGIN, so a session lost since the last action is replaced.
    if (!exec(PumpStatements::beginWrite(backend()))
        && !(reconnectedAfterLoss() && exec(PumpStatements::beginWrite(backend()))))
        return false;
    transactionOpen() = true;
    const QString lock = PumpStatements::lockPump(backend());
    const bool locked = bodyCode.isEmpty() || lock.isEmpty() || query(lock, {bodyCode});
    const bool committed = locked && work() && exec(QStringLiteral("COMMIT"));
    transactionOpen() = false;
    if (committed)
        return true;
    const QString error = m_error;
    exec(QStringLiteral("ROLLBACK"));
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
