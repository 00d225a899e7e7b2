#include "exchangepumps.h"

#include "downloadsave.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QTest>

namespace ExchangePumps {

static quint8 bcd(int value)
{
    return quint8((value / 10) << 4 | (value % 10));
}

static SimRecord record(const QDateTime &at, quint16 value)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return {bcd(d.year() % 100), bcd(d.month()), bcd(d.day()), bcd(t.hour()), bcd(t.minute()), value};
}

// Days of March 2025 from first to last: the records a pump holds of them.
static void addDays(SimPump &pump, int first, int last)
{
    for (int day = first; day <= last; ++day) {
        const QDate date(2025, 3, day);
        const quint16 boluses[bolusesPerDay] = {45, 60, quint16(50 + day % 3)};
        const QTime times[bolusesPerDay] = {QTime(7, 30), QTime(12, 5), QTime(18, 40)};
        int bolusSum = 0;
        for (int i = 0; i < bolusesPerDay; ++i) {
            pump.bolusRecords << record(QDateTime(date, times[i]), boluses[i]);
            bolusSum += boluses[i];
        }
        pump.dailyTotalRecords << record(QDateTime(date, QTime(23, 50)), quint16(bolusSum + 180));
        if (day % 3 == 0) {
            pump.primingRecords << record(QDateTime(date, QTime(8, 0)), 150);
            pump.primingRecords << record(QDateTime(date, QTime(8, 3)), 5);
        }
        pump.alarmRecords << record(QDateTime(date, QTime(15, 15)), quint16(day % 7)); // 6 has no name
    }
}

static SimPump historyPump(const QDateTime &savedAt, int lastDay)
{
    SimPump pump = PumpEncoder::samplePump(0, 5);
    pump.clock = PumpEncoder::clockAt(savedAt.addSecs(pumpFastSeconds));
    pump.bolusRecords << record(QDateTime(QDate(2012, 6, 1), QTime(9, 0)), 30); // the oldest record
    addDays(pump, 1, lastDay);
    // Two identical boluses in the same minute are two records.
    pump.bolusRecords << record(QDateTime(QDate(2025, 3, 2), QTime(21, 0)), 10);
    pump.bolusRecords << record(QDateTime(QDate(2025, 3, 2), QTime(21, 0)), 10);
    // A pump sends a garbled date as letters.
    SimRecord garbled = record(QDateTime(QDate(2025, 3, 4), QTime(10, 0)), 40);
    garbled.month = 0x1A;
    pump.bolusRecords << garbled;
    garbled.hour = 0x2B;
    pump.alarmRecords << garbled;
    return pump;
}

static DownloadLog::Entry logRow(const QDateTime &savedAt)
{
    DownloadLog::Entry entry;
    // The pump's clock comes in the first frame, just after the start.
    entry.start = savedAt;
    entry.end = savedAt.addSecs(60);
    entry.workstation = QStringLiteral("测试站");
    entry.port = QStringLiteral("COM3");
    entry.byteCount = 1;
    return entry;
}

QList<ExchangePump> store(PumpDatabase &db)
{
    const QDateTime firstSave(QDate(2025, 3, 14), QTime(20, 0));
    const QDateTime secondSave(QDate(2025, 3, 20), QTime(21, 0));
    const DownloadLog::Entry firstRow = logRow(firstSave);
    const QString history = storeSamplePump(db, historyPump(firstSave, 14), QStringLiteral("张三"), firstSave, &firstRow);
    const DownloadLog::Entry secondRow = logRow(secondSave);
    bool decoded = false;
    const DownloadedData merged = decodedDownload(historyPump(secondSave, 20), &decoded);
    const bool mergedSaved = decoded && saveDownload(db, merged, QStringLiteral("张三"), StoredPump::KeepRecords, secondSave, &secondRow);
    // The history pump's user as the registration dialog would leave it.
    const bool registered = db.exec(QStringLiteral("update 仪器登记 set 性别=?, 年龄=? where 机身码=?"),
                                    {QStringLiteral("女"), QStringLiteral("34"), history});

    const QDateTime unregisteredSave(QDate(2025, 3, 10), QTime(9, 30));
    SimPump unregisteredPump = PumpEncoder::samplePump(0, 6);
    unregisteredPump.clock = PumpEncoder::clockAt(unregisteredSave);
    addDays(unregisteredPump, 3, 9);
    const QString unregistered = storeSamplePump(db, unregisteredPump, QString(), unregisteredSave);
    const bool unregisteredDone =
        !unregistered.isEmpty() && db.exec(QStringLiteral("delete from 仪器登记 where 机身码=?"), {unregistered});
    if (history.isEmpty() || !mergedSaved || !registered || !unregisteredDone)
        qWarning() << "the exchange test pumps were not stored:" << db.lastError();
    return {{QStringLiteral("history"), history, secondSave}, {QStringLiteral("unregistered"), unregistered, unregisteredSave}};
}

QList<ExchangePump> store()
{
    PumpDatabase db(TestStore::store());
    db.open();
    return store(db);
}

PumpRecords read(PumpDatabase &db, const QString &bodyCode)
{
    PumpRecords data;
    QString error;
    if (readPumpRecords(db, bodyCode, &data, &error) != ReadResult::Found)
        qWarning() << "pump" << bodyCode << "not read:" << error;
    return data;
}

PumpRecords readHistory()
{
    const QString code = store().first().bodyCode;
    PumpDatabase db(TestStore::store());
    db.open();
    return read(db, code);
}

} // namespace ExchangePumps
