#pragma once

#include "capturedecode.h"
#include "downloadlog.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One saved download of a pump, its logged bytes decoded again.
struct PumpDownload {
    DecodedCapture decoded;
    QDateTime pumpTime; // the pump's clock at the download; invalid when it read as no real moment
    QDateTime logged;   // when the log row says the download ended
    QString clockNote;  // the log row's note on the pump's clock
};

struct PumpDownloads {
    QList<PumpDownload> downloads; // newest first by the pump's clock; an invalid clock last
    int incomplete = 0; // rows whose bytes no longer give all six frames
    int otherPump = 0;  // rows whose bytes name another body code
};

// The log rows of a pump's saved downloads as the downloads they speak for. A re-imported old
// capture is not the pump's current state, so the order is the pump's own clock, not the order
// they were stored in; of equal times the one stored later comes first.
PumpDownloads pumpDownloads(const QList<DownloadLog::Entry> &savedRows, const QString &bodyCode);
