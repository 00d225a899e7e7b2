#include "peerrun.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// Loading the peers takes a few seconds; a stuck one must not hold the suite.
static constexpr int peerTimeoutMs = 120 * 1000;

QJsonDocument runPeer(const QString &script, const QStringList &arguments)
{
    QProcess node;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), QStringLiteral(EXCHANGE_PEERS_DIR "/node_modules"));
    node.setProcessEnvironment(environment);
    node.start(QStringLiteral("node"), QStringList{QStringLiteral(EXCHANGE_SCRIPTS_DIR "/") + script} + arguments);
    const bool finished = node.waitForFinished(peerTimeoutMs);
    if (!finished)
        node.kill();
    const QByteArray output = node.readAllStandardOutput();
    const QJsonDocument document = QJsonDocument::fromJson(output);
    if (!finished || node.exitCode() != 0 || document.isNull())
        qWarning().noquote() << script << "failed:" << node.readAllStandardError().right(1500) << output.left(1500);
    return document;
}
