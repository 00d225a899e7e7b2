#include "pumpdatabase.h"
#include "reportrun.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QtTest>

// pumpdownload --copy-to as a clinic runs it once per workstation.
class CopyCommandTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wrongUsageRefused_data();
    void wrongUsageRefused();
    void copiesOnceAndSaysSo();
};

void CopyCommandTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void CopyCommandTest::wrongUsageRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("part");
    QTest::newRow("password in the URL") << QStringList{"--copy-to", "postgresql://nurse:s3cret@host/pumps"} << "不能写密码";
    QTest::newRow("a file, not a server") << QStringList{"--copy-to", "other.mdb"} << "需要服务器地址";
    QTest::newRow("--from alone") << QStringList{"--from", "db.mdb"} << "用法";
    QTest::newRow("with a report") << QStringList{"--copy-to", "postgresql://host/pumps", "--report", "1"} << "用法";
}

void CopyCommandTest::wrongUsageRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, part);
    TestStore store;
    const ReportRun::Result run = ReportRun::program(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(part) && !run.err.contains("s3cret"), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void CopyCommandTest::copiesOnceAndSaysSo()
{
    if (!TestStore::onServer())
        QSKIP("copies to a server");
    TestStore store;
    const DatabaseUrl server = PumpDatabase::configured();
    TestStore::forgetConnection();
    DatabaseUrl file;
    file.path = store.path("workstation.mdb");
    PumpDatabase::configure(file);
    {
        PumpDatabase db;
        QVERIFY(!storeSamplePump(db, 1, 4).isEmpty());
        QVERIFY(!storeSamplePump(db, 2, 4).isEmpty());
    }
    TestStore::forgetConnection();
    PumpDatabase::configure(server);

    const QStringList arguments{"--copy-to", qEnvironmentVariable("PUMP_TEST_DATABASE"), "--from", "workstation.mdb"};
    const ReportRun::Result first = ReportRun::program(arguments);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    QVERIFY2(first.out.startsWith("已复制 2 台泵：") && first.out.contains("报警记录：复制 8 行，服务器上核对到 8 行"),
             qPrintable(first.out));
    QCOMPARE(store.count("报警记录"), 8);

    const ReportRun::Result second = ReportRun::program(arguments);
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    QVERIFY2(second.out.startsWith("已复制 0 台泵\n") && second.out.contains("服务器上已有、未复制（保持原样）的泵 2 台")
                 && second.out.contains("报警记录：复制 0 行，服务器上核对到 0 行"),
             qPrintable(second.out));
    QCOMPARE(store.count("报警记录"), 8);
}

QTEST_GUILESS_MAIN(CopyCommandTest)
#include "tst_copycommand.moc"
