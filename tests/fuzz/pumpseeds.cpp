/*
 * Builds seeds from ordinary sample pumps, one with odd codes and one with its fields at their
 * limits. rowSeeds encodes pumps to frames and makes each frame a seed of its own, while
 * pumpFileSeeds writes pumps as compact JSON and adds two fixed texts. Both lists share oddPump
 * and widestPump, so a change there reaches both fuzzers.
 */
#include "pumpseeds.h"

#include "pumpencoder.h"
#include "pumpjson.h"

#include <QJsonDocument>

namespace {

// A pump whose texts take every unusual path: unnamed mode and alarms, hex where BCD is expected.
SimPump oddPump()
{
    SimPump pump = PumpEncoder::samplePump(3, 4);
    // The row checker knows modes 0 to 3, so 7 has to take the unknown-mode text.
    pump.infuseMode = 7;
    pump.clock = {0x3a, 0x1f, 0xff, 0x99, 0xaa};
    // Alarm codes 0 to 5 have names, which makes 0x06 the first without one. The second record
    // pairs an unnamed code with a valid stamp, 12-05-23 14:30.
    pump.alarmRecords << SimRecord{0x3a, 0x1f, 0xff, 0x99, 0xaa, 0x06} << SimRecord{0x12, 0x05, 0x23, 0x14, 0x30, 0xff};
    pump.bolusRecords << SimRecord{0x99, 0x99, 0x99, 0x99, 0x99, 0xffff};
    return pump;
}

// Every field at its largest, so that a decoder reading half a field shows at once.
SimPump widestPump()
{
    SimPump pump = PumpEncoder::samplePump(2, 5);
    // The list holds pointers so that the assignment changes pump itself and not copies of its
    // fields.
    for (quint16 *word : {&pump.boxVolume, &pump.bolusSetting, &pump.tempBasalMinutes, &pump.dayInfused,
                          &pump.word48, &pump.maxBolus, &pump.maxDaily})
        *word = 0xFFFF;
    for (quint8 *byte : {&pump.infuseMode, &pump.tempBasalSteps, &pump.byte50, &pump.maxBasal, &pump.byte56,
                         &pump.insulinCoef, &pump.choCoef, &pump.targetBlood})
        *byte = 0xFF;
    pump.basalRates.fill(0xFF);
    // 0xFFFF is 65535, which reads as 6553.5 in tenths.
    pump.bolusRecords << SimRecord{0x99, 0x12, 0x31, 0x23, 0x59, 0xFFFF};
    return pump;
}

} // namespace

QList<FuzzSeed> rowSeeds()
{
    QList<FuzzSeed> seeds;
    const QList<std::pair<QString, SimPump>> pumps{{QStringLiteral("sample"), PumpEncoder::samplePump(3, 1)},
                                                   {QStringLiteral("odd"), oddPump()},
                                                   {QStringLiteral("widest"), widestPump()}};
    for (const auto &[name, pump] : pumps) {
        // Frames are numbered from 0 within each pump, as in odd-frame-0.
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
    seeds << FuzzSeed{QStringLiteral("widest"), QJsonDocument(pumpToJson(widestPump())).toJson(QJsonDocument::Compact)};
    seeds << FuzzSeed{QStringLiteral("empty"), QByteArrayLiteral("{}")};
    // 256 is one more than the byte field can hold.
    seeds << FuzzSeed{QStringLiteral("refused"), QByteArrayLiteral("{\"infuseMode\": 256}")};
    return seeds;
}
