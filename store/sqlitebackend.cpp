#include "sqlitebackend.h"

#include "databasefileaccess.h"
#include "filelistwatch.h"
#include "logtables.h"
#include "recordrows.h"
#include "sqliterowsread.h"
#include "storedvalue.h"
#include "storeerrortext.h"
#include "storefile.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

// The file connection's own handle; null before the connection is open.
static sqlite3 *fileHandle(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

SqliteBackend::SqliteBackend(const DatabaseUrl &url) : m_url(url) {}

QSqlDatabase SqliteBackend::addConnection(const QString &name) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_url.path);
    // A second writer (another instance) waits for the lock instead of failing at once.
    db.setConnectOptions(m_url.readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                                        : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    return db;
}

ConnectionTry SqliteBackend::tryConnection() const
{
    const QFileInfo file(m_url.path);
    if (!file.exists())
        return {QFileInfo(file.absolutePath()).isWritable()
                    ? QString()
                    : QStringLiteral("文件夹“%1”不存在或不可写入").arg(file.absolutePath()),
                {}};
    const QString name = QUuid::createUuid().toString();
    ConnectionTry result;
    {
        QSqlDatabase db = addConnection(name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        result.problem = probeConnection(db, afterConnect(), QStringLiteral("无法使用数据库文件"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

QString SqliteBackend::refusalBeforeOpen(const QSqlDatabase &db) const
{
    if (const QString reason = notADatabaseFileReason(db.databaseName()); !reason.isEmpty())
        return reason;
    if (isAccessDatabaseFile(db.databaseName()))
        return QStringLiteral("这是旧版 Access 数据库文件，本程序只能使用 SQLite 数据库，文件未作任何改动");
    return {};
}

QString SqliteBackend::afterConnect() const
{
    return QStringLiteral("PRAGMA schema_version");
}

QString SqliteBackend::unusableText(const QSqlDatabase &db, const QString &reason) const
{
    return QStringLiteral("无法打开数据库文件“%1”。\n原因：%2\n\n记录将无法查看和保存。")
        .arg(QFileInfo(db.databaseName()).absoluteFilePath(), reason);
}

QString SqliteBackend::writeProblem() const
{
    DatabaseFileAccess::shareWithFolderGroup(m_url.path);
    return DatabaseFileAccess::readOnlyProblem(DatabaseFileAccess::factsOf(m_url.path));
}

QString SqliteBackend::errorText(const QSqlError &error) const
{
    return storeErrorText(error);
}

bool SqliteBackend::damaged(const QSqlError &error) const
{
    return isDamagedFileError(error);
}

bool SqliteBackend::sessionLost(QSqlDatabase &, int) const
{
    // A file has no session to lose.
    return false;
}

QString SqliteBackend::insertionOrder() const
{
    return QStringLiteral("rowid");
}

QString SqliteBackend::bodyCodeOrder(const QString &column) const
{
    // The file sorts bytes.
    return column;
}

QString SqliteBackend::selectPatients() const
{
    // A pump with no registration row still gets a row; with several, the newest one speaks.
    return QStringLiteral("select p.机身码, r.使用者, r.性别, r.年龄, max(r.下载时间) "
                          "from (select distinct 机身码 from 仪器参数) p "
                          "left join 仪器登记 r on r.机身码 = p.机身码 "
                          "group by p.机身码");
}

QString SqliteBackend::countRecordsPerPump(const QString &table) const
{
    // Grouping on the body-code index yields one pump at a time, in body-code order, so the rows
    // can be read in slices.
    return QStringLiteral("select 机身码, count(*) from \"%1\" group by 机身码").arg(table);
}

QString SqliteBackend::selectSchemaNames() const
{
    return QStringLiteral("select name from sqlite_master where type in ('table','index') "
                          "union all select '%1' from pragma_table_info('%2') where name = '%3' "
                          "union all select '%4' from pragma_table_info('%5') where name = '%6'")
        .arg(LogTables::changeIdSchemaName, LogTables::operations, LogTables::changeId, LogTables::timeZoneSchemaName,
             LogTables::downloads, LogTables::timeZone);
}

QString SqliteBackend::createLogTable(const QString &table) const
{
    // SQLite numbers an INTEGER PRIMARY KEY itself.
    return LogTables::createTable(table, {QStringLiteral("INTEGER PRIMARY KEY"),
                                          QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("BLOB"), {}});
}

QString SqliteBackend::beginWrite() const
{
    // IMMEDIATE takes the file's write lock up front, so a busy file fails before anything is written.
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString SqliteBackend::lockSchema() const
{
    return {};
}

QString SqliteBackend::lockPump() const
{
    return {};
}

QString SqliteBackend::databaseUser() const
{
    // A file has no users.
    return QStringLiteral("''");
}

bool SqliteBackend::notifyPumpChange(PumpDatabase &, const QString &) const
{
    // The other instances see the file change.
    return true;
}

bool SqliteBackend::run(QSqlQuery &query, const QString &statement, const QVariantList &values) const
{
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(storedValue(value));
    return query.exec();
}

bool SqliteBackend::runEach(QSqlQuery &query, const QString &statement, const QList<QVariantList> &rows, int,
                            bool *unanswered) const
{
    *unanswered = false;
    if (!query.prepare(statement))
        return false;
    for (const QVariantList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i)
            query.bindValue(int(i), storedValue(row.at(i)));
        if (!query.exec())
            return false;
    }
    return true;
}

bool SqliteBackend::roundTrips() const
{
    return false;
}

bool SqliteBackend::runMessage(QSqlDatabase &db, const QString &statements, QSqlError *error) const
{
    // Writes never wait on a file (roundTrips()), so a message here is one statement.
    QSqlQuery query(db);
    if (query.exec(statements))
        return true;
    *error = query.lastError();
    return false;
}

bool SqliteBackend::readDirectly(const QSqlDatabase &db, const QString &statement, const QString &bodyCode,
                                 RecordRows *rows, const std::function<bool()> &rowDone, int *handedOn,
                                 QString *error) const
{
    // Before the connection is open the driver reads, which opens it.
    sqlite3 *connection = fileHandle(db);
    return connection && readThroughSqlite(connection, statement, bodyCode, rows, rowDone, handedOn, error);
}

bool SqliteBackend::readSelects(const QSqlDatabase &db, const QList<BoundSelect> &selects,
                                QList<SelectAnswer> *answers, QSqlError *error) const
{
    // A file's reads cost no round trip: one after another, as the driver reads them.
    answers->clear();
    for (const BoundSelect &select : selects) {
        QSqlQuery query(db);
        if (!run(query, select.statement, select.values)) {
            *error = query.lastError();
            return false;
        }
        SelectAnswer answer;
        const QSqlRecord record = query.record();
        for (int column = 0; column < record.count(); ++column)
            answer.columns << record.fieldName(column);
        while (query.next()) {
            QVariantList row;
            row.reserve(record.count());
            for (int column = 0; column < record.count(); ++column)
                row << query.value(column);
            answer.rows << row;
        }
        answers->append(answer);
    }
    return true;
}

std::unique_ptr<QObject> SqliteBackend::watchPumpList(PumpListWatch &watch, PumpDatabase &db) const
{
    return std::make_unique<FileListWatch>(watch, db);
}
