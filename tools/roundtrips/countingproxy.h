#pragma once

#include <QString>
#include <QThread>

class ProxyWorker;

// A proxy on the loopback in front of the server, run in a thread of its own so that the program's
// own thread can run an action and then read how many round trips it took: every link through it
// is a DelayedLink (delayMs each way), whose turns are the round trips its client waited for.
class CountingProxy
{
public:
    CountingProxy(const QString &host, quint16 port, int delayMs);
    ~CountingProxy();

    // 0 when it could not listen.
    quint16 port() const { return m_port; }
    // The round trips of every link so far, closed or open.
    int roundTrips() const;

private:
    QThread m_thread;
    ProxyWorker *m_worker;
    quint16 m_port = 0;
};
