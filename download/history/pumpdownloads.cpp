#include "pumpdownloads.h"

#include "pumpclock.h"

#include <algorithm>

PumpDownloads pumpDownloads(const QList<DownloadLog::Entry> &savedRows, const QString &bodyCode)
{
    PumpDownloads result;
    for (const DownloadLog::Entry &entry : savedRows) {
        PumpDownload download{decodeCapture(entry.rawBytes), {}, entry.end, entry.detail};
        // A saved download had all six frames; bytes that no longer give them were changed since.
        if (!download.decoded.complete) {
            ++result.incomplete;
            continue;
        }
        // A row speaks for the pump only when its bytes do: one carrying another pump's bytes
        // under this code would show a visit that never happened.
        if (download.decoded.data.bodyCode != bodyCode) {
            ++result.otherPump;
            continue;
        }
        download.pumpTime = pumpClockTime(download.decoded.data.systemTime);
        result.downloads << download;
    }
    std::stable_sort(result.downloads.begin(), result.downloads.end(), [](const PumpDownload &a, const PumpDownload &b) {
        return a.pumpTime.isValid() && (!b.pumpTime.isValid() || a.pumpTime > b.pumpTime);
    });
    return result;
}
