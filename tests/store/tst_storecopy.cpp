#include "databaseurl.h"
#include "downloadlog.h"
#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpremoval.h"
#include "pumpstore.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "storecopy.h"
#include "teststore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString workstationFile = QStringLiteral("workstation.mdb");

QStringList allTables()
{
    QStringList tables;
    for (const PumpTables::Table &table : PumpTables::all())
        tables << table.name;
    return tables + LogTables::all();
}

// Row counts per table of the workstation's file, read on a connection of its own.
QMap<QString, int> fileCounts(const QString &path)
{
    QMap<QString, int> counts;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("counts"));
        db.setDatabaseName(path);
        db.open();
        for (const QString &table : allTables()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("select count(*) from \"%1\"").arg(table));
            counts[table] = query.next() ? query.value(0).toInt() : -1;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("counts"));
    return counts;
}

// Runs a statement on the workstation's file itself, also when the store is a server.
bool runOnFile(const QString &path, const QString &statement)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("craft"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        done = db.open() && query.exec(statement);
        if (!done)
            qWarning() << statement << query.lastError().text();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("craft"));
    return done;
}

QMap<QString, int> storeCounts(const TestStore &store)
{
    QMap<QString, int> counts;
    for (const QString &table : allTables())
        counts[table] = store.count(table);
    return counts;
}

QMap<QString, int> copiedCounts(const StoreCopy::Outcome &outcome)
{
    QMap<QString, int> counts;
    for (const StoreCopy::TableCount &count : outcome.tables)
        counts[count.table] = count.copied;
    return counts;
}

DownloadLog::Entry downloadEntry(const QString &bodyCode, int minute)
{
    DownloadLog::Entry entry;
    entry.bodyCode = bodyCode;
    entry.start = QDateTime(QDate(2024, 3, 1), QTime(9, minute));
    entry.end = entry.start.addSecs(40);
    entry.workstation = QStringLiteral("护士站");
    entry.port = QStringLiteral("COM3");
    entry.result = bodyCode.isEmpty() ? DownloadLog::interrupted : DownloadLog::cancelled;
    entry.rawBytes = QByteArray("\x55\x01\x00\xff", 4).repeated(minute + 1);
    entry.byteCount = entry.rawBytes.size();
    return entry;
}

// Saves pumps of the seeds into a workstation's file, each with its download's log row, as the
// download dialog does; returns their body codes.
QStringList fillWorkstationFile(const QString &path, const QList<int> &seeds)
{
    TestStore::forgetConnection();
    DatabaseUrl file;
    file.path = path;
    QStringList codes;
    {
        PumpDatabase db(std::make_shared<PumpStore>(file));
        db.open();
        for (int seed : seeds) {
            const SimPump pump = PumpEncoder::samplePump(20 + seed, seed);
            const QString code = QString::fromLatin1(pump.bodyCode);
            const DownloadLog::Entry entry = downloadEntry(code, seed);
            if (storeSamplePump(db, pump, QStringLiteral("用户%1").arg(seed), QDateTime(QDate(2024, 3, 1), QTime(10, seed)),
                                &entry)
                    .isEmpty())
                qWarning() << db.lastError();
            codes << code;
        }
        // A download that never decoded a body code, twice alike, and a pump deleted since.
        DownloadLog::appendAlone(db, downloadEntry({}, 50));
        DownloadLog::appendAlone(db, downloadEntry({}, 50));
        deletePump(db, storeSamplePump(db, 99, 5));
    }
    TestStore::forgetConnection();
    return codes;
}

// A crafted workstation file: two pumps saved as the program saves them, then the test's own
// statements run on it ("%1" stands for the first pump's body code).
QStringList craftWorkstationFile(const TestStore &store, const QStringList &statements)
{
    const QString path = store.path(workstationFile);
    const QStringList codes = fillWorkstationFile(path, {1, 2});
    for (const QString &statement : statements)
        runOnFile(path, QString(statement).replace(QStringLiteral("%1"), codes.first()));
    return codes;
}

StoreCopy::Outcome copyInto(const QString &path)
{
    PumpDatabase db(TestStore::store());
    db.open();
    return StoreCopy::copyFile(path, db);
}

} // namespace

