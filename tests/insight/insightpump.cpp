#include "insightpump.h"

#include "pumpcolumns.h"

#include <QDate>
#include <QTime>

QList<QStringList> records(const QString &compact)
{
    QList<QStringList> rows;
    int number = 0;
    for (const QString &entry : compact.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // An entry needs a date and a time; only the value may be missing. A trailing ";" is
        // skipped, but a blank behind it would count as an entry without a time.
        const QStringList parts = entry.trimmed().split(QLatin1Char(' '));
        const QDate date = QDate::fromString(parts.at(0), Qt::ISODate);
        const QTime time = QTime::fromString(parts.at(1), QStringLiteral("hh:mm"));
        // "2025-01-05 08:00 6.5" as first entry gives 12345678901, 1, 25年01月05日, 08时00分, 6.5.
        rows << QStringList{QStringLiteral("12345678901"), QString::number(++number),
                            date.isValid() ? date.toString(QStringLiteral("yy年MM月dd日")) : parts.at(0),
                            time.isValid() ? time.toString(QStringLiteral("hh时mm分")) : parts.at(1),
                            parts.value(2)};
    }
    return rows;
}

PumpRecords pump(const QString &totals, const QString &boluses, const QString &primings, const QString &alarms,
                 const QString &weight)
{
    PumpRecords data;
    data.bodyCode = QStringLiteral("12345678901");
    data.registration.rows << QStringList{data.bodyCode, QString(), QString(), QString(), weight,
                                          QStringLiteral("%1-02-01 10:00").arg(downloadYear), QStringLiteral("张三")};
    QStringList basal{data.bodyCode, QString()};
    for (int period = 0; period < BasalColumn::periods; ++period)
        basal << QStringLiteral("1.0");
    data.basalRates.rows << basal;
    data.dailyTotalRecords.rows = records(totals);
    data.bolusRecords.rows = records(boluses);
    data.primingRecords.rows = records(primings);
    data.alarmRecords.rows = records(alarms);
    return data;
}
