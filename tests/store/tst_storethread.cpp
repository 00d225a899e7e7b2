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
};

void StoreThreadTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void StoreThreadTest::workSeesTheSameDatabase()
{
    TestStore store;
    {
        PumpDatabase db;
        QVERIFY(!storeSamplePump(db, 1, 3).isEmpty());
    }
    const QStringList connectionsBefore = QSqlDatabase::connectionNames();
    QString usedConnection;
    bool onAnotherThread = false;
    int pumps = 0;
    StoreThread::run([&] {
        onAnotherThread = QThread::currentThread() != qApp->thread();
        PumpDatabase db;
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
    StoreThread::run([&] { std::this_thread::sleep_for(std::chrono::milliseconds(workMs)); });
    QVERIFY(ticks > 0);
}

// A file the program may only read stays so on the work's connection.
void StoreThreadTest::sharedSettingsCarryOver()
{
    if (TestStore::onServer())
        QSKIP("a file's connect options");
    TestStore store;
    {
        PumpDatabase db;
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
    StoreThread::run([&] {
        PumpDatabase db;
        db.open();
        written = db.exec(QStringLiteral("delete from \"%1\"").arg(PumpTables::parameters));
        error = db.lastError();
    });
    QVERIFY(!written);
    QVERIFY2(error.contains(QStringLiteral("readonly")), qPrintable(error));
}

QTEST_MAIN(StoreThreadTest)
#include "tst_storethread.moc"
