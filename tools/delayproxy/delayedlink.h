#pragma once

#include "linkcut.h"

#include <QObject>

#include <functional>
#include <optional>

class QTcpSocket;

// One client's connection through the proxy: what either side sends reaches the other delayMs
// later, in order. Counts the turns, each a message from the client after an answer from the
// server: the round trips the client waited for. A watched cut, once it fires, stops the passing
// and closes both sides after what was to reach the server has reached it.
class DelayedLink : public QObject
{
    Q_OBJECT
public:
    DelayedLink(QTcpSocket *client, const QString &host, quint16 port, int delayMs, QObject *parent = nullptr);

    int turns() const { return m_turns; }
    // Replaces the cut watched before, if any.
    void watch(const LinkCut &cut);
    void unwatch();

signals:
    void closed(int turns);
    void cutFired();
    // After each chunk of the client's while a cut is watched: its bytes since the watch began.
    void watchedBytes(qint64 fed);

private:
    enum class CutState {
        None,
        StatementInFlight, // answer: the chunk with TEXT is still on its way to the server
        WithholdingAnswer, // answer: the server has it; its next bytes cut the link
        Cutting,           // the close is on its way behind the last bytes passed
    };

    void fromClient();
    void fromServer();
    void countTurn(bool fromClient);
    void pass(QTcpSocket *to, const QByteArray &bytes);
    void later(const std::function<void()> &action);
    void startCut(LinkCut::Cut cut);
    void closeBoth();

    QTcpSocket *m_client;
    QTcpSocket *m_server;
    int m_delayMs;
    int m_turns = 0;
    bool m_serverSpokeLast = true;
    bool m_closing = false;
    std::optional<LinkCut> m_watch;
    CutState m_cutState = CutState::None;
};
