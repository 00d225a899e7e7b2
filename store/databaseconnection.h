#pragma once

#include "databaseurl.h"

#include <QSqlDatabase>
#include <QString>

// Registers (does not open) a connection named name to the database url names, with the options
// every connection of the program uses: a bounded wait for a busy file or an unreachable server.
QSqlDatabase addDatabaseConnection(const DatabaseUrl &url, const QString &name);

struct ConnectionTry {
    // Empty when the connection worked, otherwise the reason, in Chinese first with the driver's
    // words after.
    QString problem;
    // For a server that let the program in: whether the link is encrypted, in Chinese.
    QString encryption;
};

// Connects to url on a connection of its own and disconnects again. A file that does not exist
// yet is not created here.
ConnectionTry tryConnection(const DatabaseUrl &url);

// Opens db and runs firstStatement on it; empty when both worked, otherwise cause and the
// driver's words. db stays open when it opened.
QString probeConnection(QSqlDatabase &db, const QString &firstStatement, const QString &cause);
