#pragma once

#include <QObject>

class QTcpSocket;

// One client's connection through the proxy: what either side sends reaches the other delayMs
// later, in order. Counts the turns, each a message from the client after an answer from the
// server: the round trips the client waited for.
class DelayedLink : public QObject
{
    Q_OBJECT
public:
    DelayedLink(QTcpSocket *client, const QString &host, quint16 port, int delayMs, QObject *parent = nullptr);

    int turns() const { return m_turns; }

signals:
    void closed(int turns);

private:
    void forward(QTcpSocket *from, QTcpSocket *to, bool fromClient);
    void closeBoth();

    QTcpSocket *m_client;
    QTcpSocket *m_server;
    int m_delayMs;
    int m_turns = 0;
    bool m_serverSpokeLast = true;
    bool m_closing = false;
};
