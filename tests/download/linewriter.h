#pragma once

#include <QByteArray>
#include <QList>

#include <thread>

class PseudoTerminal;

// Writes pieces into a pseudo-terminal from a thread of its own, so that a stream larger than the
// line's buffer cannot block the GUI thread that reads it.
class LineWriter
{
public:
    LineWriter(PseudoTerminal &pty, const QList<QByteArray> &pieces);
    ~LineWriter();
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

private:
    std::thread m_thread;
};
