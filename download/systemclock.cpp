#include "systemclock.h"

#include <QTimer>

SystemClock::SystemClock(QObject *parent) : DownloadClock(parent), m_timer(new QTimer(this))
{
    m_elapsed.start();
    connect(m_timer, &QTimer::timeout, this, &DownloadClock::ticked);
}

qint64 SystemClock::nowMs() const
{
    return m_elapsed.elapsed();
}

void SystemClock::startTicks(int intervalMs)
{
    m_timer->start(intervalMs);
}

void SystemClock::stopTicks()
{
    m_timer->stop();
}

bool SystemClock::ticking() const
{
    return m_timer->isActive();
}
