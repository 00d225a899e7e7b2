#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// A timer in the GUI thread meant to fire every few milliseconds: the largest gap between two
// beats is the longest time the event loop was kept from serving the user.
class Heartbeat
{
public:
    // onBeat, when given, runs on every beat (to sample figures while the loop runs).
    explicit Heartbeat(std::function<void()> onBeat = {}, int intervalMs = 50);

    qint64 largestGapMs() const { return m_largestGapMs; }
    int beats() const { return m_beats; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_largestGapMs = 0;
    int m_beats = 0;
};
