#include "countingproxy.h"

#include "delayedlink.h"

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// Lives in the proxy's thread: the listening socket and the links.
class ProxyWorker : public QObject
{
public:
    ProxyWorker(const QString &host, quint16 port, int delayMs) : m_host(host), m_port(port), m_delayMs(delayMs) {}

    quint16 listen()
    {
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = m_server->nextPendingConnection()) {
                auto *link = new DelayedLink(client, m_host, m_port, m_delayMs, this);
                connect(link, &DelayedLink::closed, this, [this, link](int turns) {
                    m_closedTurns += turns;
                    m_links.removeAll(link);
                });
                m_links << link;
            }
        });
        return m_server->serverPort();
    }

    int turns() const
    {
        int sum = m_closedTurns;
        for (const QPointer<DelayedLink> &link : m_links)
            if (link)
                sum += link->turns();
        return sum;
    }

private:
    QString m_host;
    quint16 m_port;
    int m_delayMs;
    QTcpServer *m_server = nullptr;
    QList<QPointer<DelayedLink>> m_links;
    int m_closedTurns = 0;
};

CountingProxy::CountingProxy(const QString &host, quint16 port, int delayMs)
    : m_worker(new ProxyWorker(host, port, delayMs))
{
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, [this] { return m_worker->listen(); }, Qt::BlockingQueuedConnection, &m_port);
}

CountingProxy::~CountingProxy()
{
    m_thread.quit();
    m_thread.wait();
}

int CountingProxy::roundTrips() const
{
    int turns = 0;
    QMetaObject::invokeMethod(m_worker, [this] { return m_worker->turns(); }, Qt::BlockingQueuedConnection, &turns);
    return turns;
}
