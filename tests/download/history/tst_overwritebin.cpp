#include "downloadsave.h"
#include "overwritefigures.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "pumpinstore.h"
#include "pumptables.h"
#include "recyclebin.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QtTest>

// The overwrite question says how many records 是 removes; the bin entry it leaves must hold
// those records, and only those: the records the download stores again are not removed.
class OverwriteBinTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_SERVER(); }
    void binHoldsWhatTheQuestionCounts_data();
    void binHoldsWhatTheQuestionCounts();
};

void OverwriteBinTest::binHoldsWhatTheQuestionCounts_data()
{
    QTest::addColumn<int>("dropped"); // of each record kind, from the oldest
    QTest::addColumn<int>("added");   // new bolus records
    QTest::addColumn<int>("removed"); // what the question says
    QTest::newRow("memory moved on by 10 of each kind") << 10 << 3 << 40;
    QTest::newRow("the same download again") << 0 << 0 << 0;
    QTest::newRow("only new records") << 0 << 5 << 0;
    QTest::newRow("every record gone") << 65 << 0 << 260;
}

void OverwriteBinTest::binHoldsWhatTheQuestionCounts()
{
    QFETCH(int, dropped);
    QFETCH(int, added);
    QFETCH(int, removed);
    TestStore store;
    const SimPump stored = PumpEncoder::samplePump(65, 7);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, stored, QStringLiteral("张三")).isEmpty());
    }
    SimPump now = stored;
    now.bolusRecords = now.bolusRecords.mid(dropped);
    now.dailyTotalRecords = now.dailyTotalRecords.mid(dropped);
    now.primingRecords = now.primingRecords.mid(dropped);
    now.alarmRecords = now.alarmRecords.mid(dropped);
    for (int i = 0; i < added; ++i)
        now.bolusRecords << SimRecord{0x26, 0x12, 0x16, quint8(0x10 + i), 0x00, quint16(40 + i)};
    const DownloadedData data = decodedDownload(now);

    PumpDatabase db(TestStore::store());
    db.open();
    PumpInStore pump;
    QVERIFY(readPumpInStore(db, data.bodyCode, recordTablesOf(data), &pump));
    const OverwriteFigures figures = overwriteFigures(data, pump);
    QCOMPARE(figures.total(&RecordFigures::removed), removed);
    QVERIFY(saveDownload(db, data, QStringLiteral("张三"), StoredPump::Overwrite, QDateTime::currentDateTime()));

    QList<RecycleBin::Entry> entries;
    QVERIFY(RecycleBin::list(db, &entries));
    QCOMPARE(entries.size(), 1);
    QHash<QString, int> kept;
    for (const auto &[table, count] : entries.first().rowCounts)
        kept.insert(table, count);
    const QList<RecordKind> kinds = recordKinds(data);
    QCOMPARE(kinds.size(), figures.tables.size());
    for (qsizetype i = 0; i < kinds.size(); ++i)
        QVERIFY2(kept.value(kinds.at(i).table) == figures.tables.at(i).removed,
                 qPrintable(QStringLiteral("%1: %2 kept, %3 said").arg(kinds.at(i).table).arg(kept.value(kinds.at(i).table))
                                .arg(figures.tables.at(i).removed)));
    // The settings the download replaced are kept, one row each, to be restored after a delete.
    QCOMPARE(kept.value(PumpTables::parameters), 1);
    QCOMPARE(kept.value(PumpTables::basalRates), 1);

    // Restoring the entry brings back exactly the records the overwrite removed.
    const int before = store.count(PumpTables::bolusRecords);
    QVERIFY(RecycleBin::restore(db, entries.first()));
    QCOMPARE(store.count(PumpTables::bolusRecords), before + dropped);
}

QTEST_MAIN(OverwriteBinTest)
#include "tst_overwritebin.moc"
