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
    connect(m_client, &QTcpSocket::readyRead, this, &DelayedLink::fromClient);
    connect(m_server, &QTcpSocket::readyRead, this, &DelayedLink::fromServer);
    for (QTcpSocket *socket : {m_client, m_server})
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            // A stream that ended short of the cut passes whole.
            unwatch();
            later([this] { closeBoth(); });
        });
    m_server->connectToHost(host, port);
}

void DelayedLink::watch(const LinkCut &cut)
{
    unwatch();
    if (m_cutState == CutState::None)
        m_watch = cut;
}

void DelayedLink::unwatch()
{
    if (m_watch)
        pass(m_server, m_watch->takeHeld());
    m_watch.reset();
}

void DelayedLink::fromClient()
{
    const QByteArray bytes = m_client->readAll();
    if (bytes.isEmpty())
        return;
    countTurn(true);
    if (m_cutState != CutState::None)
        return;
    if (!m_watch) {
        pass(m_server, bytes);
        return;
    }
    const LinkCut::Step step = m_watch->feed(bytes);
    pass(m_server, step.forward);
    emit watchedBytes(m_watch->fed());
    if (step.cut != LinkCut::Cut::None) {
        m_watch.reset();
        startCut(step.cut);
        emit cutFired();
    }
}

void DelayedLink::fromServer()
{
    const QByteArray bytes = m_server->readAll();
    if (bytes.isEmpty())
        return;
    countTurn(false);
    if (m_cutState == CutState::WithholdingAnswer)
        startCut(LinkCut::Cut::Now);
    if (m_cutState == CutState::None)
        pass(m_client, bytes);
}

void DelayedLink::countTurn(bool fromClient)
{
    if (fromClient && m_serverSpokeLast)
        ++m_turns;
    m_serverSpokeLast = !fromClient;
}

void DelayedLink::pass(QTcpSocket *to, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        later([to, bytes] { to->write(bytes); });
}

void DelayedLink::later(const std::function<void()> &action)
{
    // Timers of one interval fire in the order they were started, so the stream stays in order
    // and a cut or close comes behind the bytes passed before it.
    QTimer::singleShot(m_delayMs, Qt::PreciseTimer, this, action);
}

void DelayedLink::startCut(LinkCut::Cut cut)
{
    if (cut == LinkCut::Cut::AfterAnswer) {
        m_cutState = CutState::StatementInFlight;
        later([this] { m_cutState = CutState::WithholdingAnswer; });
        return;
    }
    m_cutState = CutState::Cutting;
    later([this] { closeBoth(); });
}

void DelayedLink::closeBoth()
{
    if (m_closing)
        return;
    m_closing = true;
    for (QTcpSocket *socket : {m_client, m_server}) {
        // The link is deleted next: what is passed must leave now.
        socket->flush();
        socket->disconnectFromHost();
    }
    emit closed(m_turns);
    deleteLater();
}
