#include "processmemory.h"

#include <QFile>
#include <QProcess>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static double statusMiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

double residentMiB()
{
    return statusMiB("VmRSS:");
}

double peakResidentMiB()
{
    return statusMiB("VmHWM:");
}

// A child's peak resident size counts what its parent held when it was made (the kernel keeps
// the larger of the two across exec), so the program is started from a fresh, small copy of this
// one, which reports the figure on its standard output.
int runMeasuredChild(char **argv)
{
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return 127;
    // Linux gives the largest resident size in KiB.
    std::printf("%ld\n", usage.ru_maxrss);
    return WEXITSTATUS(status);
}

ChildRun runChild(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("/proc/self/exe"), QStringList{QString::fromLatin1(measureChildOption), program} + arguments);
    ChildRun run;
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.peakResidentMiB = process.readAllStandardOutput().trimmed().toDouble() / 1024;
    return run;
}
