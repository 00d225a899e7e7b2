// delayproxy LISTEN_PORT TARGET_HOST TARGET_PORT DELAY_MS: listens on the loopback and passes each
// connection on to the target, every piece of it DELAY_MS late in each direction. Prints one line
// per closed connection with the round trips its client waited for.

#include "delayedlink.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool portOk = false, targetOk = false, delayOk = false;
    const quint16 listenPort = args.value(1).toUShort(&portOk);
    const QString host = args.value(2);
    const quint16 targetPort = args.value(3).toUShort(&targetOk);
    const int delayMs = args.value(4).toInt(&delayOk);
    if (args.size() != 5 || !portOk || !targetOk || !delayOk || delayMs < 0) {
        std::fprintf(stderr, "usage: delayproxy LISTEN_PORT TARGET_HOST TARGET_PORT DELAY_MS\n");
        return 2;
    }
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, listenPort)) {
        std::fprintf(stderr, "delayproxy: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *client = server.nextPendingConnection()) {
            auto *link = new DelayedLink(client, host, targetPort, delayMs, &server);
            QObject::connect(link, &DelayedLink::closed, [](int turns) {
                std::printf("connection closed: %d round trips\n", turns);
                std::fflush(stdout);
            });
        }
    });
    std::printf("listening on %u\n", unsigned(listenPort));
    std::fflush(stdout);
    return app.exec();
}
