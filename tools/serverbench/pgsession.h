#pragma once

#include <QByteArray>
#include <QList>

#include <libpq-fe.h>

// A plain libpq session on the server the PG* variables name: the floor the program's own
// statements are compared with.
class PgSession
{
public:
    PgSession();
    ~PgSession();
    PgSession(const PgSession &) = delete;
    PgSession &operator=(const PgSession &) = delete;

    bool ok() const;
    bool exec(const char *statement);
    bool prepare(const QByteArray &name, const QByteArray &statement, int parameters);
    // Runs a prepared statement with text values; valueBytes, when given, receives the length of
    // every value that came back, each one read as a program would.
    bool execPrepared(const QByteArray &name, const QList<QByteArray> &values, qint64 *valueBytes = nullptr);
    // Sends text-format rows (tab-separated, newline-ended) to COPY table FROM STDIN.
    bool copyInto(const QByteArray &table, const QByteArray &rows);

private:
    bool done(PGresult *result, ExecStatusType wanted);
    PGconn *m_conn;
};
