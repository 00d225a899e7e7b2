/*
 * Makes a sample pump from a seed, decodes its encoded frames into one DownloadedData and saves
 * that under a user name built from the same seed.
 */
#include "samplepumps.h"

#include "downloadsave.h"
#include "framedecoder.h"
#include "pumpencoder.h"

#include <QDateTime>

QString storeSamplePump(PumpDatabase &db, int seed, int recordsPerKind)
{
    DownloadedData data;
    // The first frame that fails to decode ends the call before anything is saved.
    for (const QByteArray &frame : PumpEncoder::frames(PumpEncoder::samplePump(recordsPerKind, seed)))
        if (!decodeFrame(frame, frameKind(frame), data))
            return {};
    const StoredPump mode = pumpIsStored(db, data.bodyCode) ? StoredPump::Overwrite : StoredPump::Absent;
    if (!saveDownload(db, data, QStringLiteral("用户%1").arg(seed), mode, QDateTime::currentDateTime()))
        return {};
    return data.bodyCode;
}
