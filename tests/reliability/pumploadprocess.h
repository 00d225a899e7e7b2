#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// The pumpload tool as a separate process, as a second instance of the program would be.
namespace PumpLoad {

QString program();
QStringList arguments(int first, int last, int recordsPerKind);

// Starts pumpload in folder (it saves into folder/db.mdb, or into the test server) without waiting.
void start(QProcess &process, const QString &folder, int first, int last, int recordsPerKind);

struct Result {
    bool exitedNormally = false; // false when killed or not finished in time
    int exitCode = -1;
    QList<int> committed;        // seeds reported committed, in order
    QString errors;              // its standard error
};
// Waits for a started process (at most two minutes; kills it then) and collects what it reported.
Result finish(QProcess &process);
// Starts and finishes.
Result run(const QString &folder, int first, int last, int recordsPerKind);

} // namespace PumpLoad
