#include "pumpdatabase.h"
#include "pumpstore.h"
#include "reportrun.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// workstation.mdb in the test's folder with the sample pumps 1 and 2, four records per kind; the
// program's connection is the server's again afterwards. The body codes, none when a save failed.
QStringList storeWorkstationFile(const TestStore &store)
{
    TestStore::forgetConnection();
    DatabaseUrl file;
    file.path = store.path("workstation.mdb");
    QStringList codes;
    {
        PumpDatabase db(std::make_shared<PumpStore>(file));
        codes = storeSamplePumps(db, 2, 4);
    }
    TestStore::forgetConnection();
    return codes;
}

} // namespace

// pumpdownload --copy-to as a clinic runs it once per workstation.
class CopyCommandTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wrongUsageRefused_data();
    void wrongUsageRefused();
    void copiesOnceAndSaysSo();
    void bodyCodeNotFromADownloadIsRefused_data();
    void bodyCodeNotFromADownloadIsRefused();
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
    QCOMPARE(storeWorkstationFile(store).size(), 2);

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

void CopyCommandTest::bodyCodeNotFromADownloadIsRefused_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a path and a line break") << QStringLiteral("../x\n已复制 9 台泵") << QStringLiteral("../x\\x0a已复制 9 台泵");
    QTest::newRow("a terminal sequence") << QStringLiteral("\x1b[2J31415") << QStringLiteral("\\x1b[2J31415");
    QTest::newRow("text turned around") << QStringLiteral("314\u202e15933919") << QStringLiteral("314\\u{202e}15933919");
    QTest::newRow("one digit too many") << QStringLiteral("314159339190") << QStringLiteral("314159339190");
}

// A workstation file is outside input: a body code a download could not have given is refused with
// its pump, and shown with its control characters escaped, so it cannot fake or erase output.
void CopyCommandTest::bodyCodeNotFromADownloadIsRefused()
{
    QFETCH(QString, code);
    QFETCH(QString, shown);
    if (!TestStore::onServer())
        QSKIP("copies to a server");
    TestStore store;
    const QStringList codes = storeWorkstationFile(store);
    QCOMPARE(codes.size(), 2);
    const QString odd = codes.last();
    {
        // The workstation file itself, whatever store the tests run on.
        QSqlDatabase workstation = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("workstation"));
        workstation.setDatabaseName(store.path("workstation.mdb"));
        QVERIFY(workstation.open());
        for (const QString &table : {"仪器参数", "仪器参数24时段基础率", "仪器登记", "餐前大剂量输注记录", "日输注总量记录",
                                     "装药排气记录", "报警记录"}) {
            QSqlQuery query(workstation);
            QVERIFY(query.prepare(QStringLiteral("update \"%1\" set 机身码=? where 机身码=?").arg(table)));
            query.addBindValue(code);
            query.addBindValue(odd);
            QVERIFY(query.exec());
        }
        workstation.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("workstation"));

    const ReportRun::Result run =
        ReportRun::program({"--copy-to", qEnvironmentVariable("PUMP_TEST_DATABASE"), "--from", "workstation.mdb"});
    QCOMPARE(run.exitCode, 10);
    QVERIFY2(run.out.startsWith("已复制 1 台泵：") && run.out.contains(QStringLiteral("未复制：机身码为“%1”的泵").arg(shown)),
             qPrintable(run.out));
    const QString printed = run.out + run.err;
    for (const QChar c : printed)
        QVERIFY2(c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7f && c.unicode() != 0x202e), qPrintable(printed));
    QCOMPARE(store.count("仪器参数"), 1);
}

QTEST_GUILESS_MAIN(CopyCommandTest)
#include "tst_copycommand.moc"
