#include "servermessage.h"

#include "serversession.h"

#include <QSqlDatabase>

#include <libpq-fe.h>

#include <memory>

bool runServerMessage(const QSqlDatabase &db, const QString &statements, QSqlError *error)
{
    PGconn *session = serverSession(db);
    if (!session) {
        *error = noServerSession();
        return false;
    }
    // PQexec gives the last result, or the first failure's, after which the server ran nothing.
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(session, statements.toUtf8().constData()),
                                                               &PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return true;
    *error = serverFailure(result.get(), session);
    return false;
}
