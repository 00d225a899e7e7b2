#include "lastchanges.h"

#include "capturedecode.h"
#include "downloadlog.h"
#include "pumpdatabase.h"

bool readLastChanges(PumpDatabase &db, const QString &bodyCode, LastChanges *result, QString *error)
{
    *result = LastChanges();
    QList<DownloadLog::Entry> entries;
    if (!DownloadLog::savedDownloads(db, bodyCode, 2, &entries)) {
        *error = db.lastError();
        return false;
    }
    if (entries.size() < 2)
        return true;
    const DecodedCapture current = decodeCapture(entries.at(0).rawBytes);
    const DecodedCapture previous = decodeCapture(entries.at(1).rawBytes);
    // A saved download had all six frames; bytes that no longer give them were changed since.
    if (!current.complete || !previous.complete) {
        *error = QStringLiteral("下载记录中保存的数据不完整，无法比较");
        return false;
    }
    result->twoDownloads = true;
    result->previousTime = entries.at(1).end;
    result->currentTime = entries.at(0).end;
    result->changes = compareDownloads(previous.data, current.data);
    return true;
}
