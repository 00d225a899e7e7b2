#include "downloadsession.h"
#include "logtables.h"
#include "processusage.h"
#include "pseudoterminal.h"
#include "pumpcolumns.h"
#include "pumptables.h"
#include "soakplan.h"
#include "teststore.h"

#include <QLabel>
#include <QProgressBar>
#include <QSerialPort>
#include <QThreadPool>
#include <QtTest>

#include <cstdio>
#include <map>

namespace {

// PUMP_SOAK_DOWNLOADS=1000 is the long form; the test command runs the short one.
constexpr int shortSoak = 50;
// Memory is compared from here on: the first downloads warm caches, fonts and the database.
constexpr int warmDownloads = 100;
// Growth allowed between the warm point and the end of the long form.
constexpr qint64 flatBytes = 16 * 1024 * 1024;
// A fixed seed, so that a failing download can be run again.
constexpr quint32 soakSeed = 20261216;
// Enough for the stale ticks when noise holds a fake header with a long length.
constexpr int downloadTimeoutMs = 30000;

int soakDownloads()
{
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("PUMP_SOAK_DOWNLOADS", &ok);
    return ok && wanted > 0 ? wanted : shortSoak;
}

// How many rows each body code has in a table; the body code is every table's first column.
std::map<QString, int> rowsPerPump(const TestStore &store, const QString &table)
{
    std::map<QString, int> counts;
    for (const QStringList &row : store.rows(table))
        ++counts[row.value(RecordColumn::BodyCode)];
    return counts;
}

// The dialog's work in the global thread pool starts two threads (each with an eventfd) that
// would leave only after 30 idle seconds; ended first, so that only what a download leaves counts.
QStringList settledDescriptors()
{
    QThreadPool::globalInstance()->waitForDone();
    return ProcessUsage::openDescriptors();
}

} // namespace

class DownloadSoakTest : public QObject
{
    Q_OBJECT
public:
    DownloadSoakTest()
    {
        // QtTest ends a test function after five minutes; the long form needs longer. Read by
        // QtTest only once the tests run, so set here, before.
        if (soakDownloads() > shortSoak && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(qint64(soakDownloads()) * downloadTimeoutMs));
    }

private slots:
    void downloadsInARow();

private:
    void completeDownload(const SoakDownload &planned, int index);
    void pulledDownload(const SoakDownload &planned, int index);
};

void DownloadSoakTest::completeDownload(const SoakDownload &planned, int index)
{
    PseudoTerminal pty;
    DownloadSession session;
    QVERIFY2(session.run(pty.slavePath(), QStringLiteral("护士"), [&] { pty.write(planned.bytes); },
                         {QMessageBox::Ok}, downloadTimeoutMs),
             qPrintable(QStringLiteral("download %1 never ended").arg(index)));
    QVERIFY2(session.accepted(), qPrintable(QStringLiteral("download %1: %2").arg(index).arg(session.form.status->text())));
    QVERIFY(session.boxes().at(0).text().startsWith(QStringLiteral("下载成功\n")));
}

void DownloadSoakTest::pulledDownload(const SoakDownload &planned, int index)
{
    DownloadSession session;
    QString port;
    {
        PseudoTerminal pty;
        port = pty.slavePath();
        QVERIFY2(session.run(port, QStringLiteral("护士"), [&] {
            pty.write(planned.bytes.first(planned.pullAt));
            QTRY_COMPARE_WITH_TIMEOUT(session.form.progress->value(), planned.framesBeforePull, downloadTimeoutMs);
            pty.closeMaster();
        }, {}, downloadTimeoutMs), qPrintable(QStringLiteral("pulled download %1 never ended").arg(index)));
    }
    QVERIFY(session.dialog.isVisible());
    QCOMPARE(session.form.status->text(), QStringLiteral("串口%1通信中断，数据未保存，请检查连线后重新下载").arg(port));
    QTRY_VERIFY(session.dialog.findChildren<QSerialPort *>().isEmpty());
}

