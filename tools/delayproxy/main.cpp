// delayproxy LISTEN_PORT TARGET_HOST TARGET_PORT DELAY_MS [CUT]: listens on the loopback and passes
// each connection on to the target, every piece of it DELAY_MS late in each direction. Prints one
// line per closed connection with the round trips its client waited for.
//
// A cut rule (before:TEXT, answer:TEXT or bytes:N; see linkcut.h) cuts the first link on which it
// matches, then is disarmed. CUT arms one at start; each line on standard input arms one in place
// of the last, or disarms it if the line is "off", so a test can cut at the moment it wants.
// Prints "armed: RULE", "disarmed" and "cut: RULE"; a bad line is reported on stderr.
// LISTEN_PORT 0 takes a free port, printed as "listening on PORT".

#include "cutarming.h"
#include "delayedlink.h"
#include "linkcut.h"
#include "stdinlines.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace {

constexpr int kArgsWithoutCut = 5;
constexpr int kArgsWithCut = 6;
const QString kOff = QStringLiteral("off");

void printLine(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void armFromLine(CutArming &arming, const QString &line)
{
    if (line.isEmpty())
        return;
    if (line == kOff) {
        arming.disarm();
        return;
    }
    QString error;
    if (const std::optional<LinkCut> cut = LinkCut::parse(line, &error))
        arming.arm(*cut);
    else
        std::fprintf(stderr, "delayproxy: %s\n", qPrintable(error));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool portOk = false, targetOk = false, delayOk = false;
    const quint16 listenPort = args.value(1).toUShort(&portOk);
    const QString host = args.value(2);
    const quint16 targetPort = args.value(3).toUShort(&targetOk);
    const int delayMs = args.value(4).toInt(&delayOk);
    QString cutError;
    const std::optional<LinkCut> startCut =
        args.size() == kArgsWithCut ? LinkCut::parse(args.value(5), &cutError) : std::nullopt;
    if ((args.size() != kArgsWithoutCut && args.size() != kArgsWithCut) || !portOk || !targetOk || !delayOk
        || delayMs < 0 || !cutError.isEmpty()) {
        if (!cutError.isEmpty())
            std::fprintf(stderr, "delayproxy: %s\n", qPrintable(cutError));
        std::fprintf(stderr, "usage: delayproxy LISTEN_PORT TARGET_HOST TARGET_PORT DELAY_MS [CUT]\n"
                             "  CUT, or a line on standard input: before:TEXT, answer:TEXT or bytes:N; off disarms\n");
        return 2;
    }
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, listenPort)) {
        std::fprintf(stderr, "delayproxy: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    CutArming arming;
    QObject::connect(&arming, &CutArming::armed, [](const QString &rule) { printLine("armed: " + rule); });
    QObject::connect(&arming, &CutArming::disarmed, [] { printLine(QStringLiteral("disarmed")); });
    QObject::connect(&arming, &CutArming::fired, [](const QString &rule) { printLine("cut: " + rule); });
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *client = server.nextPendingConnection()) {
            auto *link = new DelayedLink(client, host, targetPort, delayMs, &server);
            QObject::connect(link, &DelayedLink::closed, [](int turns) {
                printLine(QStringLiteral("connection closed: %1 round trips").arg(turns));
            });
            arming.add(link);
        }
    });
    StdinLines lines;
    QObject::connect(&lines, &StdinLines::line, [&](const QString &line) { armFromLine(arming, line); });
    printLine(QStringLiteral("listening on %1").arg(server.serverPort()));
    if (startCut)
        arming.arm(*startCut);
    return app.exec();
}
