#include "download.h"
#include "downloadsession.h"
#include "heartbeat.h"
#include "messageboxanswer.h"
#include "processusage.h"
#include "pseudoterminal.h"
#include "pumpencoder.h"
#include "pumptables.h"
#include "teststore.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QtTest>

namespace {

// Well past the ticks after which the scan gives up on an incomplete frame, on the session's clock.
constexpr int quietMs = (FrameScanner::staleTicks + 3) * DownloadRun::scanIntervalMs;
// A port reporting its error in a loop, or a scan spinning, would use most of a core.
constexpr qint64 idleCpuShare = 4; // at most a quarter of the wall time

const QList<QByteArray> frames = PumpEncoder::frames(PumpEncoder::samplePump(5, 3));

// The first two frames whole and the third cut in the middle of its body.
QByteArray twoFramesAndAHalf()
{
    return frames.at(0) + frames.at(1) + frames.at(2).first(frames.at(2).size() / 2);
}

// The tables exist (TestStore::createSchema), so finding them empty means something.
void verifyNothingStored(const TestStore &store)
{
    for (const PumpTables::Table &table : PumpTables::all())
        QCOMPARE(store.count(table.name), 0);
}

void verifyIdle(int waitMs)
{
    const qint64 cpuMs = ProcessUsage::cpuMsWhileWaiting(waitMs);
    QVERIFY2(cpuMs * idleCpuShare < waitMs, qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(cpuMs).arg(waitMs)));
}

// A whole download on the line through a dialog, as the user would retry.
void verifyDownloadsOn(DownloadSession &session, PseudoTerminal &pty, const TestStore &store)
{
    QVERIFY(session.run(pty.slavePath(), QString(), [&] { pty.write(frames.join()); }, {QMessageBox::Ok}));
    QVERIFY(session.accepted());
    QCOMPARE(store.count(PumpTables::bolusRecords), 5);
}

} // namespace

class BrokenLineTest : public QObject
{
    Q_OBJECT
private slots:
    void lineClosedMidFrame();
    void bytesStopMidFrame();
};

void BrokenLineTest::lineClosedMidFrame()
{
    TestStore store;
    TestStore::createSchema();
    DownloadSession session;
    {
        PseudoTerminal pty;
        QVERIFY(session.run(pty.slavePath(), QString(), [&] {
            pty.write(twoFramesAndAHalf());
            QTRY_COMPARE_WITH_TIMEOUT(session.form.progress->value(), 2, 10000);
            // The pump is gone while the third frame is half sent.
            pty.closeMaster();
        }, {}));
        QCOMPARE(session.form.status->text(), QStringLiteral("串口%1通信中断，数据未保存，请检查连线后重新下载").arg(pty.slavePath()));
    }
    QVERIFY(session.dialog.isVisible());
    QVERIFY(session.form.download->isEnabled());
    verifyIdle(2000);
    QTRY_VERIFY(session.dialog.findChildren<QSerialPort *>().isEmpty());
    verifyNothingStored(store);

    PseudoTerminal pty;
    verifyDownloadsOn(session, pty, store);
}

void BrokenLineTest::bytesStopMidFrame()
{
    TestStore store;
    TestStore::createSchema();
    PseudoTerminal pty;
    {
        DownloadSession session;
        QString statusAtTwo;
        Heartbeat heartbeat;
        const bool ended = session.run(pty.slavePath(), QString(), [&] {
            pty.write(twoFramesAndAHalf());
            QTRY_COMPARE_WITH_TIMEOUT(session.form.progress->value(), 2, 10000);
            statusAtTwo = session.form.status->text();
        }, {}, quietMs);
        QVERIFY2(!ended, "the dialog stopped waiting for the rest of the frame");
        // Read before the idle check, whose wall-clock seconds are many more on the session's clock:
        // by then the quiet-line warning would have replaced it.
        QCOMPARE(session.form.status->text(), statusAtTwo);
        QVERIFY2(heartbeat.largestGapMs() < 1000, qPrintable(QString::number(heartbeat.largestGapMs())));
        verifyIdle(2000);
        QVERIFY(session.dialog.isVisible());
        QCOMPARE(session.form.progress->value(), 2);
        verifyNothingStored(store);

        MessageBoxAnswer yes(QMessageBox::Yes); // a download is running, so closing asks first
        QTest::mouseClick(session.form.close, Qt::LeftButton);
        QVERIFY(yes.seen());
        QVERIFY(!session.dialog.isVisible());
        QCOMPARE(session.dialog.result(), int(QDialog::Rejected));
        QTRY_VERIFY(session.dialog.findChildren<QSerialPort *>().isEmpty());
        verifyNothingStored(store);
    }
    // The line was let go: a new dialog opens the same one and downloads.
    DownloadSession session;
    verifyDownloadsOn(session, pty, store);
}

QTEST_MAIN(BrokenLineTest)
#include "tst_brokenline.moc"
