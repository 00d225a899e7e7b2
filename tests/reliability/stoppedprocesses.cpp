#include "stoppedprocesses.h"

#include "teststore.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <cerrno>
#include <csignal>

StoppedProcesses::StoppedProcesses(const QList<pid_t> &pids)
{
    for (pid_t pid : pids) {
        if (::kill(pid, SIGSTOP) == 0)
            m_pids << pid;
        else if (errno != ESRCH) // one that ended meanwhile answers nothing either
            m_problem += QStringLiteral("process %1 could not be stopped; ").arg(pid);
    }
    if (pids.isEmpty())
        m_problem = QStringLiteral("no process to stop");
}

StoppedProcesses::~StoppedProcesses()
{
    for (pid_t pid : std::as_const(m_pids))
        ::kill(pid, SIGCONT);
}

static QString dataDirectory()
{
    return TestStore::withSeparateConnection({}, [](QSqlDatabase &db) {
        QSqlQuery query(db);
        return query.exec(QStringLiteral("show data_directory")) && query.next() ? query.value(0).toString() : QString();
    });
}

// The parent's pid from /proc/PID/stat: the fourth field, after the name in parentheses.
static pid_t parentOf(const QString &pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? pid_t(fields.at(1).toInt()) : -1;
}

QList<pid_t> serverProcesses()
{
    const QString directory = dataDirectory();
    QFile pidFile(QDir(directory).filePath(QStringLiteral("postmaster.pid")));
    if (directory.isEmpty() || !pidFile.open(QIODevice::ReadOnly))
        return {};
    const pid_t postmaster = pid_t(pidFile.readLine().trimmed().toInt());
    if (postmaster <= 0)
        return {};
    QList<pid_t> pids{postmaster};
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (number && parentOf(entry) == postmaster)
            pids << pid;
    }
    return pids;
}
