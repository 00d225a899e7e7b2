#pragma once

#include "downloadclock.h"

#include <QTimer>

#include <functional>

// A download clock that moves only when driven: advance() moves it on and ticks at every point
// that falls due on the way. runFast() lets it move by itself, a tick's worth of clock time for a
// few milliseconds of wall time, for tests that drive the dialog like a user and only wait.
class SteppedClock : public DownloadClock
{
    Q_OBJECT
public:
    explicit SteppedClock(QObject *parent = nullptr);

    qint64 nowMs() const override { return m_now; }
    void startTicks(int intervalMs) override;
    void stopTicks() override;
    bool ticking() const override { return m_intervalMs > 0; }

    void advance(qint64 ms);
    // stepMs of clock time every wallMs of wall time, for as long as the event loop runs. While
    // received() grows the clock holds: bytes that stream in take no time of the run's, so that a
    // stream a pseudo-terminal needs seconds for is neither timed out nor cut into stale frames.
    void runFast(std::function<qint64()> received, qint64 stepMs = 1000, int wallMs = 20);

private:
    qint64 m_now = 0;
    qint64 m_nextTick = 0;
    int m_intervalMs = 0; // 0: not ticking
    QTimer m_driver;
    qint64 m_lastReceived = -1;
};
