#pragma once

#include "downloadclock.h"

#include <QElapsedTimer>

class QTimer;

// The wall clock: real seconds, a real timer.
class SystemClock : public DownloadClock
{
    Q_OBJECT
public:
    explicit SystemClock(QObject *parent = nullptr);

    qint64 nowMs() const override;
    void startTicks(int intervalMs) override;
    void stopTicks() override;
    bool ticking() const override;

private:
    QElapsedTimer m_elapsed;
    QTimer *m_timer;
};
