#include "serverbackend.h"

#include "answerbound.h"
#include "inlinedstatement.h"
#include "logtables.h"
#include "pumpdatabase.h"
#include "pumplistwatch.h"
#include "pumptables.h"
#include "serverlistwatch.h"
#include "servererrortext.h"
#include "servermessage.h"
#include "serverselects.h"
#include "sessionencryption.h"
#include "storeerrortext.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

ServerBackend::ServerBackend(const DatabaseUrl &url) : m_url(url) {}

QSqlDatabase ServerBackend::addConnection(const QString &name) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(m_url.host);
    if (m_url.port)
        db.setPort(m_url.port);
    db.setUserName(m_url.user);
    db.setDatabaseName(m_url.database);
    db.setConnectOptions(m_url.connectOptions());
    return db;
}

ConnectionTry ServerBackend::tryConnection() const
{
    const QString name = QUuid::createUuid().toString();
    ConnectionTry result;
    {
        QSqlDatabase db = addConnection(name);
        result.problem =
            probeConnection(db, afterConnect(), QStringLiteral("无法使用数据库服务器（%1）").arg(m_url.serverDescription()));
        if (result.problem.isEmpty())
            result.encryption = encryptionText(sessionEncryption(db));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

QString ServerBackend::refusalBeforeOpen(const QSqlDatabase &) const
{
    return {};
}

QString ServerBackend::afterConnect() const
{
    // The server's side of a session whose link stalls would keep its transaction and the pump's
    // lock until its own TCP gave up (hours by default), refusing that pump to every other
    // workstation: it drops the session about as soon as this side does (see databaseurl.cpp).
    return QStringLiteral("select set_config('lock_timeout', '5s', false), "
                          "set_config('tcp_user_timeout', '5000', false), "
                          "set_config('tcp_keepalives_idle', '5', false), "
                          "set_config('tcp_keepalives_interval', '2', false), "
                          "set_config('tcp_keepalives_count', '2', false)");
}

QString ServerBackend::unusableText(const QSqlDatabase &, const QString &reason) const
{
    return QStringLiteral("无法使用数据库服务器（%1）。\n原因：%2\n\n记录将无法查看和保存。")
        .arg(m_url.serverDescription(), reason);
}

QString ServerBackend::writeProblem() const
{
    // What a role may write is known only when it writes.
    return {};
}

QString ServerBackend::errorText(const QSqlError &error) const
{
    // A session that went while the driver found no words for it (a link cut during the
    // connect's own statements) is still the lost link, not an unknown error.
    if (error.nativeErrorCode().isEmpty() && error.text().trimmed().isEmpty())
        return linkLostText;
    return storeErrorText(error);
}

bool ServerBackend::damaged(const QSqlError &) const
{
    return false;
}

bool ServerBackend::sessionLost(QSqlDatabase &db, int answerSeconds) const
{
    // The driver closes a connection whose session it found gone.
    if (!db.isOpen())
        return true;
    // A session that answers with an SQLSTATE (an aborted transaction refusing the probe) is there.
    QSqlQuery probe(db);
    const AnswerBound bound(probe.driver()->handle(), answerSeconds);
    const bool answered = probe.exec(QStringLiteral("select 1"));
    return !answered && (bound.expired() || probe.lastError().nativeErrorCode().isEmpty());
}

QString ServerBackend::insertionOrder() const
{
    // The server has no rowid. Its row address follows insertion order until vacuum lets a new
    // row reuse the space of deleted ones; then such a row sorts among the older ones.
    return QStringLiteral("ctid");
}

QString ServerBackend::bodyCodeOrder(const QString &column) const
{
    // The server would sort by the locale's collation.
    return column + QStringLiteral(" collate \"C\"");
}

QString ServerBackend::selectPatients() const
{
    // A pump with no registration row still gets a row; with several, the newest one speaks.
    return QStringLiteral("select distinct on (p.机身码 collate \"C\") p.机身码, r.使用者, r.性别, r.年龄, r.下载时间 "
                          "from (select distinct 机身码 from 仪器参数) p "
                          "left join 仪器登记 r on r.机身码 = p.机身码 "
                          "order by p.机身码 collate \"C\", r.下载时间 desc nulls last");
}

QString ServerBackend::countRecordsPerPump(const QString &table) const
{
    return QStringLiteral("select 机身码, count(*) from \"%1\" group by 机身码 order by %2")
        .arg(table, bodyCodeOrder(PumpTables::bodyCodeColumn));
}

QString ServerBackend::selectSchemaNames() const
{
    // The log columns are listed only where this role may write them (an older grant lists the
    // log's columns one by one).
    return QStringLiteral("select table_name from information_schema.tables where table_schema = current_schema() "
                          "union all select indexname from pg_indexes where schemaname = current_schema() "
                          "union all select '%1' from pg_attribute where attrelid = to_regclass('\"%2\"') "
                          "and attname = '%3' and not attisdropped and has_column_privilege(attrelid, attnum, 'INSERT') "
                          "union all select '%4' from pg_attribute where attrelid = to_regclass('\"%5\"') "
                          "and attname = '%6' and not attisdropped and has_column_privilege(attrelid, attnum, 'INSERT')")
        .arg(LogTables::changeIdSchemaName, LogTables::operations, LogTables::changeId, LogTables::timeZoneSchemaName,
             LogTables::downloads, LogTables::timeZone);
}

QString ServerBackend::createLogTable(const QString &table) const
{
    // An identity column never gives a number twice; the server's time as text like the
    // workstation's, in the server's time zone.
    const QString key = QStringLiteral("bigint generated by default as identity primary key");
    return LogTables::createTable(
        table, {key, key, QStringLiteral("bytea"),
                QStringLiteral(", %1 TEXT default to_char(now(), 'YYYY-MM-DD HH24:MI:SS'), %2 TEXT default current_user")
                    .arg(LogTables::serverTime, LogTables::serverUser)});
}

QString ServerBackend::beginWrite() const
{
    return QStringLiteral("BEGIN");
}

QString ServerBackend::lockSchema() const
{
    // A key no body code's hashtext() is likely to meet, and harmless if one does.
    return QStringLiteral("select pg_advisory_xact_lock(hashtext('schema of the pump tables'))");
}

QString ServerBackend::lockPump() const
{
    return QStringLiteral("select pg_advisory_xact_lock(hashtext(?))");
}

QString ServerBackend::databaseUser() const
{
    // The server knows the role the change was made as.
    return QStringLiteral("current_user");
}

bool ServerBackend::notifyPumpChange(PumpDatabase &db, const QString &bodyCode) const
{
    // Sent by the server only when the transaction commits: other workstations update their pump lists.
    // Its answer is not looked at, so it goes with the change's last message.
    return db.exec(QStringLiteral("select pg_notify(?, ?)"), {PumpListWatch::channel, bodyCode});
}

bool ServerBackend::run(QSqlQuery &query, const QString &statement, const QVariantList &values) const
{
    // Written in as the driver formats them (one round trip instead of three), never pasted in as
    // they stand.
    return query.exec(values.isEmpty() ? statement : inlinedStatement(statement, values, *query.driver()));
}

bool ServerBackend::runEach(QSqlQuery &query, const QString &statement, const QList<QVariantList> &rows,
                            int answerSeconds, bool *unanswered) const
{
    *unanswered = false;
    for (const QString &batch : inlinedBatches(statement, rows, *query.driver())) {
        const AnswerBound bound(query.driver()->handle(), answerSeconds);
        const bool done = query.exec(batch);
        *unanswered = bound.expired();
        if (!done)
            return false;
    }
    return true;
}

bool ServerBackend::roundTrips() const
{
    return true;
}

bool ServerBackend::runMessage(QSqlDatabase &db, const QString &statements, QSqlError *error) const
{
    return runServerMessage(db, statements, error);
}

bool ServerBackend::readDirectly(const QSqlDatabase &, const QString &, const QString &, RecordRows *,
                                 const std::function<bool()> &, int *, QString *) const
{
    return false;
}

bool ServerBackend::readSelects(const QSqlDatabase &db, const QList<BoundSelect> &selects,
                                QList<SelectAnswer> *answers, QSqlError *error) const
{
    return readServerSelects(db, selects, answers, error);
}

std::unique_ptr<QObject> ServerBackend::watchPumpList(PumpListWatch &watch, PumpDatabase &db) const
{
    return std::make_unique<ServerListWatch>(watch, db);
}
