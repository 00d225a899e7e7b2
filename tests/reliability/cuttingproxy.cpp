#include "cuttingproxy.h"

#include "pumpdatabase.h"
#include "teststore.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

static constexpr int waitMs = 10000;

CuttingProxy::CuttingProxy()
{
    const QString host = qEnvironmentVariable("PGHOST", QStringLiteral("localhost"));
    const QString target = host.startsWith(QLatin1Char('/')) ? QStringLiteral("localhost") : host;
    // Port 0: the proxy takes a free one and prints it.
    m_process.start(QStringLiteral(DELAYPROXY_PATH),
                    {QStringLiteral("0"), target, qEnvironmentVariable("PGPORT", QStringLiteral("5432")), QStringLiteral("0")});
    const QRegularExpression listening(QStringLiteral("listening on (\\d+)"));
    if (waitForLine(QStringLiteral("listening on ")))
        m_port = quint16(listening.match(m_output).captured(1).toUInt());
    if (!m_port)
        m_problem = QStringLiteral("delayproxy did not listen: ") + m_output + m_process.readAllStandardError();
}

CuttingProxy::~CuttingProxy()
{
    m_process.kill();
    m_process.waitForFinished();
}

void CuttingProxy::routeProgram() const
{
    DatabaseUrl url = parseDatabaseUrl(qEnvironmentVariable("PUMP_TEST_DATABASE")).url;
    url.host = QStringLiteral("127.0.0.1");
    url.port = m_port;
    TestStore::forgetConnection();
    PumpDatabase::configure(url);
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
    return waitForLine(QStringLiteral("cut: "));
}
