/*
 * Finds the local PostgreSQL cluster by its port and runs pg_ctlcluster on it. The constructor
 * sets either version and name or the reason they are missing, so missing() must be empty before
 * control() is called.
 */
#include "servercluster.h"

#include <QDebug>
#include <QProcess>
#include <QStringList>

ServerCluster::ServerCluster()
{
    const QString port = qEnvironmentVariable("PGPORT", QStringLiteral("5432"));
    QProcess list;
    list.start(QStringLiteral("pg_lsclusters"), {QStringLiteral("--no-header")});
    if (!list.waitForFinished(10000) || list.exitCode() != 0) {
        m_missing = QStringLiteral("pg_lsclusters is not available");
        return;
    }
    // Columns: version, name, port, status, owner, data directory, log file.
    for (const QString &line : QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // Columns are padded with blanks, so runs of them are reduced to one before splitting. The
        // empty text after the last newline gives a single field, which the size check skips.
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 2 && fields.at(2) == port) {
            m_version = fields.at(0);
            m_name = fields.at(1);
            return;
        }
    }
    m_missing = QStringLiteral("no local cluster on port %1").arg(port);
}

bool ServerCluster::control(const QString &action) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments;
    // The mode says how to end sessions, so it is passed for stop and restart but not for start.
    if (action != QLatin1String("start"))
        arguments << QStringLiteral("--mode") << QStringLiteral("fast");
    arguments << m_version << m_name << action;
    process.start(QStringLiteral("pg_ctlcluster"), arguments);
    const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        qWarning() << "pg_ctlcluster" << arguments << process.readAll();
    return ok;
}
