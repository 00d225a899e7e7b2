#include "downloadrun.h"
#include "pseudoterminal.h"
#include "pumpencoder.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

const QString noDataText = QStringLiteral("未收到数据，请检查连线和串口选择......");
// The quiet-line warnings come after ten seconds of silence.
constexpr int quietWaitMs = 20000;

// The texts the run said, in order.
QStringList texts(const QSignalSpy &spy)
{
    QStringList said;
    for (const QList<QVariant> &arguments : spy)
        said << arguments.at(0).toString();
    return said;
}

bool portGone(const DownloadRun &run)
{
    return run.findChildren<QSerialPort *>().isEmpty();
}

} // namespace

// The serial side of a download, driven without any window.
class DownloadRunTest : public QObject
{
    Q_OBJECT
private slots:
    void wholeDownloadCompletesOnTheNextTick();
    void portThatCannotOpenSaysWhy();
    void lineInterruptedMidDownload();
    void lineClosedAfterLastFrameStillCompletes();
    void quietLineWarnsAndKeepsListening_data();
    void quietLineWarnsAndKeepsListening();
    void pausedRunDoesNotComplete();
};

void DownloadRunTest::wholeDownloadCompletesOnTheNextTick()
{
    PseudoTerminal pty;
    DownloadRun run;
    QSignalSpy status(&run, &DownloadRun::statusChanged);
    QSignalSpy complete(&run, &DownloadRun::complete);
    QString error;
    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY2(run.start(pty.slavePath(), &error), qPrintable(error));
    QCOMPARE(run.state(), DownloadRun::State::Receiving);
    const SimPump pump = PumpEncoder::samplePump(4, 3);
    pty.write(PumpEncoder::frames(pump).join());
    QTRY_COMPARE_WITH_TIMEOUT(run.state(), DownloadRun::State::Finishing, 5000);
    QVERIFY(portGone(run));
    QCOMPARE(complete.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 5000);
    QCOMPARE(run.state(), DownloadRun::State::Complete);
    QStringList expected{QStringLiteral("等待接收......")};
    for (FrameKind::Code kind : {FrameKind::Identity, FrameKind::SystemParameters, FrameKind::BolusRecords,
                                 FrameKind::DailyTotalRecords, FrameKind::PrimingRecords, FrameKind::AlarmRecords})
        expected << FrameKind::progressText(kind);
    expected << QStringLiteral("接收完毕，保存中......");
    QCOMPARE(texts(status), expected);

    const FinishedDownload download = run.finished();
    QCOMPARE(download.data.bodyCode, QString::fromLatin1(pump.bodyCode));
    QCOMPARE(download.source, pty.slavePath());
    QCOMPARE(download.capture.byteCount(), PumpEncoder::frames(pump).join().size());
    // The pump's clock is judged against when its frames arrived, not when the save ran.
    QVERIFY(download.clockReference.has_value());
    QVERIFY(*download.clockReference >= before && *download.clockReference <= QDateTime::currentDateTime());
    run.stop();
    QCOMPARE(run.state(), DownloadRun::State::Idle);
}

