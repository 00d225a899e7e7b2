#pragma once

#include "downloadcapture.h"
#include "downloadclock.h"
#include "downloadeddata.h"
#include "downloadfinish.h"
#include "framekind.h"
#include "framescanner.h"

#include <QDateTime>
#include <QObject>
#include <QSerialPort>

// One download over the serial line, without widgets: it opens the port, scans the received bytes
// once a second, keeps the capture, and says through its signals how far it is. Once all six kinds
// are in, the port is closed and, on the next tick, complete() hands the download to whoever
// finishes it. A line that brings no byte at all is given up after silentLimitMs. It never shows
// or asks anything.
class DownloadRun : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Idle,      // nothing started, or the last attempt ended
        Receiving, // port open, scanning once a second
        Finishing, // all six kinds in, port closed; the next tick completes
        Complete,  // handed over; the one who finishes it ends it with stop()
    };

    static constexpr int scanIntervalMs = 1000;
    // Long enough for any pump to have started sending once the cable is right, and for a pump
    // that has started to have sent all it will send.
    static constexpr qint64 quietWarningMs = 10000;
    // A pump sends within seconds of being told to; a minute without a single byte means the
    // cable, the port or the pump, not a slow pump.
    static constexpr qint64 silentLimitMs = 60000;

    // Times come from clock, or from the wall clock when none is given; a given clock outlives the run.
    explicit DownloadRun(QObject *parent = nullptr, DownloadClock *clock = nullptr);
    ~DownloadRun() override;

    // Opens the port at 9600 baud, 8N1, and starts listening; on failure *error says why, in Chinese.
    bool start(const QString &portName, QString *error);
    // Back to Idle, the port closed.
    void stop();
    // Holds the scan while the user is asked something, so that no tick completes behind a question.
    void pause();
    void resume();

    State state() const { return m_state; }
    bool active() const { return m_state == State::Receiving || m_state == State::Finishing; }
    QString portName() const { return m_portName; }
    const DownloadedData &data() const { return m_data; }
    const DownloadCapture &capture() const { return m_capture; }
    bool received(FrameKind::Code kind) const { return m_scanner.received(kind); }
    // Bytes received and not yet consumed by the scan.
    qsizetype pendingBytes() const { return m_scanner.pendingBytes(); }

    // The complete download, ready to be finished, its user name left to the caller.
    FinishedDownload finished() const;
    // The log row of an attempt that saved nothing, with result as its result.
    DownloadLog::Entry unsavedEntry(const QString &result) const;

signals:
    void progressChanged(int percent);
    // "正在接收…" texts as each kind is decoded, the waiting text and the quiet-line warnings.
    void statusChanged(const QString &text);
    // The line failed before all six kinds were in; the run is Idle again.
    void interrupted();
    // Not one byte came within silentLimitMs; the run is Idle again.
    void silent();
    void complete();

private:
    void enter(State next);
    void read();
    void tick();
    void scan(FrameScanner::Line line);
    void portFailed(QSerialPort::SerialPortError error);
    void releasePort();
    void updateWaitingText();

    State m_state = State::Idle;
    QSerialPort *m_port = nullptr;
    QString m_portName;
    DownloadClock *m_clock;
    qint64 m_openedAt = 0;
    qint64 m_bytesAt = -1; // when bytes last came; -1: none yet
    bool m_quietWarningShown = false;
    FrameScanner m_scanner;
    DownloadedData m_data;
    DownloadCapture m_capture;
    QDateTime m_started;
    QDateTime m_allReceived; // when the sixth kind was decoded: when the pump's clock was read
};
