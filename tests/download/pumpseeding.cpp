#include "pumpseeding.h"

#include "downloadsave.h"
#include "framedecoder.h"
#include "pumpdatabase.h"

bool storePump(const SimPump &pump, const QString &userName)
{
    DownloadedData data;
    for (const QByteArray &frame : PumpEncoder::frames(pump))
        if (!decodeFrame(frame, frameKind(frame), data))
            return false;
    PumpDatabase db;
    return saveDownload(db, data, userName, StoredPump::Absent, QDateTime::currentDateTime());
}