void DownloadRunTest::portThatCannotOpenSaysWhy()
{
    DownloadRun run;
    QString error;
    QVERIFY(!run.start(QStringLiteral("/dev/ttyNoSuchPort"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(run.state(), DownloadRun::State::Idle);
    QTRY_VERIFY(portGone(run));
}

void DownloadRunTest::lineInterruptedMidDownload()
{
    const QList<QByteArray> frames = PumpEncoder::frames(PumpEncoder::samplePump(4));
    DownloadRun run;
    QSignalSpy interrupted(&run, &DownloadRun::interrupted);
    QSignalSpy progress(&run, &DownloadRun::progressChanged);
    {
        PseudoTerminal pty;
        QString error;
        QVERIFY(run.start(pty.slavePath(), &error));
        pty.write(frames.mid(0, 3).join());
        QTRY_VERIFY_WITH_TIMEOUT(run.received(FrameKind::BolusRecords), 10000);
        // Cut the line once the first frames are in, as a pulled cable would.
        pty.closeMaster();
        QTRY_COMPARE_WITH_TIMEOUT(interrupted.count(), 1, 10000);
    }
    QCOMPARE(run.state(), DownloadRun::State::Idle);
    QCOMPARE(progress.last().at(0).toInt(), 0);
    QVERIFY(!run.findChild<QTimer *>()->isActive());
    // The failed port is gone, so it cannot go on reporting its error.
    QTRY_VERIFY(portGone(run));
    const DownloadLog::Entry entry = run.unsavedEntry(DownloadLog::interrupted);
    QCOMPARE(entry.result, DownloadLog::interrupted);
    QCOMPARE(entry.bodyCode, run.data().bodyCode);
    QVERIFY(entry.byteCount > 0);

    // The same run downloads again, from a fresh start.
    PseudoTerminal pty;
    QSignalSpy complete(&run, &DownloadRun::complete);
    QString error;
    QVERIFY(run.start(pty.slavePath(), &error));
    QCOMPARE(run.capture().byteCount(), 0);
    pty.write(frames.join());
    QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 10000);
    QCOMPARE(run.finished().capture.firstBytes(), frames.join());
}

// A cable pulled within the second after the last frame: everything is in, so it completes.
void DownloadRunTest::lineClosedAfterLastFrameStillCompletes()
{
    const QByteArray all = PumpEncoder::frames(PumpEncoder::samplePump(4)).join();
    PseudoTerminal pty;
    DownloadRun run;
    QSignalSpy interrupted(&run, &DownloadRun::interrupted);
    QSignalSpy complete(&run, &DownloadRun::complete);
    QString error;
    QVERIFY(run.start(pty.slavePath(), &error));
    pty.write(all);
    // Received but not scanned yet: the scan runs once a second.
    QTRY_VERIFY_WITH_TIMEOUT(run.pendingBytes() == all.size(), 500);
    pty.closeMaster();
    QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 5000);
    QCOMPARE(interrupted.count(), 0);
}

void DownloadRunTest::quietLineWarnsAndKeepsListening_data()
{
    QTest::addColumn<int>("framesFirst");
    QTest::addColumn<QString>("warning");
    QTest::newRow("silent line") << 0 << noDataText;
    QTest::newRow("went quiet before the alarms") << 5 << QStringLiteral("未收到：报警记录");
}

void DownloadRunTest::quietLineWarnsAndKeepsListening()
{
    QFETCH(int, framesFirst);
    QFETCH(QString, warning);
    const QList<QByteArray> frames = PumpEncoder::frames(PumpEncoder::samplePump(2));
    PseudoTerminal pty;
    DownloadRun run;
    QSignalSpy status(&run, &DownloadRun::statusChanged);
    QSignalSpy complete(&run, &DownloadRun::complete);
    QString error;
    QVERIFY(run.start(pty.slavePath(), &error));
    pty.write(frames.mid(0, framesFirst).join());
    QTRY_VERIFY_WITH_TIMEOUT(texts(status).contains(warning), quietWaitMs);
    QCOMPARE(run.state(), DownloadRun::State::Receiving);
    // Still listening: the rest of the pump's frames complete the download.
    pty.write(frames.mid(framesFirst).join());
    QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 5000);
}

// While the user is asked whether to close, no tick may complete behind the question.
void DownloadRunTest::pausedRunDoesNotComplete()
{
    PseudoTerminal pty;
    DownloadRun run;
    QSignalSpy complete(&run, &DownloadRun::complete);
    QString error;
    QVERIFY(run.start(pty.slavePath(), &error));
    run.pause();
    pty.write(PumpEncoder::frames(PumpEncoder::samplePump(2)).join());
    QTest::qWait(2500);
    QCOMPARE(complete.count(), 0);
    QCOMPARE(run.state(), DownloadRun::State::Receiving);
    run.resume();
    QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 5000);
}

QTEST_GUILESS_MAIN(DownloadRunTest)
#include "tst_downloadrun.moc"
