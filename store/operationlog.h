#pragma once

#include <QList>
#include <QString>

class PumpDatabase;

// One line per change of the pump tables, written in the change's own transaction, so that a line
// exists exactly when the change does.
namespace OperationLog {

enum class Operation { NewPump, Overwrite, Merge, Delete, RegistrationUpdate, Restore, Purge, LegacyImport };
QString text(Operation operation);

// Appends a line for this workstation and user. Runs inside the caller's transaction; fails (and the
// caller rolls back) when the table is missing and could not be created.
bool append(PumpDatabase &db, Operation operation, const QString &bodyCode, const QString &detail = {});

struct Line {
    QString time;
    QString workstation;
    QString systemUser;
    QString databaseUser;
    QString operation;
    QString bodyCode;
    QString detail;
};
// Newest first; an empty body code reads every pump's lines.
bool read(PumpDatabase &db, const QString &bodyCode, QList<Line> *lines);

} // namespace OperationLog
