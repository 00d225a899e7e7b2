#include "dataexplor.h"
#include "downloadsave.h"
#include "mainwindow.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "pumpdelivery.h"
#include "pumpremoval.h"
#include "pumprows.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "recyclebin.h"
#include "registpump.h"
#include "samplepumps.h"
#include "servercluster.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <thread>

using Button = QMessageBox::StandardButton;

namespace {

const QString permissionText = QStringLiteral("当前数据库用户没有这项权限");

int storedPumpCount()
{
    PumpDatabase db(TestStore::store());
    db.open();
    const auto query = db.query(PumpStatements::selectAllParameters());
    int count = 0;
    while (query && query->next())
        ++count;
    return count;
}

// A session of a role that may only read, as a read-only desk has: the role is taken at connect
// time through libpq's options, so no password is needed or kept.
void connectReadOnly()
{
    QVERIFY(TestStore::createRole(QStringLiteral("pump_ro")));
    QVERIFY(TestStore::run({}, QStringLiteral("grant select on all tables in schema public to pump_ro")));
    TestStore::connectAsRole(QStringLiteral("pump_ro"), TestStore::store());
    if (QTest::currentTestFailed())
        return;
    PumpDatabase db(TestStore::store());
    db.open();
    const auto role = db.query(QStringLiteral("select current_user"));
    QVERIFY(role && role->next());
    QCOMPARE(role->value(0).toString(), QStringLiteral("pump_ro"));
}

// Holds the alarm records against writers on a connection of its own, so that a save, however
// fast, waits inside its transaction with its other rows written; once some other session has been inside
// one transaction for a while, stops the server. Gives up when the save is over.
void stopServerDuringTransaction(const ServerCluster &cluster, std::atomic<bool> *holding,
                                 const std::atomic<bool> *saveOver, std::atomic<bool> *stopped)
{
    const QString holderName = QStringLiteral("holder");
    const QString watcherName = QStringLiteral("watcher");
    {
        QSqlDatabase holder = TestStore::addSeparateConnection({}, holderName);
        holder.open();
        QSqlQuery hold(holder);
        *holding = holder.transaction()
                   && hold.exec(QStringLiteral("lock table %1 in share mode").arg(PumpTables::alarmRecords));
        // Its own session: the activity a transaction reads is its first look, kept to its end.
        QSqlDatabase db = TestStore::addSeparateConnection({}, watcherName);
        db.open();
        while (*holding && !*saveOver) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("select count(*) from pg_stat_activity where pid <> pg_backend_pid() "
                                      "and datname = current_database() "
                                      "and xact_start < clock_timestamp() - interval '300 milliseconds'"));
            // The holder is one; the save waiting behind it the other.
            if (query.next() && query.value(0).toInt() > 1) {
                query.finish();
                hold.finish();
                db.close();
                holder.close();
                *stopped = cluster.control(QStringLiteral("stop"));
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (holder.isOpen())
            holder.rollback();
    }
    QSqlDatabase::removeDatabase(watcherName);
    QSqlDatabase::removeDatabase(holderName);
}

} // namespace

// The clinic's server failing under the program: stopped, restarted, a role that may only read,
// a lock held elsewhere, a host that is not there.
class ServerFaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stoppedDuringLargeSave();
    void restartedBetweenActions_data();
    void restartedBetweenActions();
    void readOnlyRole();
    void lockHeldByAnotherSession();
    void unreachableHostOneWarning();

private:
    ServerCluster m_cluster;
};

void ServerFaultsTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (!TestStore::onServer())
        QSKIP("the server's faults need a server");
}

