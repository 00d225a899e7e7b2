#include "linkstall.h"

#include <QDebug>
#include <QProcess>

static const QString tableName = QStringLiteral("pump_link_stall");
static const int nftWaitMs = 10000;

// Runs nft with its commands on standard input.
static bool nft(const QString &commands)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("nft"), {QStringLiteral("-f"), QStringLiteral("-")});
    process.write(commands.toUtf8());
    process.closeWriteChannel();
    const bool ok = process.waitForFinished(nftWaitMs) && process.exitStatus() == QProcess::NormalExit
                    && process.exitCode() == 0;
    if (!ok)
        qWarning() << "nft" << commands << process.readAll();
    return ok;
}

// Everything runs on the loopback device, where both ends' packets pass the output hook: the
// client's carry the port as destination, the server's as source.
LinkStall::LinkStall(int port)
{
    m_active = nft(QStringLiteral("table inet %1 {\n"
                                  "  chain output {\n"
                                  "    type filter hook output priority 0; policy accept;\n"
                                  "    tcp dport %2 drop\n"
                                  "    tcp sport %2 drop\n"
                                  "  }\n"
                                  "}\n")
                       .arg(tableName)
                       .arg(port));
}

LinkStall::~LinkStall()
{
    if (m_active)
        nft(QStringLiteral("delete table inet %1\n").arg(tableName));
}
