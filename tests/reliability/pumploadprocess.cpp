/*
 * Runs the pumpload tool and turns its output into a Result. start() returns at once, so a test
 * can act while the tool is writing; finish() must follow on the same QProcess, and run() does
 * both in turn.
 */
#include "pumploadprocess.h"

namespace PumpLoad {

QString program()
{
    return QStringLiteral(PUMPLOAD_PATH);
}

QStringList arguments(int first, int last, int recordsPerKind)
{
    return {QString::number(first), QString::number(last), QString::number(recordsPerKind)};
}

void start(QProcess &process, const QString &folder, int first, int last, int recordsPerKind)
{
    process.setWorkingDirectory(folder);
    // On a test server, the other process saves there too.
    if (!qEnvironmentVariableIsEmpty("PUMP_TEST_DATABASE")) {
        // Begins with the full system environment, because setting one replaces what the child
        // would inherit.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PUMP_DATABASE"), qEnvironmentVariable("PUMP_TEST_DATABASE"));
        process.setProcessEnvironment(environment);
    }
    process.start(program(), arguments(first, last, recordsPerKind));
}

Result finish(QProcess &process)
{
    Result result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits again so that the killed process has ended before its status and output are read.
        process.waitForFinished();
    }
    // A process that never started still has the status NormalExit, so that error is checked
    // separately.
    result.exitedNormally = process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::FailedToStart;
    result.exitCode = process.exitCode();
    QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    lines.removeLast(); // what follows the last newline is no whole report
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        bool ok = false;
        const int seed = fields.first().toInt(&ok);
        // A report is a seed and one more field; other lines are ignored.
        if (ok && fields.size() == 2)
            result.committed << seed;
    }
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

Result run(const QString &folder, int first, int last, int recordsPerKind)
{
    QProcess process;
    start(process, folder, first, last, recordsPerKind);
    return finish(process);
}

} // namespace PumpLoad
