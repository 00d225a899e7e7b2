#include "lastchanges.h"

#include "downloadlog.h"
#include "pumpclock.h"
#include "pumpdatabase.h"
#include "pumpdownloads.h"


bool readLastChanges(PumpDatabase &db, const QString &bodyCode, LastChanges *result, QString *error)
{
    *result = LastChanges();
    QList<DownloadLog::Entry> entries;
    if (!DownloadLog::savedDownloads(db, bodyCode, LastChanges::consideredDownloads, &entries)) {
        *error = db.lastError();
        return false;
    }
    return lastChangesOf(entries, bodyCode, result, error);
}

bool lastChangesOf(const QList<DownloadLog::Entry> &entries, const QString &bodyCode, LastChanges *result,
                   QString *error)
{
    *result = LastChanges();
    const PumpDownloads found = pumpDownloads(entries, bodyCode);
    if (found.incomplete > 0) {
        *error = QStringLiteral("下载记录中保存的数据不完整，无法比较");
        return false;
    }
    const QList<PumpDownload> &downloads = found.downloads;
    if (!downloads.isEmpty() && pumpClockWasOff(downloads.first().clockNote))
        result->clockWarning = downloads.first().clockNote;
    if (downloads.size() < 2)
        return true;
    result->twoDownloads = true;
    result->previousTime = downloads.at(1).logged;
    result->currentTime = downloads.at(0).logged;
    result->previousPumpTime = downloads.at(1).pumpTime;
    result->currentPumpTime = downloads.at(0).pumpTime;
    result->changes = compareDownloads(downloads.at(1).decoded.data, downloads.at(0).decoded.data);
    return true;
}
