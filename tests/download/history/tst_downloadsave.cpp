#include "downloadsave.h"
#include "pumpstored.h"
#include "framekind.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QtTest>

namespace {

// The 59 seconds are there on purpose: the stored text must read 14:30, cut off and not rounded
// up.
const QDateTime saveTime(QDate(2012, 5, 23), QTime(14, 30, 59));

QString code(const SimPump &pump)
{
    return QString::fromLatin1(pump.bodyCode);
}

const QStringList recordTables{PumpTables::bolusRecords, PumpTables::dailyTotalRecords,
                               PumpTables::primingRecords, PumpTables::alarmRecords};

} // namespace

class DownloadSaveTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rowsHoldTheStoredTexts();
    void newPumpAddsRowsEverywhere();
    void storedPump_data();
    void storedPump();
    void recordsNotStored_data();
    void recordsNotStored();
    void absentPumpDeletesNothing();
    void newestRegistrationKept();
    void emptyRecordListWritesNothing();
    void failedSaveChangesNothing();
};

void DownloadSaveTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void DownloadSaveTest::rowsHoldTheStoredTexts()
{
    // The body code and the clock expected below are the defaults of SimPump; only what the test
    // needs is set here.
    SimPump pump;
    pump.boxVolume = 120;
    pump.infuseMode = 2;
    pump.bolusSetting = 45;
    pump.insulinCoef = 37;
    pump.choCoef = 100;
    pump.basalRates.fill(10);
    // The last period gets its own value, so that a shifted or missing column shows in the last
    // cell.
    pump.basalRates[23] = 255;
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
    // The body code, one spare column and 24 rates. Rate i stands at i + 2, so basalRates[23] is
    // at 25.
    QCOMPARE(basal.size(), 26);
    QCOMPARE(basal.at(1).toString(), "");
    // Rates keep the decimal that the parameters drop: 10 is "1.0" here, while 120 is "12" above.
    QCOMPARE(basal.at(2).toString(), "1.0");
    QCOMPARE(basal.at(25).toString(), "25.5");

    // The name holds a quote, which must come through unchanged as a value of the row.
    const QVariantList registration = registrationRow(data, "O'Brien", saveTime);
    QCOMPARE(registration, (QVariantList{"12345678901", "", "", "", "", "2012-05-23 14:30", "O'Brien"}));

    // With true the value is looked up as an alarm code: 3 and 0 have a text, while 10 has none
    // and is reported with its code in hex, a. Rows are numbered from 1 in the order of the list.
    const QList<QVariantList> alarms = recordRows(data.bodyCode, data.alarmRecords, true);
    QCOMPARE(alarms.size(), 3);
    QCOMPARE(alarms.at(0), (QVariantList{"12345678901", 1, "12年05月23日", "14时30分", "无药量报警"}));
    QCOMPARE(alarms.at(1).at(4).toString(), "未知报警（代码a）");
    QCOMPARE(alarms.at(2).at(1).toInt(), 3);
    QCOMPARE(alarms.at(2).at(4).toString(), "系统错误");
}

void DownloadSaveTest::newPumpAddsRowsEverywhere()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const SimPump pump = PumpEncoder::samplePump(4);
    bool stored = true;
    QVERIFY(pumpStored(db, code(pump), &stored));
    QVERIFY(!stored);
    QVERIFY(saveDownload(db, decodedDownload(pump), "张三", StoredPump::Absent, saveTime));
    QVERIFY(pumpStored(db, code(pump), &stored));
    QVERIFY(stored);
    QCOMPARE(store.count(PumpTables::parameters), 1);
    QCOMPARE(store.count(PumpTables::basalRates), 1);
    QCOMPARE(store.rows(PumpTables::registration).first().last(), "张三");
    // Empty texts, not NULL: a select for '' must find them.
    QCOMPARE(store.count(PumpTables::basalRates, "备用=''"), 1);
    QCOMPARE(store.count(PumpTables::registration, "性别='' and 身高='' and 年龄='' and 体重=''"), 1);
    for (const QString &table : recordTables) {
        const auto rows = store.rows(table);
        QCOMPARE(rows.size(), 4);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i).at(1), QString::number(i + 1));
    }
}

