#include "delayedlink.h"

#include <QTcpSocket>
#include <QTimer>

DelayedLink::DelayedLink(QTcpSocket *client, const QString &host, quint16 port, int delayMs, QObject *parent)
    : QObject(parent), m_client(client), m_server(new QTcpSocket(this)), m_delayMs(delayMs)
{
    m_client->setParent(this);
    // Small messages must not wait for more: the delay is the only one wanted.
    for (QTcpSocket *socket : {m_client, m_server})
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_client, &QTcpSocket::readyRead, this, [this] { forward(m_client, m_server, true); });
    connect(m_server, &QTcpSocket::readyRead, this, [this] { forward(m_server, m_client, false); });
    for (QTcpSocket *socket : {m_client, m_server})
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            QTimer::singleShot(m_delayMs, Qt::PreciseTimer, this, &DelayedLink::closeBoth);
        });
    m_server->connectToHost(host, port);
}

void DelayedLink::forward(QTcpSocket *from, QTcpSocket *to, bool fromClient)
{
    const QByteArray bytes = from->readAll();
    if (bytes.isEmpty())
        return;
    if (fromClient && m_serverSpokeLast)
        ++m_turns;
    m_serverSpokeLast = !fromClient;
    // Timers of one interval fire in the order they were started, so the stream stays in order.
    QTimer::singleShot(m_delayMs, Qt::PreciseTimer, to, [to, bytes] { to->write(bytes); });
}

void DelayedLink::closeBoth()
{
    if (m_closing)
        return;
    m_closing = true;
    m_client->disconnectFromHost();
    m_server->disconnectFromHost();
    emit closed(m_turns);
    deleteLater();
}
