#pragma once

#include <QString>

class QSqlError;

// The session with the server is gone.
extern const QString linkLostText;

// A Chinese sentence for a PostgreSQL server's failure, chosen by its SQLSTATE (the error's
// native code); empty when the code is none of those a user can act on, so that the caller
// shows the server's own text instead.
QString serverErrorText(const QSqlError &error);
