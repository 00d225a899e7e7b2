#include "pumpseeds.h"

#include "pumpencoder.h"
#include "pumpjson.h"

#include <QJsonDocument>

namespace {

// A pump whose texts take every unusual path: unnamed mode and alarms, hex where BCD is expected.
SimPump oddPump()
{
    SimPump pump = PumpEncoder::samplePump(3, 4);
    pump.infuseMode = 7;
    pump.clock = {0x3a, 0x1f, 0xff, 0x99, 0xaa};
    pump.alarmRecords << SimRecord{0x3a, 0x1f, 0xff, 0x99, 0xaa, 0x06} << SimRecord{0x12, 0x05, 0x23, 0x14, 0x30, 0xff};
    pump.bolusRecords << SimRecord{0x99, 0x99, 0x99, 0x99, 0x99, 0xffff};
    return pump;
}

} // namespace

QList<FuzzSeed> rowSeeds()
{
    QList<FuzzSeed> seeds;
    const QList<std::pair<QString, SimPump>> pumps{{QStringLiteral("sample"), PumpEncoder::samplePump(3, 1)},
                                                   {QStringLiteral("odd"), oddPump()}};
    for (const auto &[name, pump] : pumps) {
        const QList<QByteArray> frames = PumpEncoder::frames(pump);
        for (qsizetype i = 0; i < frames.size(); ++i)
            seeds << FuzzSeed{QStringLiteral("%1-frame-%2").arg(name).arg(i), frames.at(i)};
    }
    return seeds;
}

QList<FuzzSeed> pumpFileSeeds()
{
    QList<FuzzSeed> seeds;
    for (int seed = 1; seed <= 3; ++seed)
        seeds << FuzzSeed{QStringLiteral("sample-%1").arg(seed),
                          QJsonDocument(pumpToJson(PumpEncoder::samplePump(2, seed))).toJson(QJsonDocument::Compact)};
    seeds << FuzzSeed{QStringLiteral("odd"), QJsonDocument(pumpToJson(oddPump())).toJson(QJsonDocument::Compact)};
    seeds << FuzzSeed{QStringLiteral("empty"), QByteArrayLiteral("{}")};
    seeds << FuzzSeed{QStringLiteral("refused"), QByteArrayLiteral("{\"infuseMode\": 256}")};
    return seeds;
}
