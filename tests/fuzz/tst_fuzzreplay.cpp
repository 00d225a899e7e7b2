/*
 * Runs five checkers over stored inputs, one pair of slots for each. A _data slot fills the table
 * through addInputs, first the built-in seeds and then the files of a regression folder; Qt Test
 * then calls the slot of the same name once per row. A checker returns an empty string when all is
 * well, otherwise the text that fails the row.
 */
#include "capturechecker.h"
#include "copyfilechecker.h"
#include "inputseeds.h"
#include "pumpjsonchecker.h"
#include "pumpseeds.h"
#include "rowchecker.h"
#include "urlchecker.h"

#include <QDir>
#include <QtTest>

// Replays the row, pump file, database URL, capture and copy-file fuzzers' seeds and every input they ever failed on.
class FuzzReplayTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the table by name: rows_data() serves rows(), so the two have to be renamed
    // together.
    void rows_data();
    void rows();
    void pumpFiles_data();
    void pumpFiles();
    void databaseUrls_data();
    void databaseUrls();
    void captures_data();
    void captures();
    void copyFiles_data();
    void copyFiles();
};

namespace {

// The seeds, then each file of the target's regression folder (none yet is no error).
void addInputs(const QList<FuzzSeed> &seeds, const QString &regressions)
{
    // The column name is what QFETCH looks up, so it must match the variable "input" in the test
    // slots.
    QTest::addColumn<QByteArray>("input");
    for (const FuzzSeed &seed : seeds)
        QTest::newRow(qPrintable(seed.name)) << seed.input;
    // A folder that does not exist lists no files, which leaves just the seeds. Sorting by name
    // keeps the row order stable.
    const QDir dir(regressions);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        // On failure QVERIFY2 returns from this helper, so the files after it get no row.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QTest::newRow(qPrintable(name)) << file.readAll();
    }
}

} // namespace

void FuzzReplayTest::rows_data()
{
    // The folder macro has to expand to a string literal, or QStringLiteral does not compile.
    addInputs(rowSeeds(), QStringLiteral(ROW_REGRESSIONS_DIR));
}

void FuzzReplayTest::rows()
{
    QFETCH(QByteArray, input);
    const QString violation = checkRows(input);
    QVERIFY2(violation.isEmpty(), qPrintable(violation));
}

void FuzzReplayTest::pumpFiles_data()
{
    addInputs(pumpFileSeeds(), QStringLiteral(PUMPFILE_REGRESSIONS_DIR));
}

void FuzzReplayTest::pumpFiles()
{
    QFETCH(QByteArray, input);
    const QString violation = checkPumpJson(input);
    QVERIFY2(violation.isEmpty(), qPrintable(violation));
}

void FuzzReplayTest::databaseUrls_data()
{
    addInputs(urlSeeds(), QStringLiteral(URL_REGRESSIONS_DIR));
}

void FuzzReplayTest::databaseUrls()
{
    QFETCH(QByteArray, input);
    const QString violation = checkDatabaseUrl(input);
    QVERIFY2(violation.isEmpty(), qPrintable(violation));
}

void FuzzReplayTest::captures_data()
{
    addInputs(captureSeeds(), QStringLiteral(CAPTURE_REGRESSIONS_DIR));
}

void FuzzReplayTest::captures()
{
    QFETCH(QByteArray, input);
    const QString violation = checkCapture(input);
    QVERIFY2(violation.isEmpty(), qPrintable(violation));
}

void FuzzReplayTest::copyFiles_data()
{
    addInputs(copyFileSeeds(), QStringLiteral(COPYFILE_REGRESSIONS_DIR));
}

void FuzzReplayTest::copyFiles()
{
    QFETCH(QByteArray, input);
    const QString violation = checkCopyFile(input);
    QVERIFY2(violation.isEmpty(), qPrintable(violation));
}

QTEST_GUILESS_MAIN(FuzzReplayTest)
#include "tst_fuzzreplay.moc"
