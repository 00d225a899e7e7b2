#include "downloadlog.h"
#include "downloadsave.h"
#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpremoval.h"
#include "recyclebin.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString permissionText = QStringLiteral("当前数据库用户没有这项权限");

// The administrators' grants file run as they run it: psql -f, as the tables' owner (the
// cluster's own environment names server, database and role), stopping at the first error.
bool runGrantsFile()
{
    QProcess psql;
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                        QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-f"),
                                        QStringLiteral(SERVER_GRANTS_FILE)});
    if (!psql.waitForFinished(60000) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
        qWarning("psql: %s", psql.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The tables as the program creates them, the two roles, the grants file run as it stands; then
// the shared connection is a download station's, taken at connect time through libpq's options.
void connectAsDownloadStation()
{
    TestStore::createSchema();
    for (const QString &role : {QStringLiteral("pump_rw"), QStringLiteral("pump_ro")})
        QVERIFY(TestStore::createRole(role));
    QVERIFY(runGrantsFile());
    TestStore::connectAsRole(QStringLiteral("pump_rw"), TestStore::store());
}

} // namespace

// The grants the administrators' guide gives the download stations: the pump tables as the
// program needs them, the logs only to read and to add to.
class ServerGrantsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void logsCannotBeRewritten_data();
    void logsCannotBeRewritten();
    void savesAndDeletesStillWork();
    void forgedBinEntryIsRefused();
    void binEntryRemovedByHandIsLogged();
    void restoreAndPurgeLogOnce();
};

void ServerGrantsTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (!TestStore::onServer())
        QSKIP("the grants are a server's");
}

void ServerGrantsTest::logsCannotBeRewritten_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("change an operation line") << "update 操作日志 set 说明 = '改过'";
    QTest::newRow("remove an operation line") << "delete from 操作日志";
    QTest::newRow("change stored bytes") << "update 下载记录 set 原始数据 = null";
    QTest::newRow("remove a download") << "delete from 下载记录";
    QTest::newRow("claim another server user") << "insert into 操作日志 (时间, 服务器用户) values ('x', 'pump_owner')";
    QTest::newRow("claim a server time") << "insert into 下载记录 (机身码, 服务器时间) values ('x', '2020-01-01 00:00:00')";
    QTest::newRow("choose a row number") << "insert into 操作日志 (编号, 时间) values (999999, 'x')";
}

void ServerGrantsTest::logsCannotBeRewritten()
{
    QFETCH(QString, statement);
    TestStore store;
    connectAsDownloadStation();
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(!storeSamplePump(db, 1, 2).isEmpty());
    const auto before = store.rows(LogTables::operations);
    QVERIFY(!db.exec(statement));
    QVERIFY2(db.lastError().contains(permissionText), qPrintable(db.lastError()));
    QCOMPARE(store.rows(LogTables::operations), before);
}

