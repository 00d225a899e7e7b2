#include "samplepumps.h"

#include "downloadsave.h"
#include "framedecoder.h"
#include "pumpencoder.h"

#include <QDateTime>

DownloadedData decodedDownload(const SimPump &pump, bool *ok)
{
    DownloadedData data;
    bool all = true;
    for (const QByteArray &frame : PumpEncoder::frames(pump))
        all = decodeFrame(frame, frameKind(frame), data) && all;
    if (ok)
        *ok = all;
    return data;
}

QString storeSamplePump(PumpDatabase &db, int seed, int recordsPerKind)
{
    bool ok = false;
    const DownloadedData data = decodedDownload(PumpEncoder::samplePump(recordsPerKind, seed), &ok);
    if (!ok)
        return {};
    const StoredPump mode = pumpIsStored(db, data.bodyCode) ? StoredPump::Overwrite : StoredPump::Absent;
    if (!saveDownload(db, data, QStringLiteral("用户%1").arg(seed), mode, QDateTime::currentDateTime()))
        return {};
    return data.bodyCode;
}

QStringList storeSamplePumps(PumpDatabase &db, int count, int recordsPerKind)
{
    QStringList codes;
    for (int seed = 1; seed <= count; ++seed)
        codes << storeSamplePump(db, seed, recordsPerKind);
    return codes.contains(QString()) ? QStringList() : codes;
}
