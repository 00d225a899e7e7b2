#include "lastchanges.h"

#include "capturedecode.h"
#include "downloadlog.h"
#include "pumpdatabase.h"

// How many of a pump's newest saved downloads are looked through for two of its own.
static constexpr int downloadsLookedAt = 10;

bool readLastChanges(PumpDatabase &db, const QString &bodyCode, LastChanges *result, QString *error)
{
    *result = LastChanges();
    QList<DownloadLog::Entry> entries;
    if (!DownloadLog::savedDownloads(db, bodyCode, downloadsLookedAt, &entries)) {
        *error = db.lastError();
        return false;
    }
    // A row speaks for the pump only when its bytes do: one carrying another pump's bytes under
    // this code would mark changes that never happened.
    QList<DownloadLog::Entry> own;
    QList<DecodedCapture> decoded;
    for (const DownloadLog::Entry &entry : std::as_const(entries)) {
        if (own.size() == 2)
            break;
        DecodedCapture capture = decodeCapture(entry.rawBytes);
        // A saved download had all six frames; bytes that no longer give them were changed since.
        if (!capture.complete) {
            *error = QStringLiteral("下载记录中保存的数据不完整，无法比较");
            return false;
        }
        if (capture.data.bodyCode != bodyCode)
            continue;
        own << entry;
        decoded << capture;
    }
    if (own.size() < 2)
        return true;
    result->twoDownloads = true;
    result->previousTime = own.at(1).end;
    result->currentTime = own.at(0).end;
    result->changes = compareDownloads(decoded.at(1).data, decoded.at(0).data);
    return true;
}
