#pragma once

#include <QObject>

// Where a download run takes its time from: the scan tick and the waits it measures on the line.
// The program runs on the wall clock (SystemClock); tests drive a clock of their own, so that a
// wait of a minute costs them no minute. One run per clock.
class DownloadClock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Milliseconds on a scale that never goes back.
    virtual qint64 nowMs() const = 0;
    // ticked() every intervalMs from now on, the first one a whole interval away; starting again
    // starts the count again.
    virtual void startTicks(int intervalMs) = 0;
    virtual void stopTicks() = 0;
    virtual bool ticking() const = 0;

signals:
    void ticked();
};
