#pragma once

#include "legacypreview.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class LegacySource;
class PumpDatabase;

struct LegacyImportOptions {
    // Records held at once: the file's tables are read once per group of pumps of about this
    // many records, so that memory does not grow with the file.
    int recordsPerPass = 100000;
    // After each pump, with the pumps done and the pumps to import; false stops after that pump.
    std::function<bool(int done, int total)> progress;
};

struct LegacyImportSummary {
    int added = 0;     // new pumps
    int merged = 0;    // stored pumps that gained rows
    int unchanged = 0; // stored pumps with nothing new
    QList<QPair<QString, QString>> refused; // body code and reason
    QList<int> recordsAdded;                // per LegacyPreview::recordTables()
    int notFitting = 0;                     // values kept as the file had them
    QStringList notes;
    bool cancelled = false;
    int notImported = 0; // pumps left when cancelled or stopped by a failure
    QString failure;     // the save that failed, for the user; the pumps before it are kept

    // For the user: the figures of the import.
    QString text(const QString &fileName) const;
};

// Imports the pumps the preview found importable, each in its own change.
LegacyImportSummary importLegacyFile(LegacySource &source, const LegacyPreview &preview, PumpDatabase &db,
                                     const QString &fileName, const LegacyImportOptions &options = {});
