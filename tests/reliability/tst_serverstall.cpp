#include "downloadsave.h"
#include "linkstall.h"
#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "serverbackend.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The window runs the store's work on its own thread: this is the longest it may be busy when
// the link stalls, however the save meets the stall.
const qint64 longestBusyMs = 15000;
const QStringList lostConnectionTexts = {QStringLiteral("与数据库服务器的连接断开了"),
                                         QStringLiteral("数据库服务器没有回应")};
const QString userName = QStringLiteral("用户2");
const int stalledPumpSeed = 2;

bool namesLostConnection(const QString &error)
{
    for (const QString &text : lostConnectionTexts)
        if (error.contains(text))
            return true;
    return false;
}

// The drop rule must reach nobody else's server: a network namespace of the test's own has no
// device but its loopback.
bool onlyLoopback()
{
    QFile devices(QStringLiteral("/proc/self/net/dev"));
    if (!devices.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromLatin1(devices.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two lines of headings, then one line per device: "name: counters".
    for (qsizetype i = 2; i < lines.size(); ++i)
        if (lines.at(i).section(QLatin1Char(':'), 0, 0).trimmed() != QLatin1String("lo"))
            return false;
    return true;
}

// Holds a table on a session of the test's own (statement) until the program's session waits for
// it (inside a save's transaction: its other rows written, the pump's lock taken); then stalls the
// link and lets the program go on, so that the server's answer is lost on the way. Gives up when
// the program's action is over.
void stallWhileWaiting(const QString &statement, int port, std::unique_ptr<LinkStall> *stall,
                       std::atomic<bool> *holding, const std::atomic<bool> *actionOver)
{
    const QString holderName = QStringLiteral("holder");
    const QString watcherName = QStringLiteral("watcher");
    {
        QSqlDatabase holder = TestStore::addSeparateConnection({}, holderName);
        holder.open();
        QSqlQuery hold(holder);
        *holding = holder.transaction() && hold.exec(statement);
        QSqlDatabase watcher = TestStore::addSeparateConnection({}, watcherName);
        watcher.open();
        while (*holding && !*actionOver) {
            // The test's sessions come over the socket; only the program's has a client address.
            QSqlQuery query(watcher);
            query.exec(QStringLiteral("select count(*) from pg_stat_activity where client_addr is not null "
                                      "and wait_event_type = 'Lock'"));
            if (query.next() && query.value(0).toInt() > 0) {
                *stall = std::make_unique<LinkStall>(port);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        hold.finish();
        if (holder.isOpen())
            holder.rollback();
        holder.close();
        watcher.close();
    }
    QSqlDatabase::removeDatabase(watcherName);
    QSqlDatabase::removeDatabase(holderName);
}

// Another workstation (a session over the socket, outside the stall) takes the pump's lock as a
// save does, waiting no longer than the store's lock_timeout.
bool anotherWorkstationLocksPump(const QString &bodyCode)
{
    return TestStore::withSeparateConnection({}, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        const ServerBackend server(DatabaseUrl{});
        if (!query.exec(server.afterConnect()) || !db.transaction())
            return false;
        query.prepare(server.lockPump());
        query.addBindValue(bodyCode);
        const bool locked = query.exec();
        if (!locked)
            qWarning() << query.lastError().text();
        query.finish();
        db.rollback();
        return locked;
    });
}

// The program's action on the stalled pump: a save of its download, or a read of the pump list.
bool act(PumpDatabase &db, const QString &action, const DownloadedData &data)
{
    if (action == QLatin1String("save"))
        return saveDownload(db, data, userName, StoredPump::Absent, QDateTime::currentDateTime());
    return db.query(PumpStatements::selectAllParameters()) != nullptr;
}

} // namespace

// The link to the clinic's server stalls without closing (packets dropped, nobody told) while a
// save is attempted or under way, or a read waits: it fails in bounded time, naming the lost connection,
// keeps nothing, and the same action works once the link is back. Runs through serverstall.sh: in
// a network namespace of its own with a throwaway cluster, the program's session over TCP and the
// test's own sessions over the cluster's socket, which the drop rule leaves alone.
class ServerStallTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stalledLink_data();
    void stalledLink();

private:
    int m_port = 0;
    DatabaseUrl m_programUrl;
};

void ServerStallTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (!TestStore::onServer())
        QSKIP("a stalled link needs a server");
    if (!onlyLoopback())
        QSKIP("not in a network namespace of its own: run through serverstall.sh");
    QString socketDirectory;
    TestStore::withSeparateConnection({}, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("select current_setting('port'), current_setting('unix_socket_directories')"))
            && query.next()) {
            m_port = query.value(0).toInt();
            socketDirectory = query.value(1).toString().section(QLatin1Char(','), 0, 0).trimmed();
        }
    });
    QVERIFY(m_port > 0);
    QVERIFY(!socketDirectory.isEmpty());
    // From here on the test's own sessions (libpq's PGHOST) take the socket.
    qputenv("PGHOST", socketDirectory.toLocal8Bit());
    const DatabaseUrlParse parsed = parseDatabaseUrl(QStringLiteral("postgresql://127.0.0.1:%1/").arg(m_port));
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    m_programUrl = parsed.url;
}

