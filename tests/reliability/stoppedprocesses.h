#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

// Processes stopped with SIGSTOP while this lives, continued when it goes: a server or a proxy
// that the kernel still acknowledges for, but that answers nothing.
class StoppedProcesses
{
public:
    explicit StoppedProcesses(const QList<pid_t> &pids);
    ~StoppedProcesses();
    StoppedProcesses(const StoppedProcesses &) = delete;
    StoppedProcesses &operator=(const StoppedProcesses &) = delete;

    // Empty when every process was stopped; otherwise which was not.
    QString problem() const { return m_problem; }

private:
    QList<pid_t> m_pids;
    QString m_problem;
};

// The test server's postmaster and every process it started, found through its data directory's
// postmaster.pid and /proc; empty when they cannot be found.
QList<pid_t> serverProcesses();
