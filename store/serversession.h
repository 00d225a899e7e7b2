#pragma once

#include <QSqlError>

class QSqlDatabase;
typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// The libpq session behind a server connection of the SQL driver; null when db holds none (a file,
// or a connection not open).
PGconn *serverSession(const QSqlDatabase &db);

// A failed statement as the driver words it: the server's message, then its SQLSTATE in
// brackets. result may be null (nothing came back): the session's own message then speaks.
QSqlError serverFailure(const PGresult *result, PGconn *session);
// What the driver says when it cannot even send.
QSqlError noServerSession();
