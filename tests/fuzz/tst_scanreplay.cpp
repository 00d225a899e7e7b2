#include "scanchecker.h"
#include "scanseeds.h"

#include <QDir>
#include <QtTest>

// Replays the seeds and every input the fuzzer ever failed on through the same checker.
class ScanReplayTest : public QObject
{
    Q_OBJECT
private slots:
    void seeds_data();
    void seeds();
    void regressions();
};

void ScanReplayTest::seeds_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("kinds");
    for (const ScanSeed &seed : scanSeeds())
        QTest::newRow(qPrintable(seed.name)) << seed.input << seed.kinds;
}

void ScanReplayTest::seeds()
{
    QFETCH(QByteArray, input);
    QFETCH(int, kinds);
    const ScanReport report = checkScan(input);
    QVERIFY2(report.violation.isEmpty(), qPrintable(report.violation));
    // A checker that loses frames through its own chunking would fuzz nothing useful.
    QCOMPARE(report.kindsDecoded, kinds);
}

void ScanReplayTest::regressions()
{
    const QDir dir(QStringLiteral(SCAN_REGRESSIONS_DIR));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY2(!names.isEmpty(), qPrintable("no inputs in " + dir.path()));
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        const ScanReport report = checkScan(file.readAll());
        QVERIFY2(report.violation.isEmpty(), qPrintable(name + ": " + report.violation));
    }
}

QTEST_GUILESS_MAIN(ScanReplayTest)
#include "tst_scanreplay.moc"
