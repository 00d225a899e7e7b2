#include "exchangeclock.h"

#include "pumpcolumns.h"
#include "pumprecords.h"
#include "recordtime.h"

QDateTime ExchangeClock::instant(const QDateTime &pumpTime) const
{
    if (!pumpTime.isValid())
        return {};
    const QDateTime workstation = pumpTime.addSecs(-clockOffsetSeconds);
    return QDateTime(workstation.date(), workstation.time(), zone);
}

int ExchangeClock::utcOffsetMinutes(const QDateTime &instant) const
{
    return zone.offsetFromUtc(instant) / 60;
}

QString ExchangeClock::zoneId() const
{
    return QString::fromUtf8(zone.id());
}

// The pump's clock against the workstation's at the last download, both kept to the minute.
static std::optional<qint64> storedOffset(const PumpRecords &data)
{
    const QDateTime pump = RecordTime::momentFromText(
        RecordTime::clockText(PumpRecords::cell(data.parameters, ParameterColumn::SystemTime)));
    const QDateTime saved = RecordTime::momentFromText(PumpRecords::cell(data.registration, RegistrationColumn::DownloadTime));
    if (!pump.isValid() || !saved.isValid())
        return std::nullopt;
    return saved.secsTo(pump);
}

ExchangeClock exchangeClock(const PumpRecords &data, const QByteArray &currentZone)
{
    ExchangeClock clock;
    for (const DownloadLog::Entry &entry : data.savedDownloads) {
        const QTimeZone zone(entry.timeZone.toUtf8());
        if (entry.timeZone.isEmpty() || !zone.isValid())
            continue;
        clock.zone = zone;
        clock.offsetAssumed = !entry.clockOffsetSeconds;
        clock.clockOffsetSeconds = entry.clockOffsetSeconds.value_or(0);
        return clock;
    }
    clock.zone = QTimeZone(currentZone);
    if (!clock.zone.isValid())
        clock.zone = QTimeZone::utc();
    clock.zoneAssumed = true;
    const std::optional<qint64> offset = storedOffset(data);
    clock.offsetAssumed = !offset;
    clock.clockOffsetSeconds = offset.value_or(0);
    return clock;
}

QString instantText(const QDateTime &instant)
{
    return instant.toString(Qt::ISODate);
}

QString utcText(const QDateTime &instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzzZ"));
}

QString wallClockText(const QDateTime &reading)
{
    return reading.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
}
