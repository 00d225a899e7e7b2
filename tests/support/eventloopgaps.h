#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest time the thread that makes this went without running its timers, from then on: a
// window whose thread is busy elsewhere neither draws itself nor answers.
class EventLoopGaps
{
public:
    EventLoopGaps();

    qint64 longestMs() const { return m_longestMs; }
    // Forgets the time since the last tick: a pause of the test's own.
    void skip() { m_sinceTick.restart(); }

private:
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_longestMs = 0;
};
