#include "downloadrun.h"
#include "pseudoterminal.h"
#include "pumpencoder.h"
#include "steppedclock.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {

const QString noDataText = QStringLiteral("未收到数据，请检查连线和串口选择......");
constexpr int tickMs = DownloadRun::scanIntervalMs;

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

bool portClosed(const DownloadRun &run)
{
    const QList<QSerialPort *> ports = run.findChildren<QSerialPort *>();
    return std::none_of(ports.cbegin(), ports.cend(), [](const QSerialPort *port) { return port->isOpen(); });
}

// Writes bytes into the line and waits until the run has them all, unscanned until the next tick.
bool send(PseudoTerminal &pty, const DownloadRun &run, const QByteArray &bytes)
{
    const qint64 before = run.capture().byteCount();
    return pty.write(bytes) && QTest::qWaitFor([&] { return run.capture().byteCount() == before + bytes.size(); });
}

// A run on a clock of the test's own (time moves only when the test says so) and what it said.
struct ClockedRun {
    SteppedClock clock;
    DownloadRun run{nullptr, &clock};
    PseudoTerminal pty;
    QSignalSpy status{&run, &DownloadRun::statusChanged};
    QSignalSpy progress{&run, &DownloadRun::progressChanged};
    QSignalSpy complete{&run, &DownloadRun::complete};
    QSignalSpy interrupted{&run, &DownloadRun::interrupted};
    QSignalSpy silent{&run, &DownloadRun::silent};

    bool start()
    {
        QString error;
        const bool started = run.start(pty.slavePath(), &error);
        if (!started)
            qWarning("%s", qPrintable(error));
        return started;
    }
    bool send(const QByteArray &bytes) { return ::send(pty, run, bytes); }
};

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
    void silentLineIsGivenUp();
    void pausedRunDoesNotComplete();
};

void DownloadRunTest::wholeDownloadCompletesOnTheNextTick()
{
    ClockedRun line;
    DownloadRun &run = line.run;
    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY(line.start());
    QCOMPARE(run.state(), DownloadRun::State::Receiving);
    QVERIFY(line.clock.ticking());
    const SimPump pump = PumpEncoder::samplePump(4, 3);
    QVERIFY(line.send(PumpEncoder::frames(pump).join()));
    QCOMPARE(run.state(), DownloadRun::State::Receiving); // nothing is scanned between ticks
    line.clock.advance(tickMs);
    QCOMPARE(run.state(), DownloadRun::State::Finishing);
    QVERIFY(portClosed(run)); // at once; the object goes once the event loop runs
    QTRY_VERIFY(portGone(run));
    QCOMPARE(line.complete.count(), 0);
    line.clock.advance(tickMs);
    QCOMPARE(line.complete.count(), 1);
    QCOMPARE(run.state(), DownloadRun::State::Complete);
    QVERIFY(!line.clock.ticking());
    QStringList expected{QStringLiteral("等待接收......")};
    for (FrameKind::Code kind : {FrameKind::Identity, FrameKind::SystemParameters, FrameKind::BolusRecords,
                                 FrameKind::DailyTotalRecords, FrameKind::PrimingRecords, FrameKind::AlarmRecords})
        expected << FrameKind::progressText(kind);
    expected << QStringLiteral("接收完毕，保存中......");
    QCOMPARE(texts(line.status), expected);

    const FinishedDownload download = run.finished();
    QCOMPARE(download.data.bodyCode, QString::fromLatin1(pump.bodyCode));
    QCOMPARE(download.source, line.pty.slavePath());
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
    SteppedClock clock;
    DownloadRun run(nullptr, &clock);
    QSignalSpy interrupted(&run, &DownloadRun::interrupted);
    QSignalSpy silent(&run, &DownloadRun::silent);
    QSignalSpy progress(&run, &DownloadRun::progressChanged);
    {
        PseudoTerminal pty;
        QString error;
        QVERIFY(run.start(pty.slavePath(), &error));
        QVERIFY(send(pty, run, frames.mid(0, 3).join()));
        clock.advance(tickMs);
        QVERIFY(run.received(FrameKind::BolusRecords));
        QCOMPARE(progress.last().at(0).toInt(), 3);
        // Cut the line once the first frames are in, as a pulled cable would.
        pty.closeMaster();
        QTRY_COMPARE_WITH_TIMEOUT(interrupted.count(), 1, 10000);
    }
    QCOMPARE(run.state(), DownloadRun::State::Idle);
    QCOMPARE(progress.last().at(0).toInt(), 0);
    QVERIFY(!clock.ticking());
    // The failed port is gone, so it cannot go on reporting its error.
    QTRY_VERIFY(portGone(run));
    const DownloadLog::Entry entry = run.unsavedEntry(DownloadLog::interrupted);
    QCOMPARE(entry.result, DownloadLog::interrupted);
    QCOMPARE(entry.bodyCode, run.data().bodyCode);
    QVERIFY(entry.byteCount > 0);
    // A line that brought bytes is a broken line, not a silent one, however long it is idle.
    clock.advance(2 * DownloadRun::silentLimitMs);
    QCOMPARE(silent.count(), 0);
    QCOMPARE(interrupted.count(), 1);

    // The same run downloads again, from a fresh start.
    PseudoTerminal pty;
    QSignalSpy complete(&run, &DownloadRun::complete);
    QString error;
    QVERIFY(run.start(pty.slavePath(), &error));
    QCOMPARE(run.capture().byteCount(), 0);
    QCOMPARE(progress.last().at(0).toInt(), 0);
    QVERIFY(send(pty, run, frames.join()));
    clock.advance(2 * tickMs);
    QCOMPARE(complete.count(), 1);
    QCOMPARE(run.finished().capture.firstBytes(), frames.join());
    QCOMPARE(run.finished().data.bolusRecords.size(), 4);
}

