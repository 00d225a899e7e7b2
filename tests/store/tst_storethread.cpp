#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "storethread.h"
#include "teststore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

// Store work on a thread of its own: its connection reaches the same database with the shared
// connection's settings and is gone afterwards, while the calling thread goes on with its events.
class StoreThreadTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void workSeesTheSameDatabase();
    void callerKeepsRunningItsTimers();
    void sharedSettingsCarryOver();
    void readMeanwhileSendsNoneOfTheChange();
};

void StoreThreadTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void StoreThreadTest::workSeesTheSameDatabase()
{
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        QVERIFY(!storeSamplePump(db, 1, 3).isEmpty());
    }
    const QStringList connectionsBefore = QSqlDatabase::connectionNames();
    QString usedConnection;
    bool onAnotherThread = false;
    int pumps = 0;
    StoreThread::run(TestStore::store(), [&](const std::shared_ptr<PumpStore> &work) {
        onAnotherThread = QThread::currentThread() != qApp->thread();
        PumpDatabase db(work);
        db.open();
        usedConnection = db.handle().connectionName();
        const auto query = db.query(PumpStatements::selectAllParameters());
        while (query && query->next())
            ++pumps;
    });
    QVERIFY(onAnotherThread);
    QVERIFY(usedConnection != PumpDatabase::connectionName);
    QCOMPARE(pumps, 1);
    QCOMPARE(QSqlDatabase::connectionNames(), connectionsBefore);
}

void StoreThreadTest::callerKeepsRunningItsTimers()
{
    constexpr int workMs = 300;
    TestStore store;
    int ticks = 0;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start();
    StoreThread::run(TestStore::store(),
                     [&](const std::shared_ptr<PumpStore> &) { std::this_thread::sleep_for(std::chrono::milliseconds(workMs)); });
    QVERIFY(ticks > 0);
}

// A file the program may only read stays so on the work's connection.
void StoreThreadTest::sharedSettingsCarryOver()
{
    if (TestStore::onServer())
        QSKIP("a file's connect options");
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        QVERIFY(!storeSamplePump(db, 1, 3).isEmpty());
    }
    TestStore::forgetConnection();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), PumpDatabase::connectionName);
        db.setDatabaseName(PumpDatabase::fileName);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    bool written = true;
    QString error;
    StoreThread::run(TestStore::store(), [&](const std::shared_ptr<PumpStore> &work) {
        PumpDatabase db(work);
        db.open();
        written = db.exec(QStringLiteral("delete from \"%1\"").arg(PumpTables::parameters));
        error = db.lastError();
    });
    QVERIFY(!written);
    QVERIFY2(error.contains(QStringLiteral("readonly")), qPrintable(error));
}

// On a server a change's writes wait to go with its next read or its COMMIT. A read the calling
// thread makes meanwhile, on the shared connection, sends none of them: the change rolled back
// leaves nothing behind.
void StoreThreadTest::readMeanwhileSendsNoneOfTheChange()
{
    if (!TestStore::onServer())
        QSKIP("writes wait only on a server");
    constexpr int readWaitMs = 5000;
    const QString code = QStringLiteral("99999999999");
    const QString count = QStringLiteral("select count(*) from \"%1\" where \"机身码\" = ?").arg(PumpTables::registration);
    TestStore store;
    PumpDatabase shared(TestStore::store());
    QVERIFY(shared.unusableReason().isEmpty());
    std::atomic<bool> written = false;
    std::atomic<bool> readDone = false;
    int seenMeanwhile = -1;
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, [&] {
        if (!written || readDone)
            return;
        const auto query = shared.query(count, {code});
        if (query && query->next())
            seenMeanwhile = query->value(0).toInt();
        readDone = true;
    });
    look.start();
    StoreThread::run(TestStore::store(), [&](const std::shared_ptr<PumpStore> &work) {
        PumpDatabase db(work);
        db.open();
        db.inTransaction([&] {
            db.exec(QStringLiteral("insert into \"%1\" (\"机身码\") values (?)").arg(PumpTables::registration), {code});
            written = true;
            for (int waited = 0; !readDone && waited < readWaitMs; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return false;
        });
    });
    QVERIFY(readDone);
    QCOMPARE(seenMeanwhile, 0);
    const auto after = shared.query(count, {code});
    QVERIFY(after && after->next());
    QCOMPARE(after->value(0).toInt(), 0);
}

QTEST_MAIN(StoreThreadTest)
#include "tst_storethread.moc"
