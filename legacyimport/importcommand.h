#pragma once

#include <QString>

struct ImportCommandOutcome {
    int exitCode = 0;
    QString message; // for the user, on success too
};

// Imports an older Access file into the configured database (created when it is a missing file),
// without a window.
ImportCommandOutcome runImportCommand(const QString &accessFile);
