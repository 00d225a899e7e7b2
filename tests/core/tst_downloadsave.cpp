/*
 * Checks how a decoded download becomes table rows and how those rows reach the database.
 * Simulated pumps go through decodedDownload; the first test looks at the row builders alone, the
 * others call saveDownload and read the tables back through TestStore. The StoredPump mode passed
 * to saveDownload decides what happens to records already there. In the database tests the
 * TestStore is created before PumpDatabase is opened.
 */
#include "downloadsave.h"
#include "framekind.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QtTest>

namespace {

// A fixed time gives fixed expected texts. The 59 seconds show that the minute is cut off, not
// rounded: 14:30, never 14:31.
const QDateTime saveTime(QDate(2012, 5, 23), QTime(14, 30, 59));

QString code(const SimPump &pump)
{
    return QString::fromLatin1(pump.bodyCode);
}

// These tables hold one row for each record; the parameters, basal rates and registration tables
// hold one row for each pump.
const QStringList recordTables{PumpTables::bolusRecords, PumpTables::dailyTotalRecords,
                               PumpTables::primingRecords, PumpTables::alarmRecords};

} // namespace

class DownloadSaveTest : public QObject
{
    Q_OBJECT
private slots:
    void rowsHoldTheStoredTexts();
    void newPumpAddsRowsEverywhere();
    void storedPump_data();
    void storedPump();
    void absentPumpDeletesNothing();
    void emptyRecordListWritesNothing();
    void failedSaveChangesNothing();
};

void DownloadSaveTest::rowsHoldTheStoredTexts()
{
    SimPump pump;
    pump.boxVolume = 120;
    pump.infuseMode = 2;
    // Stored in tenths: 45 must come out as 4.5.
    pump.bolusSetting = 45;
    pump.insulinCoef = 37;
    pump.choCoef = 100;
    pump.basalRates.fill(10);
    // The last rate differs from the rest to show where it lands. Two cells come before the 24
    // rates, so rate 23 is cell 25, and 255 reads 25.5.
    pump.basalRates[23] = 255;
    // Three alarm codes: 3 has a text, 10 has none and gives an empty cell, and 0 reads 系统错误.
    pump.alarmRecords = {SimRecord{}, SimRecord{}, SimRecord{}};
    pump.alarmRecords[0].value = 3;
    pump.alarmRecords[1].value = 10;
    pump.alarmRecords[2].value = 0;
    const DownloadedData data = decodedDownload(pump);

    const QVariantList parameters = parameterRow(data);
    QCOMPARE(parameters.size(), 17);
    QCOMPARE(parameters.at(0).toString(), "12345678901");
    QCOMPARE(parameters.at(1).toString(), "12-05-23 14:30");
    QCOMPARE(parameters.at(2).toString(), "12"); // 12.0 without decimals
    QCOMPARE(parameters.at(3).toString(), "B0 模式");
    QCOMPARE(parameters.at(4).toString(), "100");
    QCOMPARE(parameters.at(12).toString(), "37");
    QCOMPARE(parameters.at(13).toString(), "3.7");
    QCOMPARE(parameters.at(14).toString(), "4.5"); // the bolus setting, fifteenth
    QCOMPARE(parameters.at(15).toString(), "10");

    const QVariantList basal = basalRow(data);
    QCOMPARE(basal.size(), 26);
    QCOMPARE(basal.at(1).toString(), "");
    // A whole number keeps its decimal here, 10 giving 1.0, while the box volume above drops it.
    QCOMPARE(basal.at(2).toString(), "1.0");
    QCOMPARE(basal.at(25).toString(), "25.5");

    const QVariantList registration = registrationRow(data, "O'Brien", saveTime);
    // The quote in the name is passed on as it is, without escaping; the four personal fields are
    // empty.
    QCOMPARE(registration, (QVariantList{"12345678901", "", "", "", "", "2012-05-23 14:30", "O'Brien"}));

    const QList<QVariantList> alarms = recordRows(data.bodyCode, data.alarmRecords, true);
    QCOMPARE(alarms.size(), 3);
    // Numbering starts at 1 and follows the order of the list.
    QCOMPARE(alarms.at(0), (QVariantList{"12345678901", 1, "12年05月23日", "14时30分", "无药量报警"}));
    QCOMPARE(alarms.at(1).at(4).toString(), ""); // code "a"
    QCOMPARE(alarms.at(2).at(1).toInt(), 3);
    QCOMPARE(alarms.at(2).at(4).toString(), "系统错误");
}

void DownloadSaveTest::newPumpAddsRowsEverywhere()
{
    TestStore store;
    PumpDatabase db;
    db.open();
    const SimPump pump = PumpEncoder::samplePump(4);
    // The answer must change from false to true through the save alone.
    QVERIFY(!pumpIsStored(db, code(pump)));
    QVERIFY(saveDownload(db, decodedDownload(pump), "张三", StoredPump::Absent, saveTime));
    QVERIFY(pumpIsStored(db, code(pump)));
    QCOMPARE(store.count(PumpTables::parameters), 1);
    QCOMPARE(store.count(PumpTables::basalRates), 1);
    QCOMPARE(store.rows(PumpTables::registration).first().last(), "张三");
    // Empty texts, not NULL: a select for '' must find them.
    QCOMPARE(store.count(PumpTables::basalRates, "备用=''"), 1);
    QCOMPARE(store.count(PumpTables::registration, "性别='' and 身高='' and 年龄='' and 体重=''"), 1);
    // Four records of each kind were made, so each table has rows numbered 1 to 4.
    for (const QString &table : recordTables) {
        const auto rows = store.rows(table);
        QCOMPARE(rows.size(), 4);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i).at(1), QString::number(i + 1));
    }
}