// Copying a workstation's file into the shared store (the server; a file in the plain run).
class StoreCopyTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void copiesEverythingOnceOnly();
    void pumpAlreadyStoredLeftAlone();
    void missingOrForeignSourceRefused();
    void rowsTheStoreDroppedFailTheCheck();
    void refusedRowStopsTheCopyHalfWrittenNowhere();
    void fileWithOtherColumnsRefused_data();
    void fileWithOtherColumnsRefused();
    void pumpWithValuesNeverWrittenRefused_data();
    void pumpWithValuesNeverWrittenRefused();
    void logRowsOfAPumpOnTheServerLeftOut();
};

void StoreCopyTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void StoreCopyTest::copiesEverythingOnceOnly()
{
    TestStore store;
    const QString path = store.path(workstationFile);
    const QStringList codes = fillWorkstationFile(path, {1, 2, 3});
    QMap<QString, int> local = fileCounts(path);
    // The recycle bin stays on the workstation: what it holds was removed there.
    local.remove(LogTables::recycleBin);
    QCOMPARE(local.value(LogTables::downloads), 5);

    const StoreCopy::Outcome first = copyInto(path);
    QVERIFY2(first.ok, qPrintable(first.error));
    QCOMPARE(first.copiedPumps, codes);
    QVERIFY(first.pumpsAlreadyThere.isEmpty());
    QCOMPARE(copiedCounts(first), local);
    // The server has a bin of its own, empty.
    local.insert(LogTables::recycleBin, 0);
    QCOMPARE(storeCounts(store), local);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QList<DownloadLog::Entry> saved;
        QVERIFY(DownloadLog::savedDownloads(db, codes.at(1), 5, &saved));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().rawBytes, downloadEntry(codes.at(1), 2).rawBytes);
    }

    const StoreCopy::Outcome second = copyInto(path);
    QVERIFY2(second.ok, qPrintable(second.error));
    QVERIFY(second.copiedPumps.isEmpty());
    QCOMPARE(second.pumpsAlreadyThere, codes);
    for (const StoreCopy::TableCount &count : second.tables)
        QCOMPARE(count.copied, 0);
    QCOMPARE(storeCounts(store), local);
}

void StoreCopyTest::pumpAlreadyStoredLeftAlone()
{
    TestStore store;
    const QString path = store.path(workstationFile);
    const QStringList codes = fillWorkstationFile(path, {4, 5});
    QString stored;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        stored = storeSamplePump(db, 4, 3); // another workstation's download of the same pump
    }
    QCOMPARE(stored, codes.first());
    const QList<QStringList> before = store.rows(PumpTables::bolusRecords, QStringLiteral("机身码 = '%1'").arg(stored));
    QCOMPARE(before.size(), 3);

    const StoreCopy::Outcome outcome = copyInto(path);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QCOMPARE(outcome.pumpsAlreadyThere, QStringList{stored});
    QCOMPARE(outcome.copiedPumps, QStringList{codes.last()});
    QVERIFY(StoreCopy::describe(outcome).join('\n').contains(QStringLiteral("服务器上已有、未复制（保持原样）的泵 1 台：") + stored));
    QCOMPARE(store.rows(PumpTables::bolusRecords, QStringLiteral("机身码 = '%1'").arg(stored)), before);
    QCOMPARE(store.count(PumpTables::registration, QStringLiteral("机身码 = '%1' and 使用者 = '用户4'").arg(stored)), 1);
    QCOMPARE(store.count(LogTables::downloads, QStringLiteral("机身码 = '%1'").arg(stored)), 0);
    QCOMPARE(store.count(PumpTables::bolusRecords, QStringLiteral("机身码 = '%1'").arg(codes.last())), 25);
}

void StoreCopyTest::missingOrForeignSourceRefused()
{
    TestStore store;
    QFile access(store.path(QStringLiteral("old.mdb")));
    QVERIFY(access.open(QIODevice::WriteOnly));
    access.write(QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(2048, '\0'));
    access.close();
    for (const QString &name : {QStringLiteral("none.mdb"), QStringLiteral("old.mdb")}) {
        const StoreCopy::Outcome outcome = copyInto(store.path(name));
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.error.contains(name), qPrintable(outcome.error));
        QCOMPARE(store.tableCount(), 0);
    }
}

