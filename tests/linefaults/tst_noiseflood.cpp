#include "downloadsession.h"
#include "floodwriter.h"
#include "heartbeat.h"
#include "linenoise.h"
#include "processusage.h"
#include "pseudoterminal.h"
#include "pumpencoder.h"
#include "pumptables.h"
#include "teststore.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <deque>

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;

// Between ticks the scan keeps at most one incomplete frame, and a frame is at most this long.
constexpr qint64 largestFrame = 0xFFFF;
// Bytes on their way that the writer has not counted yet: the piece being written (8 KiB at most),
// the frames after the noise (a few KiB) and what the pseudo-terminal's buffers hold (64 KiB and
// the line discipline's 4 KiB).
constexpr qint64 inFlight = 128 * KiB;
// The dialog scans at least once a second; with the heartbeat never stalled for 2 s, no scan is later than this.
constexpr qint64 tickWindowMs = 3000;
// A scan may hold up the event loop briefly, never for seconds.
constexpr qint64 largestGapMs = 2000;

// Developers may shorten the flood; the suite runs it for a full minute.
int floodSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("PUMP_FLOOD_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 60;
}

// How many bytes the writer wrote within the last window, from samples of its running count.
class RecentlyWritten
{
public:
    // The clock starts before the writer: nothing was written at time 0. Without this sample the
    // first beat's window would begin at that beat and miss what arrived before it.
    RecentlyWritten() : m_samples{{0, 0}} {}

    qint64 add(qint64 nowMs, qint64 written)
    {
        m_samples.push_back({nowMs, written});
        // Keep one sample at or before the window's start, so the difference covers the whole window.
        while (m_samples.size() > 1 && m_samples[1].first <= nowMs - tickWindowMs)
            m_samples.pop_front();
        return written - m_samples.front().second;
    }

private:
    std::deque<std::pair<qint64, qint64>> m_samples;
};

} // namespace

class NoiseFloodTest : public QObject
{
    Q_OBJECT
private slots:
    void framesAfterAFlood();
};

// Memory: the dialog's buffer P never exceeds one frame plus the arrivals since the last scan
// (checked on every beat). During a scan the buffer's spare capacity (< P), the running sums
// (4 bytes per byte, doubling: < 8P) and the cut copy (< one frame) come on top, so the process
// may grow by about 10P at the peak; 12P plus 64 MiB for Qt and the allocator is generous.
// Anything kept per received byte grows with the flood's length instead and breaks the bound.
void NoiseFloodTest::framesAfterAFlood()
{
    TestStore store;
    const int seconds = floodSeconds();
    const SimPump pump = PumpEncoder::samplePump(30, 8);
    PseudoTerminal pty;
    FloodWriter writer(pty, LineNoise::noise(2 * MiB, 8, LineNoise::flood), PumpEncoder::frames(pump).join(), std::chrono::seconds(seconds));
    // A flood of a minute of real time, scanned on the wall clock's ticks.
    DownloadSession session(DownloadSession::Time::Wall);

    const qint64 rssBefore = ProcessUsage::residentBytes();
    qint64 peakRss = rssBefore;
    qint64 peakPending = 0;
    qint64 worstExcess = std::numeric_limits<qint64>::min();
    QString worstBeat;
    QElapsedTimer clock;
    clock.start();
    RecentlyWritten recently;
    Heartbeat heartbeat([&] {
        const qint64 recent = recently.add(clock.elapsed(), writer.noiseWritten());
        const qint64 pending = session.dialog.run().pendingBytes();
        peakPending = qMax(peakPending, pending);
        const qint64 excess = pending - (largestFrame + inFlight + recent);
        if (excess > worstExcess) {
            worstExcess = excess;
            worstBeat = QStringLiteral("at %1 ms: %2 bytes pending, %3 written in the window")
                            .arg(clock.elapsed()).arg(pending).arg(recent);
        }
        peakRss = qMax(peakRss, ProcessUsage::residentBytes());
    });

    // A real event loop, as under exec(): a polling wait would read the line only every few milliseconds.
    const int timeoutMs = (seconds + 60) * 1000;
    QSignalSpy finished(&session.dialog, &QDialog::finished);
    // Waits through the whole flood for the box that ends the download.
    MessageBoxAnswer success(QMessageBox::Ok, timeoutMs);
    session.form.start(pty.slavePath(), QStringLiteral("周八"));
    writer.start();
    const bool done = finished.wait(timeoutMs);
    const qint64 rssAfter = ProcessUsage::residentBytes();
    qInfo("flood: %d s, %lld noise bytes written (%.1f MiB/s), peak pending %lld bytes, "
          "RSS before %lld KiB, peak %lld KiB, after %lld KiB, largest heartbeat gap %lld ms over %d beats",
          seconds, writer.noiseWritten(), writer.noiseWritten() / double(MiB) / seconds, peakPending,
          rssBefore / KiB, peakRss / KiB, rssAfter / KiB, heartbeat.largestGapMs(), heartbeat.beats());

    QVERIFY(!writer.failed());
    QVERIFY(writer.framesWritten());
    QVERIFY2(done, qPrintable(session.form.status->text()));
    QVERIFY(session.accepted());
    QVERIFY(success.text().startsWith(QStringLiteral("下载成功\n")));
    const QString code = QString::fromLatin1(pump.bodyCode);
    QCOMPARE(session.dialog.bodyCode(), code);
    for (const PumpTables::Table &table : PumpTables::all()) {
        const bool records = table.columns.contains(PumpTables::recordNumberColumn);
        QCOMPARE(store.count(table.name, QStringLiteral("机身码='%1'").arg(code)), records ? 30 : 1);
    }

    QVERIFY2(worstExcess <= 0, qPrintable(QStringLiteral("the buffer held %1 bytes more than one frame plus "
                                                         "the last scan interval's arrivals (%2)")
                                                         .arg(worstExcess).arg(worstBeat)));
    QVERIFY2(heartbeat.largestGapMs() < largestGapMs,
             qPrintable(QStringLiteral("the interface froze for %1 ms").arg(heartbeat.largestGapMs())));
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer keeps freed memory in quarantine, so there the process size tells nothing.
    QVERIFY2(peakRss - rssBefore <= 12 * peakPending + 64 * MiB,
             qPrintable(QStringLiteral("the process grew by %1 KiB").arg((peakRss - rssBefore) / KiB)));
#endif
}

QTEST_MAIN(NoiseFloodTest)
#include "tst_noiseflood.moc"