// A cable pulled within the second after the last frame: everything is in, so it completes.
void DownloadRunTest::lineClosedAfterLastFrameStillCompletes()
{
    const SimPump pump = PumpEncoder::samplePump(4);
    const QByteArray all = PumpEncoder::frames(pump).join();
    ClockedRun line;
    DownloadRun &run = line.run;
    QVERIFY(line.start());
    // Received but not scanned yet: no tick has come.
    QVERIFY(line.send(all));
    QCOMPARE(run.pendingBytes(), all.size());
    line.pty.closeMaster();
    QTRY_COMPARE(run.state(), DownloadRun::State::Finishing);
    QCOMPARE(line.complete.count(), 0);
    line.clock.advance(tickMs);
    QCOMPARE(line.complete.count(), 1);
    QCOMPARE(line.interrupted.count(), 0);
    // All of it is there to be saved.
    const FinishedDownload download = run.finished();
    QCOMPARE(download.data.bodyCode, QString::fromLatin1(pump.bodyCode));
    QCOMPARE(download.data.bolusRecords.size(), 4);
    QCOMPARE(download.data.alarmRecords.size(), 4);
}

void DownloadRunTest::quietLineWarnsAndKeepsListening_data()
{
    QTest::addColumn<int>("framesFirst");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<qint64>("quietMs"); // how long the line stays quiet after the warning

    // Up to the last tick before a line that never sent a byte is given up.
    QTest::newRow("silent line") << 0 << noDataText
                                 << DownloadRun::silentLimitMs - DownloadRun::quietWarningMs - tickMs;
    // A pump that has sent something is waited for without a limit.
    QTest::newRow("went quiet before the alarms") << 5 << QStringLiteral("未收到：报警记录")
                                                  << 2 * DownloadRun::silentLimitMs;
}

void DownloadRunTest::quietLineWarnsAndKeepsListening()
{
    QFETCH(int, framesFirst);
    QFETCH(QString, warning);
    QFETCH(qint64, quietMs);
    const SimPump pump = PumpEncoder::samplePump(2);
    const QList<QByteArray> frames = PumpEncoder::frames(pump);
    ClockedRun line;
    DownloadRun &run = line.run;
    QVERIFY(line.start());
    QVERIFY(line.send(frames.mid(0, framesFirst).join()));
    line.clock.advance(DownloadRun::quietWarningMs - tickMs);
    QVERIFY(!texts(line.status).contains(warning));
    line.clock.advance(tickMs);
    QCOMPARE(texts(line.status).last(), warning);
    line.clock.advance(quietMs);
    QCOMPARE(texts(line.status).last(), warning);
    QCOMPARE(run.state(), DownloadRun::State::Receiving);
    QCOMPARE(line.silent.count(), 0);
    // Still listening: the rest of the pump's frames complete the download.
    QVERIFY(line.send(frames.mid(framesFirst).join()));
    line.clock.advance(2 * tickMs);
    QCOMPARE(line.complete.count(), 1);
    QCOMPARE(run.finished().data.bodyCode, QString::fromLatin1(pump.bodyCode));
}

// A line that never brings a byte ends the attempt at the limit, not as a broken line.
void DownloadRunTest::silentLineIsGivenUp()
{
    ClockedRun line;
    DownloadRun &run = line.run;
    QVERIFY(line.start());
    line.clock.advance(DownloadRun::silentLimitMs - tickMs);
    QCOMPARE(run.state(), DownloadRun::State::Receiving);
    QCOMPARE(line.silent.count(), 0);
    line.clock.advance(tickMs);
    QCOMPARE(line.silent.count(), 1);
    QCOMPARE(line.interrupted.count(), 0);
    QCOMPARE(run.state(), DownloadRun::State::Idle);
    QCOMPARE(line.progress.last().at(0).toInt(), 0);
    QVERIFY(!line.clock.ticking());
    QTRY_VERIFY(portGone(run));
    const DownloadLog::Entry entry = run.unsavedEntry(DownloadLog::noData);
    QCOMPARE(entry.result, DownloadLog::noData);
    QCOMPARE(entry.byteCount, 0);
    QVERIFY(entry.bodyCode.isEmpty());
    // The limit counts from each start: a new attempt on the same run waits the whole of it again.
    QVERIFY(line.start());
    line.clock.advance(DownloadRun::silentLimitMs - tickMs);
    QCOMPARE(run.state(), DownloadRun::State::Receiving);
    line.clock.advance(tickMs);
    QCOMPARE(line.silent.count(), 2);
}

// While the user is asked whether to close, no tick may complete behind the question.
void DownloadRunTest::pausedRunDoesNotComplete()
{
    ClockedRun line;
    DownloadRun &run = line.run;
    QVERIFY(line.start());
    run.pause();
    QVERIFY(line.send(PumpEncoder::frames(PumpEncoder::samplePump(2)).join()));
    line.clock.advance(5 * tickMs);
    QCOMPARE(line.complete.count(), 0);
    QCOMPARE(run.state(), DownloadRun::State::Receiving);
    run.resume();
    line.clock.advance(tickMs);
    QCOMPARE(run.state(), DownloadRun::State::Finishing);
    line.clock.advance(tickMs);
    QCOMPARE(line.complete.count(), 1);
}

QTEST_GUILESS_MAIN(DownloadRunTest)
#include "tst_downloadrun.moc"
