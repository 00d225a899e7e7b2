#include "pumploadprocess.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QDir>
#include <QtTest>

#include <memory>
#include <vector>

using StoredPumps::RowCounts;

namespace {

// One workstation's run: the seeds it saves, in order, and its records per kind.
struct Workstation {
    int first;
    int last;
    int records;
};

QList<int> seedsOf(const Workstation &station)
{
    QList<int> seeds;
    for (int seed = station.first;; seed += station.first <= station.last ? 1 : -1) {
        seeds << seed;
        if (seed == station.last)
            return seeds;
    }
}

} // namespace

// Several workstations saving at once into one store, with many pumps in common.
class WorkstationsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyPumpWholeNoneDoubled();
};

void WorkstationsTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void WorkstationsTest::everyPumpWholeNoneDoubled()
{
    // 50 pumps each; neighbours share 30, two walk backwards so that they meet the others mid-way.
    // Different record counts show whose download each stored pump holds.
    const QList<Workstation> stations{{1, 50, 20}, {70, 21, 24}, {41, 90, 28}, {110, 61, 32}};
    TestStore store;
    TestStore::createSchema();
    TestStore::forgetConnection();

    std::vector<std::unique_ptr<QProcess>> processes;
    for (const Workstation &station : stations) {
        processes.push_back(std::make_unique<QProcess>());
        PumpLoad::start(*processes.back(), QDir::currentPath(), station.first, station.last, station.records);
    }
    QMap<QString, QList<RowCounts>> downloads;
    for (qsizetype i = 0; i < stations.size(); ++i) {
        const PumpLoad::Result result = PumpLoad::finish(*processes.at(i));
        QVERIFY2(result.exitedNormally && result.exitCode == 0, qPrintable(result.errors));
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors));
        QCOMPARE(result.committed, seedsOf(stations.at(i)));
        for (int seed : result.committed) {
            const SimPump pump = PumpEncoder::samplePump(stations.at(i).records, seed);
            downloads[StoredPumps::bodyCode(pump)] << StoredPumps::expectedRows(pump);
        }
    }

    const QMap<QString, RowCounts> stored = StoredPumps::rowsByPump(store.path());
    QCOMPARE(stored.keys(), downloads.keys());
    for (auto pump = stored.cbegin(); pump != stored.cend(); ++pump)
        QVERIFY2(StoredPumps::allowedOutcomes(downloads.value(pump.key())).contains(pump.value()),
                 qPrintable(StoredPumps::describe(pump.key(), pump.value())));
}

QTEST_GUILESS_MAIN(WorkstationsTest)
#include "tst_workstations.moc"
