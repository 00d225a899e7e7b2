#pragma once

#include "downloadchanges.h"
#include "downloadlog.h"

#include <QDateTime>
#include <QString>

class PumpDatabase;

// What changed between a pump's last two saved downloads, from their logged bytes decoded again.
struct LastChanges {
    // Enough saved downloads to find the two newest among re-imports of older ones.
    static constexpr int consideredDownloads = 20;

    bool twoDownloads = false; // otherwise there is nothing to compare
    QDateTime previousTime; // the workstation's, when each was saved
    QDateTime currentTime;
    QDateTime previousPumpTime; // the pump's clock at each download
    QDateTime currentPumpTime;
    DownloadChanges changes;
    // The newest download's warning about the pump's clock, when it was off; empty otherwise.
    QString clockWarning;
};

// False when the download log cannot be read, or a logged download no longer decodes whole;
// *error then says why.
bool readLastChanges(PumpDatabase &db, const QString &bodyCode, LastChanges *result, QString *error);
// The same from the pump's newest saved downloads, newest first (at least consideredDownloads of
// them when there are so many), already read.
bool lastChangesOf(const QList<DownloadLog::Entry> &entries, const QString &bodyCode, LastChanges *result,
                   QString *error);
