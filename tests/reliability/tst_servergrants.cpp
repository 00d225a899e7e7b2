#include "downloadlog.h"
#include "downloadsave.h"
#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpremoval.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString permissionText = QStringLiteral("当前数据库用户没有这项权限");

// The statements of the administrators' grants file, as they run them.
QStringList grantStatements()
{
    QFile file(QStringLiteral(SERVER_GRANTS_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QStringLiteral("--")))
            lines << line;
    QStringList statements;
    for (const QString &statement : lines.join(QLatin1Char('\n')).split(QLatin1Char(';')))
        if (!statement.trimmed().isEmpty())
            statements << statement.trimmed();
    return statements;
}

// The tables as the program creates them, the two roles, the grants file run as it stands; then
// the shared connection is a download station's, taken at connect time through PGOPTIONS.
void connectAsDownloadStation()
{
    TestStore::createSchema();
    for (const QString &role : {QStringLiteral("pump_rw"), QStringLiteral("pump_ro")})
        QVERIFY(TestStore::createRole(role));
    const QStringList grants = grantStatements();
    QVERIFY(!grants.isEmpty());
    for (const QString &statement : grants)
        QVERIFY2(TestStore::run({}, statement), qPrintable(statement));
    TestStore::connectAsRole(QStringLiteral("pump_rw"));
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
    PumpDatabase db;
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
    PumpDatabase db;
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

QTEST_GUILESS_MAIN(ServerGrantsTest)
#include "tst_servergrants.moc"
