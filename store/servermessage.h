#pragma once

#include <QString>

class QSqlDatabase;
class QSqlError;

// Runs several statements, separated by ";", as one message on a server's session, through libpq
// itself: the SQL driver reports the outcome of a message's first statement only, so a later one
// that failed would pass for success (and a COMMIT after it for a commit). Here the failure of any
// of them is returned, as the driver words a failure, with the server's SQLSTATE; the server runs
// none of the message after it. False too when db holds no server session.
bool runServerMessage(const QSqlDatabase &db, const QString &statements, QSqlError *error);
