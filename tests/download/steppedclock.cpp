#include "steppedclock.h"

SteppedClock::SteppedClock(QObject *parent) : DownloadClock(parent) {}

void SteppedClock::startTicks(int intervalMs)
{
    m_intervalMs = intervalMs;
    m_nextTick = m_now + intervalMs;
}

void SteppedClock::stopTicks()
{
    m_intervalMs = 0;
}

void SteppedClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    // A tick may stop or restart the ticks, or open a message box whose event loop drives the
    // clock on: the schedule is read again after every tick.
    while (ticking() && m_nextTick <= target) {
        m_now = qMax(m_now, m_nextTick);
        m_nextTick += m_intervalMs;
        emit ticked();
    }
    m_now = qMax(m_now, target);
}

void SteppedClock::runFast(std::function<qint64()> received, qint64 stepMs, int wallMs)
{
    m_driver.disconnect(this);
    connect(&m_driver, &QTimer::timeout, this, [this, received = std::move(received), stepMs] {
        const qint64 now = received();
        const bool streaming = now != m_lastReceived;
        m_lastReceived = now;
        if (!streaming)
            advance(stepMs);
    });
    m_driver.start(wallMs);
}
