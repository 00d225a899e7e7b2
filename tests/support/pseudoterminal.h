#pragma once

#include <QByteArray>
#include <QString>

// A real pseudo-terminal pair in raw mode: the program under test opens slavePath() as its
// serial port, the test writes the pump's bytes into the master side.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();

    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    bool write(const QByteArray &bytes);
    // Closing the master makes reads on the slave side fail, like a pulled cable.
    void closeMaster();

private:
    int m_master = -1;
    QString m_slavePath;
};