// The pump has 3 records when 2 more arrive: overwriting leaves 2, keeping leaves 3 + 2 = 5.
void DownloadSaveTest::storedPump_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("recordsAfter");
    QTest::newRow("Yes overwrites") << int(StoredPump::Overwrite) << 2;
    QTest::newRow("No keeps old records") << int(StoredPump::KeepRecords) << 5;
}

void DownloadSaveTest::storedPump()
{
    QFETCH(int, mode);
    QFETCH(int, recordsAfter);
    TestStore store;
    PumpDatabase db;
    db.open();
    // A second pump with its own code, and one record of each kind, shows that saving touches only
    // the pump being saved.
    const SimPump other = PumpEncoder::samplePump(1, 9);
    QVERIFY(saveDownload(db, decodedDownload(other), "other", StoredPump::Absent, saveTime));
    QVERIFY(saveDownload(db, decodedDownload(PumpEncoder::samplePump(3)), "first", StoredPump::Absent, saveTime));
    // There is no where clause, so both pumps get these values: the later save must clear them for
    // its own pump and leave them for the other.
    QVERIFY(TestStore::run(store.path(), "update 仪器登记 set 性别='女', 年龄='40'"));

    // Same body code as the pump saved with three records, so this is a repeated download.
    const SimPump again = PumpEncoder::samplePump(2);
    QVERIFY(saveDownload(db, decodedDownload(again), "second", StoredPump(mode), saveTime));

    const QString mine = QStringLiteral("机身码='%1'").arg(code(again));
    // These tables keep a single row for the pump in both modes; the mode matters only for the
    // record tables.
    for (const QString &table : {PumpTables::parameters, PumpTables::basalRates, PumpTables::registration})
        QCOMPARE(store.count(table, mine), 1);
    const QStringList registration = store.rows(PumpTables::registration, mine).first();
    QCOMPARE(registration.mid(1, 4), (QStringList{"", "", "", ""})); // personal data cleared again
    QCOMPARE(registration.last(), "second");
    for (const QString &table : recordTables) {
        const auto rows = store.rows(table, mine);
        QCOMPARE(rows.size(), recordsAfter);
        // With the old records kept, the numbers run 1, 2, 3, 1, 2, so a number alone does not
        // identify a record.
        QCOMPARE(rows.last().at(1), "2"); // numbered from 1 again
    }
    // The other pump is untouched.
    const QString theirs = QStringLiteral("机身码='%1'").arg(code(other));
    QCOMPARE(store.rows(PumpTables::registration, theirs).first().at(1), "女");
    for (const QString &table : recordTables)
        QCOMPARE(store.count(table, theirs), 1);
}

void DownloadSaveTest::absentPumpDeletesNothing()
{
    // Without a parameters row the pump counts as new: rows left in other tables stay.
    TestStore store;
    // The row below is inserted before db is opened, so the tables have to be created by hand.
    TestStore::createSchema();
    const SimPump pump = PumpEncoder::samplePump(2);
    QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into 报警记录 values('%1', 7, 'd', 't', 'old')")
                                             .arg(code(pump))));
    PumpDatabase db;
    db.open();
    QVERIFY(saveDownload(db, decodedDownload(pump), "", StoredPump::Absent, saveTime));
    // The old row plus the two new ones.
    QCOMPARE(store.count(PumpTables::alarmRecords), 3);
    QCOMPARE(store.count(PumpTables::alarmRecords, "报警内容='old'"), 1);
}

void DownloadSaveTest::emptyRecordListWritesNothing()
{
    TestStore store;
    PumpDatabase db;
    db.open();
    SimPump pump = PumpEncoder::samplePump(2);
    // Only this list is emptied; the other records must still be saved.
    pump.primingRecords.clear();
    QVERIFY(saveDownload(db, decodedDownload(pump), "", StoredPump::Absent, saveTime));
    QCOMPARE(store.count(PumpTables::primingRecords), 0);
    QCOMPARE(store.count(PumpTables::bolusRecords), 2);
}

void DownloadSaveTest::failedSaveChangesNothing()
{
    TestStore store;
    PumpDatabase db;
    db.open();
    const SimPump pump = PumpEncoder::samplePump(2);
    QVERIFY(saveDownload(db, decodedDownload(pump), "old", StoredPump::Absent, saveTime));
    QVERIFY(TestStore::run(store.path(), "drop table 报警记录"));
    QVERIFY(TestStore::run(store.path(), "create table 报警记录 (机身码 TEXT)")); // wrong shape: insert fails

    // Five records against the stored two, so anything left of a half-finished save would show in
    // the counts.
    QVERIFY(!saveDownload(db, decodedDownload(PumpEncoder::samplePump(5)), "new", StoredPump::Overwrite, saveTime));
    // The error has to name the table that refused the row.
    QVERIFY2(db.lastError().contains("报警记录"), qPrintable(db.lastError()));
    // The name, the records and the parameters are all as before: the save takes effect as a whole
    // or not at all, including the removal of the old rows.
    QCOMPARE(store.rows(PumpTables::registration).first().last(), "old");
    QCOMPARE(store.count(PumpTables::bolusRecords), 2);
    QCOMPARE(store.count(PumpTables::parameters), 1);
}

QTEST_GUILESS_MAIN(DownloadSaveTest)
#include "tst_downloadsave.moc"
