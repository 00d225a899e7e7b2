#include "mainwindow.h"
#include "messageboxanswer.h"
#include "pumpdatabase.h"
#include "refreshlog.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QComboBox>
#include <QProcess>
#include <QSqlQuery>
#include <QStatusBar>
#include <QtTest>

#include <ctime>

namespace {

// How soon another instance's change must show.
constexpr int liveMs = 2000;

// Another instance of the program changing the same store, as a separate process.
struct OtherInstance {
    QString output;
    bool run(const QStringList &arguments)
    {
        QProcess process;
        if (TestStore::onServer()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PUMP_DATABASE"), qEnvironmentVariable("PUMP_TEST_DATABASE"));
            process.setProcessEnvironment(environment);
        }
        process.start(QStringLiteral(PUMPCHANGE_PATH), arguments);
        const bool done = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
        output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        if (!done)
            qWarning() << arguments << process.errorString() << process.exitCode() << process.readAllStandardError();
        return done;
    }
    QString save(int seed) { return run({QStringLiteral("save"), QString::number(seed)}) ? output : QString(); }
    bool remove(const QString &bodyCode) { return run({QStringLiteral("delete"), bodyCode}); }
};

QStringList listed(const QComboBox *selector)
{
    QStringList codes;
    for (int i = 0; i < selector->count(); ++i)
        codes << selector->itemText(i);
    return codes;
}

} // namespace

// A pump saved or deleted by another instance enters or leaves this window's selector by itself,
// the pump being looked at and the others' order untouched.
class LivePumpListTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void followsAnotherInstance();
    void emptyWindowShowsTheFirstPump();
    void ownDeleteOfTheLastPumpKeepsItsMessage();
    void followsAgainAfterReconnect();
};

void LivePumpListTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    RefreshLog::start();
}

void LivePumpListTest::followsAnotherInstance()
{
    TestStore store;
    QStringList codes;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        for (int seed = 1; seed <= 3; ++seed)
            codes << storeSamplePump(db, seed, 3);
    }
    QVERIFY(!codes.contains(QString()));
    MainWindow window(TestStore::store());
    window.show();
    auto *selector = window.findChild<QComboBox *>();
    selector->setCurrentIndex(1);
    const QString shown = codes.at(1);
    QCOMPARE(selector->currentText(), shown);
    QTest::qWait(500); // lets this window's own start-up settle before counting refreshes
    RefreshLog::clear();
    OtherInstance other;

    const QString added = other.save(4);
    QVERIFY(!added.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(listed(selector), QStringList({added}) + codes, liveMs);
    QCOMPARE(selector->currentText(), shown);

    QVERIFY(other.remove(codes.at(0)));
    QTRY_COMPARE_WITH_TIMEOUT(listed(selector), QStringList({added, codes.at(1), codes.at(2)}), liveMs);
    QCOMPARE(selector->currentText(), shown);
    QCOMPARE(RefreshLog::entries(), QStringList());

    // The pump being looked at stays while the user looks at it, and the status bar says why.
    QVERIFY(other.remove(shown));
    QTRY_VERIFY_WITH_TIMEOUT(window.statusBar()->currentMessage().contains(shown), liveMs);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("机身码 %1 的记录已在别处删除，按 F5 刷新列表").arg(shown));
    QCOMPARE(listed(selector), QStringList({added, shown, codes.at(2)}));
    QCOMPARE(selector->currentText(), shown);
    QCOMPARE(RefreshLog::entries(), QStringList());

    // F5 asks for the stored list as it is: the deleted pump goes and the next one is shown.
    QTest::keyClick(selector, Qt::Key_F5);
    QCOMPARE(listed(selector), QStringList({added, codes.at(2)}));
    QCOMPARE(RefreshLog::entries(), QStringList({RefreshLog::refreshOf(selector->currentText())}));
}

void LivePumpListTest::emptyWindowShowsTheFirstPump()
{
    TestStore store;
    TestStore::createSchema();
    MainWindow window(TestStore::store());
    window.show();
    auto *selector = window.findChild<QComboBox *>();
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("尚无数据：连接泵后，选择 记录下载 → 下载"));
    RefreshLog::clear();
    const QString added = OtherInstance().save(1);
    QVERIFY(!added.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(listed(selector), QStringList({added}), liveMs);
    QCOMPARE(selector->currentText(), added);
    QCOMPARE(RefreshLog::entries(), QStringList({RefreshLog::refreshOf(added)}));
    QCOMPARE(window.statusBar()->currentMessage(), QString());
}

// The window hears its own changes too; they must not undo what it already showed.
void LivePumpListTest::ownDeleteOfTheLastPumpKeepsItsMessage()
{
    TestStore store;
    QString code;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        code = storeSamplePump(db, 1, 3);
    }
    MainWindow window(TestStore::store());
    window.show();
    MessageBoxAnswer yes(QMessageBox::Yes);
    window.findChild<QAction *>(QStringLiteral("deldataAct"))->trigger();
    QVERIFY(yes.seen());
    const QString deleted = QStringLiteral("已删除机身码 %1 的全部记录").arg(code);
    QCOMPARE(window.statusBar()->currentMessage(), deleted);
    const QStringList refreshes = RefreshLog::entries();
    QTest::qWait(liveMs);
    QCOMPARE(window.statusBar()->currentMessage(), deleted);
    QCOMPARE(window.findChild<QComboBox *>()->count(), 0);
    QCOMPARE(RefreshLog::entries(), refreshes);
}

void LivePumpListTest::followsAgainAfterReconnect()
{
    if (!TestStore::onServer())
        QSKIP("a server session's own behaviour");
    TestStore store;
    TestStore::createSchema();
    MainWindow window(TestStore::store());
    window.show();
    auto *selector = window.findChild<QComboBox *>();
    // The server ends this window's session: the dead line must not keep the program busy.
    QVERIFY(TestStore::run({}, QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                              "where datname = current_database() and pid <> pg_backend_pid()")));
    const std::clock_t cpuBefore = std::clock();
    QTest::qWait(1000);
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    QVERIFY2(cpuSeconds < 0.5, qPrintable(QString::number(cpuSeconds)));
    // The user learns that the list no longer follows.
    QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(),
                              QStringLiteral("与数据库服务器的连接已中断，机身码列表暂停更新；按 F5 重新连接"), 3000);

    // A pump saved while this window had no session shows once any read connects again, and the
    // new session listens for the next one.
    OtherInstance other;
    const QString missed = other.save(5);
    QVERIFY(!missed.isEmpty());
    {
        PumpDatabase reader(TestStore::store());
        reader.open();
        QVERIFY(reader.query(QStringLiteral("select 1")));
    }
    QTRY_COMPARE_WITH_TIMEOUT(listed(selector), QStringList({missed}), liveMs);
    QCOMPARE(window.statusBar()->currentMessage(), QString());
    const QString next = other.save(6);
    QVERIFY(!next.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(listed(selector), QStringList({next, missed}), liveMs);
    QCOMPARE(selector->currentText(), missed);
}

QTEST_MAIN(LivePumpListTest)
#include "tst_livepumplist.moc"
