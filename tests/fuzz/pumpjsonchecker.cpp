/*
 * Takes a pump through two round trips and returns the first difference as text, or an empty
 * string if there is none. checkPumpJson parses the input, checks a refusal itself and passes an
 * accepted pump to checkAccepted. There the pump goes to JSON and back, then to frames that are
 * scanned, decoded and compared. The clock and the records are compared with the written JSON, the
 * other values with the pump itself.
 */
#include "pumpjsonchecker.h"

#include "framedecoder.h"
#include "framescanner.h"
#include "pumpencoder.h"
#include "pumpjson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Results are compared exactly, with no tolerance, so this has to round just as the decoded floats
// do. A raw 25 gives 2.5.
float tenths(int raw)
{
    return float(raw) / 10.0f;
}

// "yy-mm-dd hh:mm" as the pump file writes a stamp, split into the stored date and time.
QString dateOf(const QString &stamp)
{
    // The pairs start at 0, 3 and 6, so "12-05-23 14:30" gives 12年05月23日.
    return QStringLiteral("%1年%2月%3日").arg(stamp.mid(0, 2), stamp.mid(3, 2), stamp.mid(6, 2));
}

QString timeOf(const QString &stamp)
{
    // Hour and minute start at 9 and 12, so the same stamp gives 14时30分.
    return QStringLiteral("%1时%2分").arg(stamp.mid(9, 2), stamp.mid(12, 2));
}

QString compareParameters(const SimPump &pump, const DownloadedData &data)
{
    // Everything is held as float so that one loop can compare it; 16-bit integers convert without
    // loss. A temporary basal step is 25 percent, so 4 steps are expected as 100.
    const struct {
        const char *name;
        float expected, decoded;
    } numbers[] = {
        {"boxVolume", tenths(pump.boxVolume), data.boxVolume},
        {"infuseMode", float(pump.infuseMode), float(data.infuseMode)},
        {"bolusSetting", tenths(pump.bolusSetting), data.bolusSetting},
        {"tempBasalPercent", float(pump.tempBasalSteps * 25), data.tempBasalPercent},
        {"tempBasalMinutes", float(pump.tempBasalMinutes), data.tempBasalMinutes},
        {"dayInfused", tenths(pump.dayInfused), data.dayInfused},
        {"word48", float(pump.word48), data.paramWord48},
        {"byte50", float(pump.byte50), data.paramByte50},
        {"maxBasal", tenths(pump.maxBasal), data.maxBasal},
        {"maxBolus", tenths(pump.maxBolus), data.maxBolus},
        {"maxDaily", tenths(pump.maxDaily), data.maxDaily},
        {"byte56", float(pump.byte56), data.paramByte56},
        {"insulinCoef", tenths(pump.insulinCoef), data.insulinCoef},
        {"choCoef", tenths(pump.choCoef), data.choCoef},
        {"targetBlood", tenths(pump.targetBlood), data.targetBlood},
    };
    for (const auto &number : numbers)
        if (number.expected != number.decoded)
            return QStringLiteral("%1 decoded as %2, sent %3").arg(QLatin1String(number.name)).arg(number.decoded).arg(number.expected);
    // Must come before the loop, which indexes the decoded list by the pump's own count.
    if (data.basalRates.size() != qsizetype(pump.basalRates.size()))
        return QStringLiteral("%1 basal rates decoded").arg(data.basalRates.size());
    for (size_t h = 0; h < pump.basalRates.size(); ++h)
        if (data.basalRates.at(qsizetype(h)) != tenths(pump.basalRates[h]))
            return QStringLiteral("basal rate %1 decoded as %2").arg(h).arg(data.basalRates.at(qsizetype(h)));
    return {};
}

QString compareRecords(const QJsonArray &sent, const QList<PumpRecord> &decoded, bool alarm)
{
    // Equal sizes are needed before the loop, since it reads both lists with one index.
    if (decoded.size() != sent.size())
        return QStringLiteral("%1 records decoded, %2 sent").arg(decoded.size()).arg(sent.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QString at = sent.at(i).toObject().value(QLatin1String("at")).toString();
        // Compared in one of two ways below. As an alarm, 262 (0x106) keeps only its low byte and
        // is expected as the text "6". Otherwise 255 is expected as a text that parses to 25.5,
        // whatever its exact spelling.
        const int value = sent.at(i).toObject().value(QLatin1String("value")).toInt();
        const PumpRecord &record = decoded.at(i);
        if (record.date != dateOf(at) || record.time != timeOf(at))
            return QStringLiteral("record %1 at %2 decoded as %3 %4").arg(i).arg(at, record.date, record.time);
        // An alarm record carries its code in the low byte.
        const bool same = alarm ? record.value == QString::number(value & 0xFF, 16)
                                : record.value.toFloat() == tenths(value);
        if (!same)
            return QStringLiteral("record %1 value %2 decoded as %3").arg(i).arg(value).arg(record.value);
    }
    return {};
}