void ServerFaultsTest::stoppedDuringLargeSave()
{
    if (!m_cluster.missing().isEmpty())
        QSKIP(qPrintable(m_cluster.missing()));
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        QVERIFY(!storeSamplePump(db, 1, 3).isEmpty());
    }
    const auto before = PumpRows::everythingWithLogs(store);
    const SimPump large = PumpEncoder::samplePump(4000, 1);

    PseudoTerminal pty;
    DownloadSession session;
    std::atomic<bool> holding = false;
    std::atomic<bool> saveOver = false;
    std::atomic<bool> stopped = false;
    std::thread watcher(stopServerDuringTransaction, std::cref(m_cluster), &holding, &saveOver, &stopped);
    if (!QTest::qWaitFor([&] { return holding.load(); }, 10000)) {
        saveOver = true;
        watcher.join();
        QFAIL("the alarm records could not be held");
    }
    const bool ran = downloadPump(session, pty, large, {Button::Yes, Button::Ok});
    saveOver = true;
    watcher.join();
    if (stopped)
        QVERIFY(m_cluster.control(QStringLiteral("start")));
    QVERIFY2(stopped, "the save ended before the server could be stopped");
    QVERIFY(ran);
    QVERIFY(!session.accepted());
    QCOMPARE(session.boxes().answered(), 2);
    const QString text = session.boxes().at(1).text();
    qInfo("shown: %s", qUtf8Printable(text));
    QVERIFY2(text.startsWith(QStringLiteral("保存失败：与数据库服务器的连接断开了"))
                 || text.startsWith(QStringLiteral("保存失败：数据库服务器正在关闭或重新启动")),
             qPrintable(text));
    QCOMPARE(PumpRows::everythingWithLogs(store), before);

    // The same dialog saves once the server is back.
    QVERIFY(downloadPump(session, pty, large, {Button::Yes, Button::Ok}));
    QVERIFY2(session.accepted(), qPrintable(session.boxes().at(1).text()));
    QCOMPARE(StoredPumps::rowsByPump(store.path()).value(StoredPumps::bodyCode(large)), StoredPumps::expectedRows(large));
}

void ServerFaultsTest::restartedBetweenActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("save") << "save";
    QTest::newRow("delete") << "delete";
    QTest::newRow("read") << "read";
}

// After a restart the next action opens a new session and works: nothing was lost with the old one.
void ServerFaultsTest::restartedBetweenActions()
{
    QFETCH(QString, action);
    if (!m_cluster.missing().isEmpty())
        QSKIP(qPrintable(m_cluster.missing()));
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QString stored = storeSamplePump(db, 1, 10);
    QVERIFY(!stored.isEmpty());
    QVERIFY(m_cluster.control(QStringLiteral("restart")));

    const auto act = [&] {
        if (action == QLatin1String("save"))
            return !storeSamplePump(db, 2, 10).isEmpty();
        if (action == QLatin1String("delete"))
            return deletePump(db, stored);
        return storedPumpCount() == 1;
    };
    QVERIFY2(act(), qPrintable(db.lastError()));
    const int expected = action == QLatin1String("save") ? 2 : action == QLatin1String("delete") ? 0 : 1;
    QCOMPARE(StoredPumps::rowsByPump(store.path()).size(), expected);
}

// A read-only desk sees every pump; its save, delete and registration update are refused with the
// server's permission message and change nothing.
void ServerFaultsTest::readOnlyRole()
{
    TestStore store;
    QString code;
    {
        PumpDatabase db(TestStore::store());
        code = storeSamplePump(db, 1, 5);
        QVERIFY(!storeSamplePump(db, 2, 5).isEmpty());
        const QString deleted = storeSamplePump(db, 3, 5);
        QVERIFY(!deleted.isEmpty() && deletePump(db, deleted));
    }
    const auto before = PumpRows::everythingWithLogs(store);
    connectReadOnly();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(storedPumpCount(), 2);

    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(!saveDownload(db, decodedDownload(PumpEncoder::samplePump(8, 1)), QStringLiteral("张三"),
                          StoredPump::Overwrite, QDateTime::currentDateTime()));
    QVERIFY2(db.lastError().contains(permissionText), qPrintable(db.lastError()));

    {
        DataExplor panel(TestStore::store());
        MessageBoxSequence boxes({Button::Yes, Button::Ok});
        QVERIFY(!panel.deletePumpData(code));
        QCOMPARE(boxes.answered(), 2);
        QVERIFY2(boxes.at(1).text().startsWith(QStringLiteral("删除失败：")) && boxes.at(1).text().contains(permissionText),
                 qPrintable(boxes.at(1).text()));
    }
    {
        RegistPump dialog(TestStore::store());
        dialog.loadPump(code);
        dialog.findChild<QLineEdit *>("editAge")->setText(QStringLiteral("40"));
        MessageBoxAnswer failure(Button::Ok);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnSave"), Qt::LeftButton);
        QVERIFY(failure.seen());
        QVERIFY2(failure.text().startsWith(QStringLiteral("更新失败：")) && failure.text().contains(permissionText),
                 qPrintable(failure.text()));
    }
    {
        // The bin can be looked at, not changed.
        QList<RecycleBin::Entry> entries;
        QVERIFY2(RecycleBin::list(db, &entries), qPrintable(db.lastError()));
        QCOMPARE(entries.size(), 1);
        QVERIFY(!RecycleBin::restore(db, entries.first()));
        QVERIFY2(db.lastError().contains(permissionText), qPrintable(db.lastError()));
        QVERIFY(!RecycleBin::purge(db, entries.first()));
        QVERIFY2(db.lastError().contains(permissionText), qPrintable(db.lastError()));
    }
    QCOMPARE(PumpRows::everythingWithLogs(store), before);
}

