#include "serversession.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

namespace {
const QString driverText = QStringLiteral("QPSQL: Unable to create query");
}

PGconn *serverSession(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Named by the struct behind libpq's typedef.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

QSqlError serverFailure(const PGresult *result, PGconn *session)
{
    const char *code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char *message = result ? PQresultErrorMessage(result) : PQerrorMessage(session);
    QString text = QString::fromUtf8(message);
    if (code && *code)
        text += QStringLiteral("(%1)").arg(QString::fromLatin1(code));
    return QSqlError(driverText, text, QSqlError::StatementError, QString::fromLatin1(code ? code : ""));
}

QSqlError noServerSession()
{
    return QSqlError(driverText, QString(), QSqlError::ConnectionError);
}
