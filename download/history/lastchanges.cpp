#include "lastchanges.h"

#include "capturedecode.h"
#include "downloadlog.h"
#include "pumpclock.h"
#include "pumpdatabase.h"

#include <algorithm>

namespace {

// Enough saved downloads to find the two newest among re-imports of older ones.
constexpr int consideredDownloads = 20;

struct Made {
    DecodedCapture decoded;
    QDateTime end;
    QString clockNote;
    QDateTime pumpTime; // invalid sorts last
};

} // namespace

bool readLastChanges(PumpDatabase &db, const QString &bodyCode, LastChanges *result, QString *error)
{
    *result = LastChanges();
    QList<DownloadLog::Entry> entries;
    if (!DownloadLog::savedDownloads(db, bodyCode, consideredDownloads, &entries)) {
        *error = db.lastError();
        return false;
    }
    QList<Made> downloads;
    for (const DownloadLog::Entry &entry : entries) {
        Made made{decodeCapture(entry.rawBytes), entry.end, entry.detail, {}};
        // A saved download had all six frames; bytes that no longer give them were changed since.
        if (!made.decoded.complete) {
            *error = QStringLiteral("下载记录中保存的数据不完整，无法比较");
            return false;
        }
        // A row speaks for the pump only when its bytes do: one carrying another pump's bytes under
        // this code would mark changes that never happened.
        if (made.decoded.data.bodyCode != bodyCode)
            continue;
        made.pumpTime = pumpClockTime(made.decoded.data.systemTime);
        downloads << made;
    }
    // By the time the downloads were made, not the order they were stored in: a re-imported old
    // capture is not the pump's current state. Of equal times, the one stored later comes first.
    std::stable_sort(downloads.begin(), downloads.end(), [](const Made &a, const Made &b) {
        return a.pumpTime.isValid() && (!b.pumpTime.isValid() || a.pumpTime > b.pumpTime);
    });
    if (!downloads.isEmpty() && pumpClockWasOff(downloads.first().clockNote))
        result->clockWarning = downloads.first().clockNote;
    if (downloads.size() < 2)
        return true;
    result->twoDownloads = true;
    result->previousTime = downloads.at(1).end;
    result->currentTime = downloads.at(0).end;
    result->changes = compareDownloads(downloads.at(1).decoded.data, downloads.at(0).decoded.data);
    return true;
}