// What a download station does: save with its download's log row, delete; the rows it adds carry
// the server's own time and the role they were added as.
void ServerGrantsTest::savesAndDeletesStillWork()
{
    TestStore store;
    connectAsDownloadStation();
    PumpDatabase db(TestStore::store());
    db.open();
    const DownloadedData data = decodedDownload(PumpEncoder::samplePump(3, 4));
    DownloadLog::Entry entry;
    entry.rawBytes = QByteArray("\x55\x01", 2);
    QVERIFY2(saveDownload(db, data, QStringLiteral("王芳"), StoredPump::Absent, QDateTime::currentDateTime(), &entry),
             qPrintable(db.lastError()));
    QVERIFY2(deletePump(db, data.bodyCode), qPrintable(db.lastError()));
    QCOMPARE(store.count(LogTables::downloads), 1);
    QCOMPARE(store.count(LogTables::operations), 2);
    const QRegularExpression serverTime(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    // The two logs vouch for themselves; the recycle bin holds copies, not a record of events.
    for (const QString &table : {LogTables::operations, LogTables::downloads}) {
        const auto query = db.query(QStringLiteral("select 服务器时间, 服务器用户 from %1").arg(table));
        QVERIFY(query);
        while (query->next()) {
            QVERIFY2(serverTime.match(query->value(0).toString()).hasMatch(), qPrintable(query->value(0).toString()));
            QCOMPARE(query->value(1).toString(), QStringLiteral("pump_rw"));
        }
    }
}

namespace {

QList<RecycleBin::Entry> binEntries(PumpDatabase &db)
{
    QList<RecycleBin::Entry> entries;
    if (!RecycleBin::list(db, &entries))
        qWarning() << db.lastError();
    return entries;
}

int operationLines(const TestStore &store, const QString &operation)
{
    return store.count(LogTables::operations, QStringLiteral("操作='%1'").arg(operation));
}

} // namespace

// An entry written by hand, with any time, workstation and user, would be listed by the bin.
void ServerGrantsTest::forgedBinEntryIsRefused()
{
    TestStore store;
    connectAsDownloadStation();
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = storeSamplePump(db, 1, 2);
    QVERIFY(!code.isEmpty());
    QVERIFY(!db.exec(QStringLiteral("insert into 回收站 (时间, 工作站, 系统用户, 操作, 机身码, 使用者, 行数, 内容) "
                                    "values ('2020-01-01 00:00:00', '护士站', '某人', '删除', ?, '别人', "
                                    "'{\"仪器参数\": 1}', '{}')"),
                     {code}));
    QVERIFY2(db.lastError().contains(QStringLiteral("回收站的条目只能随删除或覆盖一起写入")), qPrintable(db.lastError()));
    QCOMPARE(store.count(LogTables::recycleBin), 0);

    // The program's own delete: its entry carries the server's time and role and the rows as stored.
    QVERIFY2(deletePump(db, code), qPrintable(db.lastError()));
    const QList<QStringList> entry = store.rows(
        QStringLiteral("(select 时间 = 服务器时间, 服务器用户, 使用者 from 回收站)"));
    QCOMPARE(entry, QList<QStringList>({{QStringLiteral("true"), QStringLiteral("pump_rw"), QStringLiteral("用户1")}}));
    QCOMPARE(RecycleBin::rowCountsText(binEntries(db).first()),
             QStringLiteral("仪器参数 1，仪器参数24时段基础率 1，仪器登记 1，餐前大剂量输注记录 2，日输注总量记录 2，"
                            "装药排气记录 2，报警记录 2"));
}

// Removing entries in SQL, as the station's role could by hand: each leaves its 永久删除 line.
void ServerGrantsTest::binEntryRemovedByHandIsLogged()
{
    TestStore store;
    connectAsDownloadStation();
    PumpDatabase db(TestStore::store());
    db.open();
    for (int seed = 1; seed <= 3; ++seed) {
        const QString code = storeSamplePump(db, seed, 2);
        QVERIFY2(deletePump(db, code), qPrintable(db.lastError()));
    }
    QCOMPARE(store.count(LogTables::recycleBin), 3);
    QVERIFY2(db.exec(QStringLiteral("delete from 回收站")), qPrintable(db.lastError()));
    QCOMPARE(store.count(LogTables::recycleBin), 0);
    QCOMPARE(operationLines(store, QStringLiteral("永久删除")), 3);
    QCOMPARE(store.count(LogTables::operations, QStringLiteral("操作='永久删除' and 说明 like '删除于 %（直接在数据库中删除）'")), 3);
}

// The program's own 恢复 and 永久删除 keep their one line each, nothing added.
void ServerGrantsTest::restoreAndPurgeLogOnce()
{
    TestStore store;
    connectAsDownloadStation();
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = storeSamplePump(db, 1, 2);
    const QString other = storeSamplePump(db, 2, 2);
    QVERIFY(deletePump(db, code) && deletePump(db, other));
    QList<RecycleBin::Entry> entries = binEntries(db);
    QCOMPARE(entries.size(), 2);
    QVERIFY2(RecycleBin::restore(db, entries.at(0)), qPrintable(db.lastError()));
    QVERIFY2(RecycleBin::purge(db, entries.at(1)), qPrintable(db.lastError()));
    QCOMPARE(operationLines(store, QStringLiteral("恢复")), 1);
    QCOMPARE(operationLines(store, QStringLiteral("永久删除")), 1);
    QCOMPARE(store.count(LogTables::recycleBin), 0);
}

QTEST_GUILESS_MAIN(ServerGrantsTest)
#include "tst_servergrants.moc"
