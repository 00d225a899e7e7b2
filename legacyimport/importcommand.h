#pragma once

#include <QString>

#include <memory>

class PumpStore;

struct ImportCommandOutcome {
    // How the run ended; the program turns it into its exit code.
    enum class End { Imported, Unreadable, UnusableDatabase, SaveFailed, ContentRefused };
    End end = End::Imported;
    QString message; // for the user, on success too
};

// Imports an older Access file into store (created when it is a missing file), without a window.
ImportCommandOutcome runImportCommand(std::shared_ptr<PumpStore> store, const QString &accessFile);
