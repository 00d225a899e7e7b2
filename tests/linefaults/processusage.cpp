/*
 * Takes its figures from Linux's /proc and the process CPU clock. Unreadable memory figures abort
 * the test instead of returning a value.
 */
#include "processusage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <ctime>

namespace ProcessUsage {

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status");
    // The kernel gives this in kB: "VmRSS: 1234 kB" loses its label, is cut at the space and
    // becomes 1234 * 1024 = 1263616.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    qFatal("no VmRSS in /proc/self/status");
}

QStringList openDescriptors()
{
    QStringList targets;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // The listing's own descriptor is gone again by the time it is returned.
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
        if (const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget(); !target.isEmpty())
            targets << target;
    // Sorted so that two listings compare equal whatever descriptor numbers the targets have;
    // duplicates stay in.
    targets.sort();
    return targets;
}

static qint64 cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

qint64 cpuMsWhileWaiting(int waitMs)
{
    // The clock counts from process start, so only the difference belongs to the wait.
    const qint64 before = cpuMs();
    QTest::qWait(waitMs);
    return cpuMs() - before;
}

} // namespace ProcessUsage
