/*
 * Each beat restarts the same elapsed timer, so time spent in onBeat counts towards the next gap.
 */
#include "heartbeat.h"

Heartbeat::Heartbeat(std::function<void()> onBeat, int intervalMs)
{
    m_timer.setInterval(intervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this, onBeat] {
        m_largestGapMs = qMax(m_largestGapMs, m_sinceLast.restart());
        ++m_beats;
        if (onBeat)
            onBeat();
    });
    m_sinceLast.start();
    m_timer.start();
}