void DownloadSoakTest::downloadsInARow()
{
    TestStore store;
    TestStore::createSchema();
    const int downloads = soakDownloads();
    const QStringList descriptorsBefore = settledDescriptors();

    QRandomGenerator random(soakSeed);
    std::map<QString, const SoakDownload> completed;
    int pulled = 0;
    qint64 warmRss = 0;
    const qint64 startRss = ProcessUsage::residentBytes();
    for (int i = 0; i < downloads; ++i) {
        const SoakDownload planned = soakDownload(random, i);
        if (planned.pullAt < 0) {
            completeDownload(planned, i);
            completed.emplace(QString::fromLatin1(planned.pump.bodyCode), planned);
        } else {
            pulledDownload(planned, i);
            ++pulled;
        }
        if (QTest::currentTestFailed())
            return;
        if (i + 1 == warmDownloads)
            warmRss = ProcessUsage::residentBytes();
    }
    const qint64 endRss = ProcessUsage::residentBytes();
    // Not qInfo: QtTest drops every message after its 2,000th warning, and each dialog shown on
    // the offscreen platform warns about size hints.
    std::fprintf(stderr, "%d downloads, %d pulled mid frame; RSS %lld KiB at the start, %lld KiB at the end\n",
                 downloads, pulled, startRss / 1024, endRss / 1024);
    if (warmRss > 0)
        std::fprintf(stderr, "RSS %lld KiB after download %d, %lld KiB after download %d\n", warmRss / 1024,
                     warmDownloads, endRss / 1024, downloads);

    // Each completed pump once with all its records, no pulled one at all.
    const struct {
        const QString &table;
        QList<SimRecord> SimPump::*records; // null: one row per pump
    } tables[] = {{PumpTables::parameters, nullptr},
                  {PumpTables::basalRates, nullptr},
                  {PumpTables::registration, nullptr},
                  {PumpTables::bolusRecords, &SimPump::bolusRecords},
                  {PumpTables::dailyTotalRecords, &SimPump::dailyTotalRecords},
                  {PumpTables::primingRecords, &SimPump::primingRecords},
                  {PumpTables::alarmRecords, &SimPump::alarmRecords}};
    for (const auto &table : tables) {
        std::map<QString, int> stored = rowsPerPump(store, table.table);
        for (const auto &[bodyCode, planned] : completed) {
            const int expected = table.records ? int((planned.pump.*table.records).size()) : 1;
            QVERIFY2(stored[bodyCode] == expected, qPrintable(QStringLiteral("%1: %2 rows of %3, %4 expected")
                                                                 .arg(table.table)
                                                                 .arg(stored[bodyCode])
                                                                 .arg(bodyCode)
                                                                 .arg(expected)));
        }
        for (const auto &[bodyCode, rows] : stored)
            QVERIFY2(rows == 0 || completed.count(bodyCode), qPrintable(table.table + ": rows of " + bodyCode));
    }

    // The download log holds every attempt once, with its outcome.
    QCOMPARE(store.count(LogTables::downloads, QStringLiteral("结果='新泵保存'")), int(completed.size()));
    QCOMPARE(store.count(LogTables::downloads, QStringLiteral("结果='通信中断'")), pulled);
    QCOMPARE(store.count(LogTables::downloads), downloads);

    const QStringList descriptorsAfter = settledDescriptors();
    QVERIFY2(descriptorsAfter == descriptorsBefore,
             qPrintable(QStringLiteral("open before: %1; after: %2").arg(descriptorsBefore.join(' '), descriptorsAfter.join(' '))));
    if (warmRss > 0)
        QVERIFY2(endRss - warmRss < flatBytes,
                 qPrintable(QStringLiteral("grew by %1 KiB after download %2").arg((endRss - warmRss) / 1024).arg(warmDownloads)));
}

QTEST_MAIN(DownloadSoakTest)
#include "tst_downloadsoak.moc"
