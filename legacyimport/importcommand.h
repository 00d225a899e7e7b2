#pragma once

#include <QString>

struct ImportCommandOutcome {
    // How the run ended; the program turns it into its exit code.
    enum class End { Imported, Unreadable, UnusableDatabase, SaveFailed, ContentRefused };
    End end = End::Imported;
    QString message; // for the user, on success too
};

// Imports an older Access file into the configured database (created when it is a missing file),
// without a window.
ImportCommandOutcome runImportCommand(const QString &accessFile);
