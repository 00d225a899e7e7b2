#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

struct PumpRecords;

// Where the pump's wall-clock readings sit on the real time line: the workstation's zone at the
// newest saved download and how far the pump's clock was from the workstation's then.
struct ExchangeClock {
    QTimeZone zone;
    qint64 clockOffsetSeconds = 0; // pump minus workstation
    bool zoneAssumed = false;      // the download kept no zone: the workstation's current one
    bool offsetAssumed = false;    // nothing tells the offset: the pump's clock is taken as right

    // The real instant of a pump clock reading, in the zone; invalid for an invalid reading.
    QDateTime instant(const QDateTime &pumpTime) const;
    // The zone's offset from UTC at an instant, in minutes.
    int utcOffsetMinutes(const QDateTime &instant) const;
    QString zoneId() const;
};

// From the newest saved download that kept a zone; older downloads take currentZone and the offset
// between the pump's stored clock and the registration's download time.
ExchangeClock exchangeClock(const PumpRecords &data, const QByteArray &currentZone);

// "2025-01-05T08:30:00+08:00", the form every format here reads.
QString instantText(const QDateTime &instant);
// "2025-01-05T00:30:00.000Z".
QString utcText(const QDateTime &instant);
// "2025-01-05T08:31:00", a wall-clock reading without a zone.
QString wallClockText(const QDateTime &reading);