// The body code's digits come through as they are; any other character as one hex digit.
QString compareBodyCode(const QByteArray &sent, const QString &decoded)
{
    // Length and digits are compared with the encoder's form of the code, not with the text from
    // the pump file.
    const QByteArray wire = PumpEncoder::identityBody(sent);
    if (decoded.size() != wire.size())
        return QStringLiteral("body code \"%1\" from \"%2\"").arg(decoded, QLatin1String(sent));
    for (qsizetype i = 0; i < wire.size(); ++i) {
        const QChar c = decoded.at(i);
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        // A digit must come back as itself, while any other byte only has to become some lowercase
        // hex digit: '7' must give '7', but 'A' may give '1'.
        if (!hex || (wire.at(i) >= '0' && wire.at(i) <= '9' && c != QLatin1Char(wire.at(i))))
            return QStringLiteral("body code \"%1\" from \"%2\"").arg(decoded, QLatin1String(sent));
    }
    return {};
}

QString checkAccepted(const SimPump &pump)
{
    // This rewritten object is the reference from here on, not the input, so the input's own way
    // of writing a value does not matter.
    const QJsonObject written = pumpToJson(pump);
    SimPump reread;
    QString error;
    if (!pumpFromJson(written, &reread, &error) || pumpToJson(reread) != written)
        return QStringLiteral("the pump written to JSON reads back differently: %1").arg(error);

    FrameScanner scanner;
    for (const QByteArray &frame : PumpEncoder::frames(pump))
        scanner.append(frame);
    DownloadedData data;
    // All frames are queued before this one tick, which therefore has to find and decode every
    // kind. The return value tells the scanner whether the frame was accepted.
    scanner.tick([&data](const PumpFrame &frame, FrameKind::Code kind) { return decodeFrame(frame, kind, data); });
    if (!scanner.complete())
        return QStringLiteral("the scan decoded %1 kinds of the pump's frames").arg(scanner.kindsReceived());

    // Values are compared only after a complete scan, since a kind that was not decoded would
    // leave its part of data unfilled. Each later check runs only while fault is empty, so the
    // first fault is the one returned.
    QString fault = compareBodyCode(pump.bodyCode, data.bodyCode);
    if (fault.isEmpty() && data.systemTime != written.value(QLatin1String("clock")).toString())
        fault = QStringLiteral("clock decoded as %1").arg(data.systemTime);
    if (fault.isEmpty())
        fault = compareParameters(pump, data);
    // name is also the key looked up in the written JSON, so it must match what pumpToJson writes;
    // an absent key would read as an empty array. decoded refers into data and copies nothing.
    const struct {
        const char *name;
        const QList<PumpRecord> &decoded;
        bool alarm;
    } lists[] = {{"bolusRecords", data.bolusRecords, false},
                 {"dailyTotalRecords", data.dailyTotalRecords, false},
                 {"primingRecords", data.primingRecords, false},
                 {"alarmRecords", data.alarmRecords, true}};
    for (const auto &list : lists)
        if (fault.isEmpty())
            fault = compareRecords(written.value(QLatin1String(list.name)).toArray(), list.decoded, list.alarm);
    return fault;
}

} // namespace

QString checkPumpJson(QByteArrayView input)
{
    const QJsonDocument document = QJsonDocument::fromJson(input.toByteArray());
    // Input that is not JSON, or whose top level is not an object, never reaches pumpFromJson and
    // counts as no violation.
    if (!document.isObject())
        return {};
    SimPump pump;
    QString error;
    if (!pumpFromJson(document.object(), &pump, &error)) {
        if (error.isEmpty())
            return QStringLiteral("a refused file names no field");
        // pump was default-constructed, so an untouched one writes the same JSON as a fresh
        // SimPump.
        if (pumpToJson(pump) != pumpToJson(SimPump()))
            return QStringLiteral("a refused file changed the pump");
        return {};
    }
    return checkAccepted(pump);
}