void DownloadSaveTest::storedPump_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<int>("recordsAfter");
    QTest::addColumn<QString>("userAfter");
    // The pump sent 3 records per kind before and now 5, its first 3 again; one stored record
    // is no longer in the pump.
    QTest::newRow("Yes overwrites") << int(StoredPump::Overwrite) << "second" << 5 << "second";
    // 3 records from the first save and the one added by hand stay, and 2 of the 5 sent are new:
    // 6. Overwriting leaves just the 5.
    QTest::newRow("No adds only the new records") << int(StoredPump::KeepRecords) << "second" << 6 << "second";
    QTest::newRow("nothing typed keeps the stored name") << int(StoredPump::KeepRecords) << "" << 6 << "first";
}

void DownloadSaveTest::storedPump()
{
    QFETCH(int, mode);
    QFETCH(QString, typedUser);
    QFETCH(int, recordsAfter);
    QFETCH(QString, userAfter);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const SimPump other = PumpEncoder::samplePump(1, 9);
    QVERIFY(saveDownload(db, decodedDownload(other), "other", StoredPump::Absent, saveTime));
    const SimPump again = PumpEncoder::samplePump(5);
    const QString mine = QStringLiteral("机身码='%1'").arg(code(again));
    QVERIFY(saveDownload(db, decodedDownload(PumpEncoder::samplePump(3)), "first", StoredPump::Absent, saveTime));
    QVERIFY(TestStore::run(store.path(), "update 仪器登记 set 性别='女', 年龄='40'"));
    for (const QString &table : recordTables)
        QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into %1 values('%2', 9, '11年01月01日', '00时00分', 'x')")
                                                 .arg(table, code(again))));

    QVERIFY(saveDownload(db, decodedDownload(again), typedUser, StoredPump(mode), saveTime));

    for (const QString &table : {PumpTables::parameters, PumpTables::basalRates, PumpTables::registration})
        QCOMPARE(store.count(table, mine), 1);
    const QStringList registration = store.rows(PumpTables::registration, mine).first();
    QCOMPARE(registration.mid(1, 4), (QStringList{"女", "", "40", ""})); // the registration survives
    QCOMPARE(registration.at(5), "2012-05-23 14:30");
    QCOMPARE(registration.last(), userAfter);
    for (const QString &table : recordTables) {
        QCOMPARE(store.count(table, mine), recordsAfter);
        // Each record of the pump once, numbered as in the download that brought it.
        QList<QStringList> numbers = store.rows(QStringLiteral("(select 序号 from %1 where %2 and 日期!='11年01月01日' order by 序号)").arg(table, mine));
        QCOMPARE(numbers, (QList<QStringList>{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}));
    }
    // The other pump is untouched.
    const QString theirs = QStringLiteral("机身码='%1'").arg(code(other));
    QCOMPARE(store.rows(PumpTables::registration, theirs).first().at(1), "女");
    for (const QString &table : recordTables)
        QCOMPARE(store.count(table, theirs), 1);
}

void DownloadSaveTest::newestRegistrationKept()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const SimPump pump = PumpEncoder::samplePump(5);
    const QString mine = QStringLiteral("机身码='%1'").arg(code(pump));
    QVERIFY(saveDownload(db, decodedDownload(pump), "张三", StoredPump::Absent, saveTime));
    // Two registration rows, as an older version's file may hold: the first stored is the older download's.
    QVERIFY(TestStore::run(store.path(), "update 仪器登记 set 下载时间='2011-01-01 08:00', 性别='男', 年龄='70'"));
    QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into 仪器登记 values('%1', '女', '160', '40', '55', "
                                                        "'2012-01-01 08:00', '张三')")
                                             .arg(code(pump))));

    QVERIFY(saveDownload(db, decodedDownload(pump), "张三", StoredPump::KeepRecords, saveTime));

    const QList<QStringList> rows = store.rows(PumpTables::registration, mine);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().mid(1, 4), (QStringList{"女", "160", "40", "55"}));
}

