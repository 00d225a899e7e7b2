#include "cuttingproxy.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QRegularExpression>

static constexpr int waitMs = 10000;

CuttingProxy::CuttingProxy()
{
    const QString host = qEnvironmentVariable("PGHOST", QStringLiteral("localhost"));
    const QString target = host.startsWith(QLatin1Char('/')) ? QStringLiteral("localhost") : host;
    // A port of the dynamic range, tried again if taken.
    for (int attempt = 0; attempt < 5 && !m_port; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(49152, 65000));
        m_output.clear();
        m_process.start(QStringLiteral(DELAYPROXY_PATH),
                        {QString::number(port), target, qEnvironmentVariable("PGPORT", QStringLiteral("5432")),
                         QStringLiteral("0")});
        if (waitForLine(QStringLiteral("listening on "))) {
            m_port = port;
        } else {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    if (!m_port)
        m_problem = QStringLiteral("delayproxy did not listen: ") + m_output + m_process.readAllStandardError();
}

CuttingProxy::~CuttingProxy()
{
    m_process.kill();
    m_process.waitForFinished();
}

DatabaseUrl CuttingProxy::url(const DatabaseUrl &server) const
{
    DatabaseUrl url = server;
    url.host = QStringLiteral("localhost");
    url.port = m_port;
    return url;
}

bool CuttingProxy::waitForLine(const QString &start)
{
    const QDeadlineTimer deadline(waitMs);
    const QRegularExpression line(QStringLiteral("(^|\\n)") + QRegularExpression::escape(start));
    while (!m_output.contains(line)) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(100);
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    }
    return true;
}

bool CuttingProxy::arm(const QString &rule)
{
    m_process.write((rule + QLatin1Char('\n')).toUtf8());
    return waitForLine(QStringLiteral("armed: ") + rule);
}

bool CuttingProxy::fired()
{
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    return m_output.contains(QStringLiteral("cut: "));
}
