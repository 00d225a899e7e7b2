#include "cuttingproxy.h"

#include "pumpstore.h"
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

std::shared_ptr<PumpStore> CuttingProxy::routeProgram(const QString &sslMode) const
{
    DatabaseUrl url = parseDatabaseUrl(qEnvironmentVariable("PUMP_TEST_DATABASE")).url;
    url.host = QStringLiteral("127.0.0.1");
    url.port = m_port;
    url.sslMode = sslMode;
    TestStore::forgetConnection();
    return std::make_shared<PumpStore>(url);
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
    const QString armed = QStringLiteral("armed: ") + rule.section(QStringLiteral(" then "), 0, 0);
    if (!waitForLine(armed))
        return false;
    // Lines of earlier arms (a late cut) must not count for this one.
    m_output = m_output.mid(m_output.lastIndexOf(armed));
    return true;
}

bool CuttingProxy::disarm()
{
    m_process.write("off\n");
    if (!waitForLine(QStringLiteral("disarmed")))
        return false;
    m_output.clear();
    return true;
}

void CuttingProxy::readWhatIsThere()
{
    while (m_process.waitForReadyRead(0))
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
}

int CuttingProxy::cutsSoFar()
{
    readWhatIsThere();
    static const QRegularExpression cut(QStringLiteral("(^|\n)cut: "));
    return int(m_output.count(cut));
}

void CuttingProxy::trace()
{
    m_process.write("trace\n");
}

QList<qint64> CuttingProxy::passedSoFar()
{
    readWhatIsThere();
    QList<qint64> passed;
    static const QRegularExpression line(QStringLiteral("(?:^|\n)passed: (\\d+)"));
    for (auto match = line.globalMatch(m_output); match.hasNext();)
        passed << match.next().captured(1).toLongLong();
    return passed;
}

bool CuttingProxy::fired()
{
    return waitForLine(QStringLiteral("cut: "));
}