void ServerStallTest::stalledLink_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("held"); // what the program waits for when the link stalls; empty: nothing
    // The session sits idle when the link stalls: the save's first words are lost, then its new
    // session's.
    QTest::newRow("idle, then a save") << "save" << "";
    // The server's answer to a statement inside the save's transaction is lost.
    QTest::newRow("inside a save's transaction")
        << "save" << QStringLiteral("lock table %1 in share mode").arg(PumpTables::alarmRecords);
    // The answer to a read is lost, and outside a transaction the store tries a new session too:
    // the longest the window waits.
    QTest::newRow("a read's answer")
        << "read" << QStringLiteral("lock table %1 in access exclusive mode").arg(PumpTables::parameters);
}

void ServerStallTest::stalledLink()
{
    QFETCH(QString, action);
    QFETCH(QString, held);
    TestStore store;
    PumpDatabase db(std::make_shared<PumpStore>(m_programUrl));
    db.open();
    // Opens the program's session and makes the tables.
    QVERIFY2(!storeSamplePump(db, 1).isEmpty(), qPrintable(db.lastError()));
    const SimPump pump = PumpEncoder::samplePump(30, stalledPumpSeed);
    const QString code = StoredPumps::bodyCode(pump);
    const DownloadedData data = decodedDownload(pump);
    const int logLines = store.count(LogTables::operations);

    std::unique_ptr<LinkStall> stall;
    std::atomic<bool> holding = false;
    std::atomic<bool> actionOver = false;
    std::thread staller;
    if (held.isEmpty()) {
        stall = std::make_unique<LinkStall>(m_port);
    } else {
        staller = std::thread(stallWhileWaiting, held, m_port, &stall, &holding, &actionOver);
        if (!QTest::qWaitFor([&] { return holding.load(); }, 10000)) {
            actionOver = true;
            staller.join();
            QFAIL("the table could not be held");
        }
    }
    QElapsedTimer busy;
    busy.start();
    const bool done = act(db, action, data);
    const qint64 busyMs = busy.elapsed();
    actionOver = true;
    if (staller.joinable())
        staller.join();
    qInfo("stalled link, %s: the window was busy %lld ms: %s", QTest::currentDataTag(), busyMs,
          qUtf8Printable(db.lastError()));
    QVERIFY2(stall && stall->active(), "the link was not stalled");
    QVERIFY(!done);
    QVERIFY2(namesLostConnection(db.lastError()), qPrintable(db.lastError()));
    QVERIFY2(busyMs < longestBusyMs, qPrintable(QStringLiteral("busy for %1 ms").arg(busyMs)));

    // While the link is still down, the server has let go of the lost session's transaction and
    // of the pump's lock: other workstations may save that pump.
    busy.restart();
    QVERIFY(anotherWorkstationLocksPump(code));
    qInfo("another workstation took the pump's lock after %lld ms", busy.elapsed());
    stall.reset();
    QVERIFY(!StoredPumps::rowsByPump(store.path()).contains(code));
    QCOMPARE(store.count(LogTables::operations), logLines);

    busy.restart();
    const bool doneAgain = act(db, action, data);
    qInfo("the link back: the same %s ended after %lld ms", qPrintable(action), busy.elapsed());
    QVERIFY2(doneAgain, qPrintable(db.lastError()));
    if (action == QLatin1String("save"))
        QCOMPARE(StoredPumps::rowsByPump(store.path()).value(code), StoredPumps::expectedRows(pump));
}

QTEST_GUILESS_MAIN(ServerStallTest)
#include "tst_serverstall.moc"
