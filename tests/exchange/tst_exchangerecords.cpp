// The records every exchange format carries: their instants, ids and what is set aside, and the
// files written whole or not at all.
#include "exchangefiles.h"
#include "exchangepumps.h"
#include "exchangerecords.h"
#include "fhirbundle.h"
#include "nightscoutexport.h"
#include "pumpdatabase.h"
#include "teststore.h"
#include "tidepoolexport.h"

#include <QDir>
#include <QSet>
#include <QTest>

class ExchangeRecordsTest : public QObject
{
    Q_OBJECT

private:
    static QList<ExchangeRecord> everything(const ExchangeRecords &records)
    {
        return records.boluses + records.dailyTotals + records.primings + records.alarms;
    }

private slots:
    void idsUniqueAndStableAcrossHistory();
    void timesCarryZoneAndClock_data();
    void timesCarryZoneAndClock();
    void undatedRecordsLeftOutAndCounted();
    void summariesSayWhatIsLeftOut_data();
    void summariesSayWhatIsLeftOut();
    void filesWrittenWholeOrNotAtAll();
};

void ExchangeRecordsTest::idsUniqueAndStableAcrossHistory()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QList<ExchangePump> pumps = ExchangePumps::store(db);
    QSet<QString> ids;
    int count = 0;
    for (const ExchangePump &pump : pumps) {
        const PumpRecords data = ExchangePumps::read(db, pump.bodyCode);
        const ExchangeRecords records = exchangeRecords(data, {RangeChoice::All, {}, {}}, "Asia/Shanghai");
        for (const ExchangeRecord &record : everything(records)) {
            ids.insert(record.id);
            ++count;
        }
        // Exported again, every record keeps its id.
        const ExchangeRecords again = exchangeRecords(ExchangePumps::read(db, pump.bodyCode), {RangeChoice::All, {}, {}},
                                                      "Asia/Shanghai");
        QCOMPARE(again.boluses.size(), records.boluses.size());
        for (qsizetype i = 0; i < records.boluses.size(); ++i)
            QCOMPARE(again.boluses.at(i).id, records.boluses.at(i).id);
    }
    QCOMPARE(ids.size(), count);
    // The 否 merge added only the new days: one early bolus, 20 days of three, two identical.
    const ExchangeRecords history =
        exchangeRecords(ExchangePumps::read(db, pumps.first().bodyCode), {RangeChoice::All, {}, {}}, "Asia/Shanghai");
    QCOMPARE(history.boluses.size(), 1 + 20 * ExchangePumps::bolusesPerDay + 2);
    QCOMPARE(history.dailyTotals.size(), 20);
}

void ExchangeRecordsTest::timesCarryZoneAndClock_data()
{
    QTest::addColumn<int>("pump");
    QTest::addColumn<QString>("bolusAt"); // as the pump's clock read it
    QTest::addColumn<QString>("instant");
    QTest::addColumn<bool>("zoneAssumed");
    // The zone kept with the download (the test runs in Asia/Shanghai); the pump 7 minutes fast.
    QTest::newRow("kept zone, fast pump") << 0 << QStringLiteral("2025-03-10 07:30") << QStringLiteral("2025-03-10T07:23:00+08:00") << false;
    // Saved without a zone: the current one is taken, the pump's clock against the download time.
    QTest::newRow("zone not kept") << 1 << QStringLiteral("2025-03-05 12:05") << QStringLiteral("2025-03-05T12:05:00-05:00") << true;
}

