// pumproundtrips [--delay MS] [--recorded FILE]: counts the round trips each action of the program
// takes on a PostgreSQL server (the one libpq's PG* variables name, e.g. inside pg_virtualenv),
// through a counting proxy on the loopback, DELAY_MS each way (default 0), on a database made
// for the run and dropped after it. Prints each action's count and time, and fails loudly (exit
// code 1) when an action takes more round trips than FILE records (default: the checked-in
// roundtrips.txt beside this program's sources) or fails. A count, not a time: the proxy counts a
// round trip for each message of the client after an answer of the server.

#include "countingproxy.h"
#include "recordedcounts.h"
#include "roundtripactions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

const QString adminConnection = QStringLiteral("roundtrips-admin");

// A statement on the server's own database, outside the proxy; false with the reason printed.
bool onServer(const QString &statement)
{
    QSqlDatabase admin = QSqlDatabase::database(adminConnection, false);
    if (!admin.isValid())
        admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), adminConnection);
    admin.setDatabaseName(qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres")));
    QSqlQuery query(admin);
    if ((admin.isOpen() || admin.open()) && query.exec(statement))
        return true;
    const QSqlError error = admin.isOpen() ? query.lastError() : admin.lastError();
    std::fprintf(stderr, "pumproundtrips: %s: %s\n", qPrintable(statement), qPrintable(error.text()));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int delayMs = 0;
    QString recordedPath = QStringLiteral(ROUNDTRIPS_RECORDED);
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--delay") && i + 1 < args.size())
            delayMs = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--recorded") && i + 1 < args.size())
            recordedPath = args.at(++i);
        else {
            std::fprintf(stderr, "usage: pumproundtrips [--delay MS] [--recorded FILE]\n");
            return 2;
        }
    }
    QString readError;
    const QMap<QString, int> recorded = RecordedCounts::read(recordedPath, &readError);
    if (!readError.isEmpty()) {
        std::fprintf(stderr, "pumproundtrips: %s\n", qPrintable(readError));
        return 2;
    }
    // The proxy speaks TCP: a socket folder in PGHOST is the same server on the loopback.
    QString host = qEnvironmentVariable("PGHOST", QStringLiteral("localhost"));
    if (host.startsWith(QLatin1Char('/')))
        host = QStringLiteral("localhost");
    const quint16 port = quint16(qEnvironmentVariable("PGPORT", QStringLiteral("5432")).toUInt());
    CountingProxy proxy(host, port, delayMs);
    if (proxy.port() == 0) {
        std::fprintf(stderr, "pumproundtrips: the proxy cannot listen\n");
        return 2;
    }
    const QString database = QStringLiteral("roundtrips_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QDateTime::currentMSecsSinceEpoch());
    if (!onServer(QStringLiteral("CREATE DATABASE %1").arg(database)))
        return 2;
    const QString user = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
    // Without TLS, so that a cluster with ssl = on counts the same.
    const QString url = QStringLiteral("postgresql://%1@127.0.0.1:%2/%3?sslmode=disable").arg(user).arg(proxy.port()).arg(database);
    const QList<RoundTripActions::Count> counts = RoundTripActions::run(url, proxy, QStringLiteral(PUMPLOAD_PATH));
    QSqlDatabase::database(QStringLiteral("db"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("db"));
    onServer(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));

    std::printf("| action | key | round trips | recorded | seconds (%d ms each way) |\n|---|---|---|---|---|\n", delayMs);
    for (const RoundTripActions::Count &count : counts)
        std::printf("| %s | %s | %d | %s | %.3f |\n", qPrintable(count.what), qPrintable(count.key), count.roundTrips,
                    recorded.contains(count.key) ? qPrintable(QString::number(recorded.value(count.key))) : "—",
                    count.seconds);
    const QStringList faults = RecordedCounts::faults(counts, recorded);
    for (const QString &fault : faults)
        std::fprintf(stderr, "ROUND TRIPS: %s\n", qPrintable(fault));
    if (!faults.isEmpty())
        std::fprintf(stderr, "ROUND TRIPS: %lld fault(s) against %s\n", qlonglong(faults.size()), qPrintable(recordedPath));
    for (const QString &gain : RecordedCounts::gains(counts, recorded))
        std::printf("fewer than recorded, record it: %s\n", qPrintable(gain));
    return faults.isEmpty() ? 0 : 1;
}
