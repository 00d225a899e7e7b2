#include "visitpumps.h"

#include "downloadlog.h"
#include "pumpdatabase.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QDateTime>

namespace {

constexpr int bolusLimitChange = 200; // tenths
// Zero-based index into basalRates, so 3 is the fourth period.
constexpr int changedPeriod = 3;      // 时段4
constexpr int changedRate = 12;       // tenths

SimRecord recordAt(const QDateTime &time, quint16 value)
{
    const std::array<quint8, 5> clock = PumpEncoder::clockAt(time);
    return SimRecord{clock[0], clock[1], clock[2], clock[3], clock[4], value};
}

} // namespace

namespace VisitPumps {

SimPump downloadedOn(const QDate &day, int seed)
{
    SimPump pump;
    pump.clock = PumpEncoder::clockAt(QDateTime(day, QTime(10, 30)));
    pump.basalRates.fill(8);
    // Counts down so the oldest day comes first, and stops at 1 so the download day gets no daily
    // total.
    for (int back = keptDays; back >= 1; --back) {
        const QDate date = day.addDays(-back);
        // Stays within 300 to 359 for a seed of zero or more: back 28 and seed 1 give 197 % 60 =
        // 17, so 317.
        pump.dailyTotalRecords << recordAt(QDateTime(date, QTime(23, 59)), quint16(300 + (back * 7 + seed) % 60));
        pump.bolusRecords << recordAt(QDateTime(date, QTime(7, 30)), quint16(40 + seed));
        pump.bolusRecords << recordAt(QDateTime(date, QTime(18, 40)), 50);
        // Goes by the day of the month, not by back, so a 31st and the 1st after it both get
        // three.
        if (date.day() % 2 != 0)
            pump.bolusRecords << recordAt(QDateTime(date, QTime(12, 15)), 45);
        if (back % 3 == 0) {
            pump.primingRecords << recordAt(QDateTime(date, QTime(9, 0)), 80);
            pump.primingRecords << recordAt(QDateTime(date, QTime(9, 10)), 5);
        }
    }
    pump.bolusRecords << recordAt(QDateTime(day, QTime(7, 45)), 40);
    pump.alarmRecords << recordAt(QDateTime(day.addDays(-2), QTime(3, 0)), 2);
    return pump;
}

QString store(PumpDatabase &db, const QList<SimPump> &downloads)
{
    QString code;
    for (const SimPump &pump : downloads) {
        DownloadLog::Entry row;
        row.bodyCode = QString::fromLatin1(pump.bodyCode);
        row.start = QDateTime::currentDateTime();
        row.end = row.start;
        row.port = QStringLiteral("COM3");
        row.rawBytes = PumpEncoder::frames(pump).join();
        row.byteCount = row.rawBytes.size();
        // Overwritten on each pass, so the last download's code is returned; a failure ends the
        // loop but leaves earlier downloads as they were stored.
        code = storeSamplePump(db, pump, QStringLiteral("张三"), row.end, &row);
        if (code.isEmpty())
            return {};
    }
    return code;
}

QList<SimPump> threeVisits(const QDate &lastDay)
{
    // Longer than keptDays, so the records of one visit never reach back to the visit before.
    constexpr int daysBetween = 30;
    SimPump first = downloadedOn(lastDay.addDays(-2 * daysBetween), 1);
    SimPump second = downloadedOn(lastDay.addDays(-daysBetween), 2);
    second.maxBolus = bolusLimitChange;
    SimPump third = downloadedOn(lastDay, 3);
    // Repeated from the second visit, so that only the basal period differs between the settings
    // of these two.
    third.maxBolus = bolusLimitChange;
    third.basalRates[changedPeriod] = changedRate;
    return {first, second, third};
}

QString storeThreeVisits(const QDate &lastDay, QString *error)
{
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = store(db, threeVisits(lastDay));
    if (code.isEmpty())
        *error = db.lastError();
    return code;
}

} // namespace VisitPumps