void ExchangeRecordsTest::timesCarryZoneAndClock()
{
    QFETCH(int, pump);
    QFETCH(QString, bolusAt);
    QFETCH(QString, instant);
    QFETCH(bool, zoneAssumed);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const ExchangePump chosen = ExchangePumps::store(db).at(pump);
    const PumpRecords data = ExchangePumps::read(db, chosen.bodyCode);
    const ExchangeRecords records = exchangeRecords(data, {RangeChoice::All, {}, {}}, "America/New_York");
    QCOMPARE(records.clock.zoneAssumed, zoneAssumed);
    const auto found = std::find_if(records.boluses.cbegin(), records.boluses.cend(), [&](const ExchangeRecord &r) {
        return r.pumpTime.toString(QStringLiteral("yyyy-MM-dd hh:mm")) == bolusAt;
    });
    QVERIFY(found != records.boluses.cend());
    QCOMPARE(instantText(found->instant), instant);
    ExchangeSummary summary;
    FhirBundle::bundle(data, records, &summary);
    QCOMPARE(summary.text().contains(QStringLiteral("下载时未记录时区")), zoneAssumed);
}

void ExchangeRecordsTest::undatedRecordsLeftOutAndCounted()
{
    TestStore store;
    const PumpRecords data = ExchangePumps::readHistory();
    const ExchangeRecords records = exchangeRecords(data, {RangeChoice::All, {}, {}}, "Asia/Shanghai");
    QCOMPARE(records.undated, 2);
    for (const ExchangeRecord &record : everything(records))
        QVERIFY(record.instant.isValid());
    ExchangeSummary summary;
    TidepoolExport::data(data, records, &summary);
    QVERIFY2(summary.text().contains(QStringLiteral("日期或时间无效的记录 2 条")), qPrintable(summary.text()));
}

void ExchangeRecordsTest::summariesSayWhatIsLeftOut_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("totalsLeftOut");
    // Only FHIR has a place for a daily total; no format gets invented basal intervals.
    QTest::newRow("FHIR") << int(ExchangeFiles::Format::Fhir) << false;
    QTest::newRow("Nightscout") << int(ExchangeFiles::Format::Nightscout) << true;
    QTest::newRow("Tidepool") << int(ExchangeFiles::Format::Tidepool) << true;
}

void ExchangeRecordsTest::summariesSayWhatIsLeftOut()
{
    QFETCH(int, format);
    QFETCH(bool, totalsLeftOut);
    TestStore store;
    const PumpRecords data = ExchangePumps::readHistory();
    ExchangeSummary summary;
    QString error;
    const QString target = store.path(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(target));
    const auto chosen = ExchangeFiles::Format(format);
    const QString file = chosen == ExchangeFiles::Format::Nightscout ? target : target + QStringLiteral("/out.json");
    QVERIFY2(ExchangeFiles::write(chosen, file, data, {RangeChoice::All, {}, {}}, &summary, &error), qPrintable(error));
    QCOMPARE(summary.leftOut.join(QLatin1Char('\n')).contains(QStringLiteral("日输注总量")), totalsLeftOut);
    QVERIFY(summary.leftOut.join(QLatin1Char('\n')).contains(QStringLiteral("不编造基础输注段")));
    QVERIFY(summary.exported > 0);
}

void ExchangeRecordsTest::filesWrittenWholeOrNotAtAll()
{
    TestStore store;
    const PumpRecords data = ExchangePumps::readHistory();
    ExchangeSummary summary;
    QString error;
    // A folder that is not there: nothing is written, and the user is told why.
    const QString missing = store.path(QStringLiteral("nowhere"));
    QVERIFY(!ExchangeFiles::write(ExchangeFiles::Format::Nightscout, missing, data, {}, &summary, &error));
    QVERIFY(error.contains(QStringLiteral("不存在")));
    QVERIFY(!QFileInfo::exists(missing));
    // A file that cannot be made (its folder is a file): an error, and the file beside stays as it was.
    const QString notFolder = store.path(QStringLiteral("plain"));
    {
        QFile plain(notFolder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("old");
    }
    QVERIFY(!ExchangeFiles::write(ExchangeFiles::Format::Tidepool, notFolder + QStringLiteral("/data.json"), data, {},
                                  &summary, &error));
    QVERIFY(error.contains(QStringLiteral("无法写入文件")));
    QFile plain(notFolder);
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QCOMPARE(plain.readAll(), QByteArray("old"));
}

QTEST_GUILESS_MAIN(ExchangeRecordsTest)
#include "tst_exchangerecords.moc"
