#include "servermessage.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <libpq-fe.h>

#include <memory>

namespace {

PGconn *sessionOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Named by the struct behind libpq's typedef.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

} // namespace

bool runServerMessage(const QSqlDatabase &db, const QString &statements, QSqlError *error)
{
    const QString driverText = QStringLiteral("QPSQL: Unable to create query");
    PGconn *session = db.isOpen() ? sessionOf(db) : nullptr;
    if (!session) {
        *error = QSqlError(driverText, QString(), QSqlError::ConnectionError);
        return false;
    }
    // PQexec gives the last result, or the first failure's, after which the server ran nothing.
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(session, statements.toUtf8().constData()),
                                                               &PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return true;
    const char *code = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const char *message = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(session);
    // As the driver words it: the server's message, then its SQLSTATE in brackets.
    QString text = QString::fromUtf8(message);
    if (code && *code)
        text += QStringLiteral("(%1)").arg(QString::fromLatin1(code));
    *error = QSqlError(driverText, text, QSqlError::StatementError, QString::fromLatin1(code ? code : ""));
    return false;
}
