#pragma once

#include <QProcess>
#include <QStringList>

// The pump simulator as a separate program, playing one pump on a new pseudo-terminal.
class SimulatorProcess
{
public:
    // Starts it and waits for the pseudo-terminal's path on its first line; empty on failure.
    QString start(const QStringList &options);
    // True once it has ended by itself with exit code 0 (it ends when the reader lets go of the line).
    bool endedWell(int timeoutMs);

private:
    QProcess m_process;
};