// A trigger that drops the alarm records without an error stands for any loss on the way: the
// counts taken afterwards must tell.
void StoreCopyTest::rowsTheStoreDroppedFailTheCheck()
{
    TestStore store;
    const QString path = store.path(workstationFile);
    fillWorkstationFile(path, {6});
    TestStore::createSchema();
    if (TestStore::onServer())
        QVERIFY(TestStore::run({}, "create function skip() returns trigger language plpgsql as $$ begin return null; end $$")
                && TestStore::run({}, "create trigger skip before insert on 报警记录 for each row execute function skip()"));
    else
        QVERIFY(TestStore::run(store.path(), "create trigger skip before insert on 报警记录 begin select raise(ignore); end"));

    const StoreCopy::Outcome outcome = copyInto(path);
    QVERIFY(!outcome.ok);
    QVERIFY(outcome.counted);
    QVERIFY2(outcome.error.contains(QStringLiteral("不符")), qPrintable(outcome.error));
    const QStringList lines = StoreCopy::describe(outcome);
    QCOMPARE(lines.filter(QStringLiteral("（不符）")), QStringList{QStringLiteral("报警记录：复制 26 行，服务器上核对到 0 行（不符）")});
}

// The store refuses a row of the first pump: that pump's transaction leaves nothing, the copy stops
// naming the pump and the reason, and no count is claimed.
void StoreCopyTest::refusedRowStopsTheCopyHalfWrittenNowhere()
{
    TestStore store;
    const QString path = store.path(workstationFile);
    const QStringList codes = fillWorkstationFile(path, {7, 8});
    TestStore::createSchema();
    QVERIFY(TestStore::refuse(QStringLiteral("insert"), PumpTables::primingRecords));

    const StoreCopy::Outcome outcome = copyInto(path);
    QVERIFY(!outcome.ok);
    QVERIFY(!outcome.counted);
    QVERIFY2(outcome.error.contains(codes.first()) && outcome.error.contains(QStringLiteral("test refuses")),
             qPrintable(outcome.error));
    QVERIFY(outcome.copiedPumps.isEmpty());
    for (const QString &table : allTables())
        QCOMPARE(store.count(table), 0);
    QVERIFY(!StoreCopy::describe(outcome).join('\n').contains(QStringLiteral("核对")));
}

// SQLite reads a double-quoted name it cannot find as a text, so a missing column would copy its
// own name into every row; a column the program does not know is no less foreign.
void StoreCopyTest::fileWithOtherColumnsRefused_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing column") << "alter table 仪器登记 drop column 使用者" << "数据表“仪器登记”缺少列“使用者”";
    QTest::newRow("unknown column") << "alter table 仪器参数 add column 备注 TEXT" << "数据表“仪器参数”中有本程序不认识的列“备注”";
    QTest::newRow("log column missing") << "alter table 下载记录 drop column 说明" << "数据表“下载记录”缺少列“说明”";
    QTest::newRow("body code not text") << "update 报警记录 set 机身码 = cast(机身码 as blob) where 序号 = 1"
                                        << "数据表“报警记录”的列“机身码”中有 2 个值不是机身码文字";
}

void StoreCopyTest::fileWithOtherColumnsRefused()
{
    QFETCH(QString, statement);
    QFETCH(QString, message);
    TestStore store;
    craftWorkstationFile(store, {statement});
    const StoreCopy::Outcome outcome = copyInto(store.path(workstationFile));
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.error.contains(message), qPrintable(outcome.error));
    QVERIFY(outcome.copiedPumps.isEmpty());
    QCOMPARE(store.tableCount(), 0);
}

