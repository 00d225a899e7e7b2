#include "samplepumps.h"

#include "downloadsave.h"
#include "pumpstored.h"
#include "framedecoder.h"
#include "pumpencoder.h"
#include "pumpdatabase.h"
#include "pumpstore.h"

#include <QDateTime>

#include <cstdio>

DownloadedData decodedDownload(const SimPump &pump, bool *ok)
{
    DownloadedData data;
    bool all = true;
    // decodeFrame stands before && so that it runs for every frame; the other way round, one
    // failure would keep the later frames out of data.
    for (const QByteArray &frame : PumpEncoder::frames(pump))
        all = decodeFrame(frame, frameKind(frame), data) && all;
    if (ok)
        *ok = all;
    return data;
}

QString storeSamplePump(PumpDatabase &db, const SimPump &pump, const QString &userName, const QDateTime &savedAt,
                        const DownloadLog::Entry *logRow)
{
    bool ok = false;
    const DownloadedData data = decodedDownload(pump, &ok);
    if (!ok)
        return {};
    bool stored = false;
    db.open();
    if (!pumpStored(db, data.bodyCode, &stored))
        return {};
    const StoredPump mode = stored ? StoredPump::Overwrite : StoredPump::Absent;
    if (!saveDownload(db, data, userName, mode, savedAt, logRow))
        return {};
    return data.bodyCode;
}

QString storeSamplePump(PumpDatabase &db, int seed, int recordsPerKind)
{
    return storeSamplePump(db, PumpEncoder::samplePump(recordsPerKind, seed), QStringLiteral("用户%1").arg(seed));
}

QStringList storeSamplePumps(PumpDatabase &db, int count, int recordsPerKind)
{
    QStringList codes;
    for (int seed = 1; seed <= count; ++seed)
        codes << storeSamplePump(db, seed, recordsPerKind);
    // One empty code empties the whole result; pumps already saved are not removed.
    return codes.contains(QString()) ? QStringList() : codes;
}

std::shared_ptr<PumpStore> storeFromEnvironment()
{
    const DatabaseUrlParse chosen = parseDatabaseUrl(qEnvironmentVariable("PUMP_DATABASE"));
    if (!chosen.ok) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(chosen.error));
        return nullptr;
    }
    return std::make_shared<PumpStore>(chosen.url);
}
