// delayproxy LISTEN_PORT TARGET_HOST TARGET_PORT DELAY_MS [CUT]: listens on the loopback and passes
// each connection on to the target, every piece of it DELAY_MS late in each direction. Prints one
// line per closed connection with the round trips its client waited for.
//
// A cut rule (before:TEXT, answer:TEXT or bytes:N; see linkcut.h) cuts the first link on which it
// matches, then is disarmed. CUT arms one at start; each line on standard input arms one in place
// of the last, or disarms it if the line is "off", so a test can cut at the moment it wants. A line
// "RULE then RULE ..." arms each rule once the one before it has cut (a second cut for the link
// the client opens after the first). Prints "armed: RULE", "disarmed" and "cut: RULE"; after the
// line "trace", also "passed: N" after each chunk of a watched link, N its bytes since the watch
// began, so that a test finds the points worth cutting at. A bad line is reported on stderr.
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
const QString kTrace = QStringLiteral("trace");
const QString kThen = QStringLiteral(" then ");

void printLine(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void armFromLine(CutArming &arming, const QString &line, bool *tracing)
{
    if (line.isEmpty())
        return;
    if (line == kOff) {
        arming.disarm();
        return;
    }
    if (line == kTrace) {
        *tracing = true;
        return;
    }
    QList<LinkCut> cuts;
    for (const QString &rule : line.split(kThen)) {
        QString error;
        const std::optional<LinkCut> cut = LinkCut::parse(rule, &error);
        if (!cut) {
            std::fprintf(stderr, "delayproxy: %s\n", qPrintable(error));
            return;
        }
        cuts << *cut;
    }
    arming.arm(cuts);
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
                             "  CUT, or a line on standard input: before:TEXT, answer:TEXT or bytes:N, or RULE then RULE;\n"
                             "  off disarms; trace prints the bytes passed on watched links\n");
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
    bool tracing = false;
    QObject::connect(&arming, &CutArming::passed, [&tracing](qint64 bytes) {
        if (tracing)
            printLine(QStringLiteral("passed: %1").arg(bytes));
    });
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
    QObject::connect(&lines, &StdinLines::line, [&](const QString &line) { armFromLine(arming, line, &tracing); });
    printLine(QStringLiteral("listening on %1").arg(server.serverPort()));
    if (startCut)
        arming.arm({*startCut});
    return app.exec();
}
