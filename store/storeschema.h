#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class PumpStore;

// What the first connect learnt of a store's tables, for the session's life.
struct SchemaFacts {
    // Log tables that are missing and could not be created (a read-only file or role). Reading
    // the pumps goes on without them; a change refuses, as it could not be logged.
    QStringList missingLogTables;
    // Whether this session may write the operation log's change id: an older log without the
    // column, on a file or role that may not add it, still logs every change, only without an id.
    bool changeIdKept = false;
    // Whether this session may write the download log's time zone and clock offset: an older log
    // without them, on a file or role that may not add them, still logs downloads, only without them.
    bool timeZoneKept = false;
};

// A reader creates nothing: a store without a pump table is not one it can read. False, with
// *error saying why, when a table is missing or the catalogue cannot be read.
bool requirePumpTables(QSqlDatabase &db, PumpStore &store, QString *error);

// Creates what is missing in one write transaction, so that two programs starting on a new
// database take turns and the second finds everything there; store's schema facts say what
// could not be made.
bool createMissingTables(QSqlDatabase &db, PumpStore &store, QString *error);
