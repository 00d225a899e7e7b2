/*
 * Holds one libpq connection from construction to destruction and runs plain statements, prepared
 * statements and bulk copies on it. Results end up in done, which turns the expected status into a
 * bool and prints the server's message otherwise. A failed connection throws nothing; callers find
 * out through ok().
 */
#include "pgsession.h"

#include <cstdio>

PgSession::PgSession()
    : m_conn(PQconnectdb(""))
{
    if (PQstatus(m_conn) != CONNECTION_OK)
        std::fprintf(stderr, "libpq: %s", PQerrorMessage(m_conn));
}

PgSession::~PgSession()
{
    PQfinish(m_conn);
}

bool PgSession::ok() const
{
    return PQstatus(m_conn) == CONNECTION_OK;
}

// Takes over the result and clears it, so the message is read first and callers must not use the
// result afterwards.
bool PgSession::done(PGresult *result, ExecStatusType wanted)
{
    const bool success = PQresultStatus(result) == wanted;
    if (!success)
        std::fprintf(stderr, "libpq: %s", PQresultErrorMessage(result));
    PQclear(result);
    return success;
}

bool PgSession::exec(const char *statement)
{
    PGresult *result = PQexec(m_conn, statement);
    const ExecStatusType status = PQresultStatus(result);
    // Rows and a command without rows both count as success; any other status is compared with
    // PGRES_COMMAND_OK and fails.
    return done(result, status == PGRES_TUPLES_OK ? PGRES_TUPLES_OK : PGRES_COMMAND_OK);
}

bool PgSession::prepare(const QByteArray &name, const QByteArray &statement, int parameters)
{
    return done(PQprepare(m_conn, name.constData(), statement.constData(), parameters, nullptr), PGRES_COMMAND_OK);
}

bool PgSession::execPrepared(const QByteArray &name, const QList<QByteArray> &values, qint64 *valueBytes)
{
    // These pointers borrow the buffers of values, which must stay unchanged until the call
    // returns.
    QList<const char *> pointers;
    for (const QByteArray &value : values)
        pointers << value.constData();
    PGresult *result = PQexecPrepared(m_conn, name.constData(), int(pointers.size()), pointers.constData(), nullptr,
                                      nullptr, 0);
    // Has to happen before done, which frees the memory PQgetvalue points into.
    if (valueBytes && PQresultStatus(result) == PGRES_TUPLES_OK) {
        *valueBytes = 0;
        for (int row = 0; row < PQntuples(result); ++row)
            for (int field = 0; field < PQnfields(result); ++field)
                *valueBytes += qstrlen(PQgetvalue(result, row, field));
    }
    const ExecStatusType status = PQresultStatus(result);
    return done(result, status == PGRES_TUPLES_OK ? PGRES_TUPLES_OK : PGRES_COMMAND_OK);
}

bool PgSession::copyInto(const QByteArray &table, const QByteArray &rows)
{
    if (!done(PQexec(m_conn, ("copy " + table + " from stdin").constData()), PGRES_COPY_IN))
        return false;
    if (PQputCopyData(m_conn, rows.constData(), int(rows.size())) != 1 || PQputCopyEnd(m_conn, nullptr) != 1)
        return false;
    // The server's verdict on the rows arrives after the end of the data, so a malformed row or a
    // duplicate key shows up here.
    return done(PQgetResult(m_conn), PGRES_COMMAND_OK);
}