// A value the program never writes refuses its pump before anything of it is sent; the other
// pump is copied, and the run does not end as a success.
void StoreCopyTest::pumpWithValuesNeverWrittenRefused_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    const QString one = QStringLiteral(" where 机身码 = '%1'");
    QTest::newRow("name as bytes") << "update 仪器登记 set 使用者 = cast('张三' as blob)" + one
                                   << "数据表“仪器登记”的列“使用者”：值的类型为二进制数据";
    QTest::newRow("number as text") << "update 报警记录 set 序号 = 'abc'" + one << "数据表“报警记录”的列“序号”：值的类型为文字";
    QTest::newRow("bytes as text") << "update 下载记录 set 原始数据 = 'abc'" + one << "数据表“下载记录”的列“原始数据”：值的类型为文字";
    QTest::newRow("two parameter rows") << "insert into 仪器参数 select * from 仪器参数" + one
                                        << "数据表“仪器参数”的列“机身码”：同一台泵有不止一行";
    QTest::newRow("two registration rows") << "insert into 仪器登记 select * from 仪器登记" + one
                                           << "数据表“仪器登记”的列“机身码”：同一台泵有不止一行";
    QTest::newRow("text over 64 KiB") << "update 仪器参数 set 装药量 = replace(hex(zeroblob(65537)), '00', 'x')" + one
                                      << "数据表“仪器参数”的列“装药量”：值长 65537 字节，超过上限 65536 字节";
    QTest::newRow("bytes over the log's limit")
        << QStringLiteral("update 下载记录 set 原始数据 = zeroblob(%2)").arg(DownloadLog::keptBytesLimit + 1) + one
        << QStringLiteral("数据表“下载记录”的列“原始数据”：值长 %1 字节").arg(DownloadLog::keptBytesLimit + 1);
    QTest::newRow("name too long") << "update 仪器登记 set 使用者 = replace(hex(zeroblob(65)), '00', 'x')" + one
                                   << "数据表“仪器登记”的列“使用者”过长：最多 64 个字符";
    QTest::newRow("name turning text around") << "update 仪器登记 set 使用者 = '张' || char(8238) || '三'" + one
                                              << "数据表“仪器登记”的列“使用者”中含有控制字符或改变文字方向的字符";
}

void StoreCopyTest::pumpWithValuesNeverWrittenRefused()
{
    QFETCH(QString, statement);
    QFETCH(QString, message);
    TestStore store;
    const QStringList codes = craftWorkstationFile(store, {statement});
    const StoreCopy::Outcome outcome = copyInto(store.path(workstationFile));
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.copiedPumps, QStringList{codes.last()});
    QCOMPARE(outcome.refused.size(), 1);
    QVERIFY2(outcome.refused.first().contains(codes.first()) && outcome.refused.first().contains(message),
             qPrintable(outcome.refused.first()));
    QVERIFY(StoreCopy::describe(outcome).contains(QStringLiteral("未复制：") + outcome.refused.first()));
    for (const QString &table : allTables())
        QCOMPARE(store.count(table, QStringLiteral("机身码 = '%1'").arg(codes.first())), 0);
    QCOMPARE(store.count(PumpTables::parameters, QStringLiteral("机身码 = '%1'").arg(codes.last())), 1);
}

// A forged download row of a pump the server holds would pass for a download of that pump; rows
// of codes neither side holds as a pump (a deleted pump's lines) are still copied.
void StoreCopyTest::logRowsOfAPumpOnTheServerLeftOut()
{
    TestStore store;
    QString onServer;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        onServer = storeSamplePump(db, 9, 3);
    }
    const QString path = store.path(workstationFile);
    fillWorkstationFile(path, {1});
    QVERIFY(runOnFile(path, QStringLiteral("insert into 下载记录 (机身码, 开始时间, 结束时间, 工作站, 串口, 结果, 字节数, "
                                                "原始数据, 已截取, 说明) select '%1', 开始时间, 结束时间, 工作站, 串口, 结果, "
                                                "字节数, 原始数据, 已截取, 说明 from 下载记录 where 机身码 <> '' limit 1")
                                     .arg(onServer)));

    const StoreCopy::Outcome outcome = copyInto(path);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QCOMPARE(outcome.logRowsOfStoredPumps, 1);
    QVERIFY(StoreCopy::describe(outcome).contains(QStringLiteral("未复制：1 行日志属于服务器上已有的泵")));
    QCOMPARE(store.count(LogTables::downloads, QStringLiteral("机身码 = '%1'").arg(onServer)), 0);
    QCOMPARE(store.count(LogTables::operations, QStringLiteral("操作 = '删除'")), 1);
}

QTEST_GUILESS_MAIN(StoreCopyTest)
#include "tst_storecopy.moc"