void DownloadSaveTest::recordsNotStored_data()
{
    QTest::addColumn<QStringList>("stored"); // "date|time|value"
    QTest::addColumn<QStringList>("download");
    QTest::addColumn<QList<int>>("added"); // numbers of the download's rows that are added
    const QString a = "12年05月23日|14时30分|1.5", b = "12年05月23日|15时00分|1.5", c = "12年05月24日|14时30分|2";
    QTest::newRow("nothing stored") << QStringList{} << QStringList{a, b} << QList<int>{1, 2};
    // The order of the stored rows does not matter.
    QTest::newRow("all stored") << QStringList{b, a} << QStringList{a, b} << QList<int>{};
    QTest::newRow("new ones keep their numbers") << QStringList{a, b} << QStringList{a, b, c} << QList<int>{3};
    // Each stored row accounts for one downloaded row only, so of two equal records the second is
    // still added.
    QTest::newRow("twice in the pump, once stored") << QStringList{a} << QStringList{a, a} << QList<int>{2};
    // The value is part of the comparison, not just the date and time.
    QTest::newRow("same moment, another value") << QStringList{a} << QStringList{"12年05月23日|14时30分|2.5"} << QList<int>{1};
    QTest::newRow("stored twice, in the pump once") << QStringList{a, a} << QStringList{a} << QList<int>{};
}

void DownloadSaveTest::recordsNotStored()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, download);
    QFETCH(QList<int>, added);
    // Turns the short texts into rows of five cells, numbered from 1 as a download numbers them.
    const auto rows = [](const QStringList &records) {
        QList<QVariantList> list;
        for (const QString &record : records) {
            const QStringList parts = record.split('|');
            list << QVariantList{"p", int(list.size()) + 1, parts.at(0), parts.at(1), parts.at(2)};
        }
        return list;
    };
    QList<int> numbers;
    // The leading :: is needed, as the test method of the same name would be found first. The
    // download goes in front, the stored rows second.
    for (const QVariantList &row : ::recordsNotStored(rows(download), rows(stored)))
        numbers << row.at(1).toInt();
    QCOMPARE(numbers, added);
}

void DownloadSaveTest::absentPumpDeletesNothing()
{
    // Without a parameters row the pump counts as new: rows left in other tables stay.
    TestStore store;
    TestStore::createSchema();
    const SimPump pump = PumpEncoder::samplePump(2);
    QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into 报警记录 values('%1', 7, 'd', 't', 'old')")
                                             .arg(code(pump))));
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(saveDownload(db, decodedDownload(pump), "", StoredPump::Absent, saveTime));
    QCOMPARE(store.count(PumpTables::alarmRecords), 3);
    QCOMPARE(store.count(PumpTables::alarmRecords, "报警内容='old'"), 1);
}

void DownloadSaveTest::emptyRecordListWritesNothing()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    SimPump pump = PumpEncoder::samplePump(2);
    pump.primingRecords.clear();
    QVERIFY(saveDownload(db, decodedDownload(pump), "", StoredPump::Absent, saveTime));
    QCOMPARE(store.count(PumpTables::primingRecords), 0);
    QCOMPARE(store.count(PumpTables::bolusRecords), 2);
}

void DownloadSaveTest::failedSaveChangesNothing()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const SimPump pump = PumpEncoder::samplePump(2);
    QVERIFY(saveDownload(db, decodedDownload(pump), "old", StoredPump::Absent, saveTime));
    QVERIFY(TestStore::run(store.path(), "drop table 报警记录"));
    QVERIFY(TestStore::run(store.path(), "create table 报警记录 (机身码 TEXT)")); // wrong shape: insert fails

    QVERIFY(!saveDownload(db, decodedDownload(PumpEncoder::samplePump(5)), "new", StoredPump::Overwrite, saveTime));
    QVERIFY2(db.lastError().contains("报警记录"), qPrintable(db.lastError()));
    QCOMPARE(store.rows(PumpTables::registration).first().last(), "old");
    QCOMPARE(store.count(PumpTables::bolusRecords), 2);
    QCOMPARE(store.count(PumpTables::parameters), 1);
}

QTEST_GUILESS_MAIN(DownloadSaveTest)
#include "tst_downloadsave.moc"
