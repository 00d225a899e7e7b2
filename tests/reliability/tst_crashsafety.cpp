/*
 * Kills the process that saves pumps at 40 moments spread over a run, and checks after each kill
 * that a pump has either the rows of a complete save or the rows it had before. One unkilled run
 * measures the time and fills the store, and its row counts are the first baseline. After a kill
 * the journal is looked at first, then the file is opened and counted, and those counts become the
 * baseline for the next kill.
 */
#include "pumploadprocess.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtTest>

using StoredPumps::RowCounts;

namespace {

constexpr int pumps = 6;
// Shares no factor with the 7 in the delay below, so the 40 kills hit 40 different moments. With a
// run of 2000 ms, kill 0 waits 10 ms, kill 1 waits 360 ms and kill 6 (42 % 40 = 2) waits 110 ms.
constexpr int kills = 40;
// Each run saves another record count, so an overwrite cut short is told apart from one that finished.
const QList<int> recordCounts{5000, 3000, 4000};

QString bodyCode(int seed)
{
    // The code has to depend on the seed alone: pumps saved with thousands of records are looked
    // up under it.
    return StoredPumps::bodyCode(PumpEncoder::samplePump(0, seed));
}

} // namespace

class CrashSafetyTest : public QObject
{
    Q_OBJECT
private slots:
    void killedSavesLeaveEveryPumpWholeOrAsBefore();
};

void CrashSafetyTest::killedSavesLeaveEveryPumpWholeOrAsBefore()
{
    TestStore store;
    const QString folder = QDir::currentPath();
    // An unkilled run of the largest saves tells how long a run lasts, so the kills spread over it.
    QElapsedTimer clock;
    clock.start();
    const PumpLoad::Result calibration = PumpLoad::run(folder, 1, pumps, recordCounts.first());
    const qint64 runMs = clock.elapsed();
    QVERIFY2(calibration.exitCode == 0 && calibration.committed.size() == pumps, qPrintable(calibration.errors));

    // Row counts per pump before the coming kill; a pump missing here counts as zero rows in all
    // tables.
    QMap<QString, RowCounts> before = StoredPumps::rowsByPump(store.path());
    int killedInsideWrite = 0, pumpsChecked = 0, partial = 0, replaced = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const int records = recordCounts.at(kill % recordCounts.size());
        // Every third run starts empty, so saves of new pumps are cut too, not only overwrites.
        if (kill % 3 == 1) {
            QVERIFY(QFile::remove(store.path()));
            before.clear();
        }
        // Evenly spread over a run, in an order that jumps about.
        const qint64 delayMs = runMs * ((kill * 7) % kills) / kills + 10;
        QProcess process;
        PumpLoad::start(process, folder, 1, pumps, records);
        QVERIFY(process.waitForStarted());
        QThread::msleep(quint64(delayMs));
        process.kill();
        const PumpLoad::Result result = PumpLoad::finish(process);
        // Must come before the file is opened, as opening it rolls the journal back. A missing
        // journal has size 0 and adds nothing.
        killedInsideWrite += QFileInfo(store.path(QStringLiteral("db.mdb-journal"))).size() > 0;

        const QString integrity = StoredPumps::integrity(store.path());
        QVERIFY2(integrity == QStringLiteral("ok"), qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(integrity)));
        const QMap<QString, RowCounts> after = StoredPumps::rowsByPump(store.path());
        QStringList known;
        for (int seed = 1; seed <= pumps; ++seed) {
            const QString code = bodyCode(seed);
            known << code;
            const RowCounts whole = StoredPumps::expectedRows(PumpEncoder::samplePump(records, seed));
            const RowCounts now = after.value(code, RowCounts(whole.size(), 0));
            const RowCounts old = before.value(code, RowCounts(whole.size(), 0));
            ++pumpsChecked;
            // Kill 0 saves the 5000 records the calibration run already stored, so whole rows
            // alone do not prove a replacement; the counts must also differ from the old ones.
            replaced += now == whole && now != old;
            if (now != whole && now != old) {
                ++partial;
                qWarning() << "kill" << kill << "partial" << StoredPumps::describe(code, now);
            }
            // A save reported before the kill has to survive it, so here the old rows are no
            // longer an acceptable result.
            if (result.committed.contains(seed))
                QVERIFY2(now == whole, qPrintable(QStringLiteral("kill %1: reported committed, stored %2")
                                                      .arg(kill)
                                                      .arg(StoredPumps::describe(code, now))));
        }
        // The loop over seeds would not notice rows stored under a code that belongs to none of
        // them.
        for (const QString &code : after.keys())
            QVERIFY2(known.contains(code), qPrintable(code));
        before = after;
    }
    qInfo("crash safety: %d kills (%d inside a write transaction), %d pumps checked, %d replaced whole, "
          "%d partial pumps found",
          kills, killedInsideWrite, pumpsChecked, replaced, partial);
    // Compared after the loop, so all partial pumps are logged before the test fails.
    QCOMPARE(partial, 0);
    QVERIFY2(killedInsideWrite > 0, "no kill landed inside a save, so nothing was tested");

    // The store goes on working after all those kills.
    const PumpLoad::Result last = PumpLoad::run(folder, 1, pumps, recordCounts.last());
    QVERIFY2(last.exitCode == 0 && last.committed.size() == pumps, qPrintable(last.errors));
    const QMap<QString, RowCounts> stored = StoredPumps::rowsByPump(store.path());
    for (int seed = 1; seed <= pumps; ++seed)
        QCOMPARE(stored.value(bodyCode(seed)),
                 StoredPumps::expectedRows(PumpEncoder::samplePump(recordCounts.last(), seed)));
}

QTEST_MAIN(CrashSafetyTest)
#include "tst_crashsafety.moc"