// Another session holds the pump's lock: the save waits the session's lock_timeout, then says so.
void ServerFaultsTest::lockHeldByAnotherSession()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    const QString code = storeSamplePump(db, 1, 5);
    QVERIFY(!code.isEmpty());
    const auto before = PumpRows::everythingWithLogs(store);
    const auto timeout = db.query(QStringLiteral("show lock_timeout"));
    QVERIFY(timeout && timeout->next());
    QCOMPARE(timeout->value(0).toString(), QStringLiteral("5s"));

    const QString otherName = QStringLiteral("other workstation");
    {
        QSqlDatabase other = TestStore::addSeparateConnection({}, otherName);
        QVERIFY(other.open());
        QSqlQuery holder(other);
        QVERIFY(holder.exec(QStringLiteral("begin")));
        QVERIFY(holder.exec(QStringLiteral("lock table 报警记录 in exclusive mode")));
        const DownloadedData data = decodedDownload(PumpEncoder::samplePump(8, 1));
        QVERIFY(!saveDownload(db, data, QStringLiteral("张三"), StoredPump::Overwrite, QDateTime::currentDateTime()));
        QVERIFY2(db.lastError().contains(QStringLiteral("等待超时")) && db.lastError().contains(QStringLiteral("lock timeout")),
                 qPrintable(db.lastError()));
        QVERIFY(holder.exec(QStringLiteral("rollback")));
        QCOMPARE(PumpRows::everythingWithLogs(store), before);
        QVERIFY2(saveDownload(db, data, QStringLiteral("张三"), StoredPump::Overwrite, QDateTime::currentDateTime()),
                 qPrintable(db.lastError()));
    }
    QSqlDatabase::removeDatabase(otherName);
}

// The window opens and one warning names host, port and database, never a password.
void ServerFaultsTest::unreachableHostOneWarning()
{
    TestStore store;
    const DatabaseUrlParse parsed = parseDatabaseUrl(QStringLiteral("postgresql://nurse@127.0.0.1:1/pumps?connect_timeout=2"));
    QVERIFY(parsed.ok);
    MessageBoxAnswer first(Button::Ok, 5000);
    MessageBoxAnswer second(Button::Ok, 3000);
    {
        MainWindow window(std::make_shared<PumpStore>(parsed.url));
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(first.seen(), 5000);
        QTest::qWait(1000);
    }
    QCOMPARE(first.title(), QStringLiteral("数据库错误"));
    QVERIFY2(first.text().contains(QStringLiteral("主机 127.0.0.1，端口 1，数据库 pumps")), qPrintable(first.text()));
    QVERIFY(!first.text().contains(qEnvironmentVariable("PGPASSWORD")));
    QVERIFY(!second.seen());
}

QTEST_MAIN(ServerFaultsTest)
#include "tst_serverfaults.moc"
