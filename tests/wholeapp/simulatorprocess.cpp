/*
 * Launches the pump simulator, hands back the first line it prints and later tells whether it
 * ended cleanly; while waiting for that line or the exit it keeps Qt events running.
 */
#include "simulatorprocess.h"

#include <QTest>

QString SimulatorProcess::start(const QStringList &options)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(PUMPSIM_PATH), options);
    if (!m_process.waitForStarted() || !QTest::qWaitFor([this] { return m_process.canReadLine(); }, 10000))
        return {};
    return QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

bool SimulatorProcess::endedWell(int timeoutMs)
{
    return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs)
           && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}
