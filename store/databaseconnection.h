#pragma once

#include "databaseurl.h"

#include <QSqlDatabase>
#include <QString>

// Registers (does not open) a connection named name to the database url names, with the options
// every connection of the program uses: a bounded wait for a busy file or an unreachable server.
QSqlDatabase addDatabaseConnection(const DatabaseUrl &url, const QString &name);

// Connects to url on a connection of its own and disconnects again; empty when that worked,
// otherwise the reason, in Chinese first with the driver's words after. A file that does not
// exist yet is not created here.
QString tryConnection(const DatabaseUrl &url);
