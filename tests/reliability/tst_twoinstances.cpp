#include "dataexplor.h"
#include "downloadsave.h"
#include "pumpstored.h"
#include "pumpdatabase.h"
#include "pumploadprocess.h"
#include "samplepumps.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QDir>
#include <QtTest>

using StoredPumps::RowCounts;

class TwoInstancesTest : public QObject
{
    Q_OBJECT
private slots:
    void bothSaveEveryPump_data();
    void bothSaveEveryPump();
    void pumpStoredMeanwhileKeepsBothDownloads();
    void shownPumpDoesNotBlockOtherWriters();
    void firstStartsOnANewDatabase();
};

void TwoInstancesTest::bothSaveEveryPump_data()
{
    QTest::addColumn<int>("firstA");
    QTest::addColumn<int>("lastA");
    QTest::addColumn<int>("firstB");
    QTest::addColumn<int>("lastB");
    // The two instances save different record counts, so each stored pump shows whose it is.
    QTest::newRow("different pumps") << 1 << 40 << 41 << 80;
    // Walking towards each other, both save the same pump at about the same time somewhere.
    QTest::newRow("same pumps, opposite order") << 1 << 40 << 40 << 1;
    QTest::newRow("partly the same pumps") << 1 << 40 << 60 << 21;
}

void TwoInstancesTest::bothSaveEveryPump()
{
    QFETCH(int, firstA);
    QFETCH(int, lastA);
    QFETCH(int, firstB);
    QFETCH(int, lastB);
    const int recordsA = 100, recordsB = 120;
    TestStore store;
    TestStore::createSchema();
    TestStore::forgetConnection();

    QProcess a, b;
    PumpLoad::start(a, QDir::currentPath(), firstA, lastA, recordsA);
    PumpLoad::start(b, QDir::currentPath(), firstB, lastB, recordsB);
    const PumpLoad::Result resultA = PumpLoad::finish(a);
    const PumpLoad::Result resultB = PumpLoad::finish(b);

    for (const PumpLoad::Result &result : {resultA, resultB}) {
        QVERIFY2(result.exitedNormally && result.exitCode == 0, qPrintable(result.errors));
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors));
    }
    auto seeds = [](int first, int last) {
        QList<int> list;
        for (int seed = first;; seed += first <= last ? 1 : -1) {
            list << seed;
            if (seed == last)
                return list;
        }
    };
    QCOMPARE(resultA.committed, seeds(firstA, lastA));
    QCOMPARE(resultB.committed, seeds(firstB, lastB));

    // Each pump holds one instance's download whole, or, when both saved it at the same time,
    // one set of per-pump rows and both downloads' records: never a part, never two sets.
    QMap<QString, QList<RowCounts>> allowed;
    for (int seed : resultA.committed)
        allowed[StoredPumps::bodyCode(PumpEncoder::samplePump(recordsA, seed))]
            << StoredPumps::expectedRows(PumpEncoder::samplePump(recordsA, seed));
    for (int seed : resultB.committed) {
        const SimPump pump = PumpEncoder::samplePump(recordsB, seed);
        QList<RowCounts> &outcomes = allowed[StoredPumps::bodyCode(pump)];
        if (!outcomes.isEmpty())
            outcomes << StoredPumps::bothDownloads(outcomes.first(), StoredPumps::expectedRows(pump));
        outcomes << StoredPumps::expectedRows(pump);
    }
    const QMap<QString, RowCounts> stored = StoredPumps::rowsByPump(store.path());
    QCOMPARE(stored.keys(), allowed.keys());
    for (auto pump = stored.cbegin(); pump != stored.cend(); ++pump)
        QVERIFY2(allowed.value(pump.key()).contains(pump.value()), qPrintable(StoredPumps::describe(pump.key(), pump.value())));
    QCOMPARE(StoredPumps::integrity(store.path()), QStringLiteral("ok"));
}

// A pump found absent may be stored by another instance before this one's save begins.
void TwoInstancesTest::pumpStoredMeanwhileKeepsBothDownloads()
{
    TestStore store;
    const SimPump pump = PumpEncoder::samplePump(5, 7);
    PumpDatabase db(TestStore::store());
    db.open();
    bool storedBefore = true;
    QVERIFY(pumpStored(db, StoredPumps::bodyCode(pump), &storedBefore));
    QVERIFY(!storedBefore);

    const PumpLoad::Result other = PumpLoad::run(QDir::currentPath(), 7, 7, 3);
    QVERIFY2(other.exitCode == 0, qPrintable(other.errors));

    QVERIFY2(saveDownload(db, decodedDownload(pump), QStringLiteral("张三"), StoredPump::Absent,
                          QDateTime::currentDateTime()),
             qPrintable(db.lastError()));
    const QMap<QString, RowCounts> stored = StoredPumps::rowsByPump(store.path());
    QCOMPARE(stored.keys(), QStringList{StoredPumps::bodyCode(pump)});
    QCOMPARE(stored.first(), StoredPumps::bothDownloads(StoredPumps::expectedRows(PumpEncoder::samplePump(3, 7)),
                                                         StoredPumps::expectedRows(pump)));
}

// A record table with more rows than a model fetches at once must not keep its statement, and
// with it a read lock, open while the pump is shown: the other instance's save would fail.
void TwoInstancesTest::shownPumpDoesNotBlockOtherWriters()
{
    TestStore store;
    const PumpLoad::Result first = PumpLoad::run(QDir::currentPath(), 1, 3, 300);
    QVERIFY2(first.exitCode == 0, qPrintable(first.errors));

    DataExplor panel(TestStore::store());
    panel.show();
    panel.showPump(StoredPumps::bodyCode(PumpEncoder::samplePump(300, 1)));

    const PumpLoad::Result other = PumpLoad::run(QDir::currentPath(), 7, 7, 10);
    QVERIFY2(other.exitCode == 0, qPrintable(other.errors));
    QCOMPARE(other.committed, QList<int>{7});
}

// Two programs started at once on a database that has no tables yet: both create them, neither
// fails on the other's ("table 仪器参数 already exists"), and both downloads are kept. The race
// is lost only now and then, so it is run a number of times.
void TwoInstancesTest::firstStartsOnANewDatabase()
{
    constexpr int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        TestStore store;
        TestStore::forgetConnection();
        QProcess a, b;
        PumpLoad::start(a, QDir::currentPath(), 1, 1, 3);
        PumpLoad::start(b, QDir::currentPath(), 2, 2, 3);
        const PumpLoad::Result resultA = PumpLoad::finish(a);
        const PumpLoad::Result resultB = PumpLoad::finish(b);
        for (const PumpLoad::Result &result : {resultA, resultB})
            QVERIFY2(result.exitedNormally && result.exitCode == 0,
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(result.errors)));
        QCOMPARE(resultA.committed, QList<int>{1});
        QCOMPARE(resultB.committed, QList<int>{2});
        QCOMPARE(store.count(QStringLiteral("仪器参数")), 2);
    }
}

QTEST_MAIN(TwoInstancesTest)
#include "tst_twoinstances.moc"
