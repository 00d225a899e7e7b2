#pragma once

#include "downloadchanges.h"

#include <QDateTime>
#include <QString>

class PumpDatabase;

// What changed between a pump's last two saved downloads, from their logged bytes decoded again.
struct LastChanges {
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
