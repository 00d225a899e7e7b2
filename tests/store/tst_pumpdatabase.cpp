#include "databaseconnection.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "storebackend.h"
#include "pumpremoval.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "recordrowsmodel.h"
#include "recordrowsread.h"
#include "storedrows.h"
#include "teststore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// A file that cannot be opened reads as empty bytes, the same as an empty file. The callers
// compare the result with bytes that are not empty, so a failed open still shows up as a mismatch.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so a failed open marks the test as failed and
// leaves this helper, while the caller carries on. It also needs a function that returns nothing,
// which is why this one is void.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A condition true when the column holds a text, not NULL.
QString textIn(const QString &column)
{
    // SQLite keeps a type with each value, so typeof tells a text from a NULL or a number. On the
    // server the column's declared type already settles that, and only NULL is left to rule out.
    return TestStore::onServer() ? column + " is not null" : "typeof(" + column + ")='text'";
}

// A null query, which is how the store reports failure, counts as 0 rows, so the caller's
// comparison fails instead of the test crashing. Counting steps the query to its end, so a second
// count of the same query would give 0.
int rowsOf(QSqlQuery *query)
{
    int n = 0;
    while (query && query->next())
        ++n;
    return n;
}

} // namespace

class PumpDatabaseTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstOpenRegistersOnce();
    void freshFolderGetsSchema();
    void existingRowsSurvive();
    void foreignFileUntouched_data();
    void foreignFileUntouched();
    void folderMissing();
    void failingQueryIsNull();
    void execRunsOnce();
    void quoteInBodyCode();
    void failedTransactionChangesNothing();
    void ignoredFailureFailsTheChange_data();
    void ignoredFailureFailsTheChange();
    void laterStatementRefusedFailsTheChange_data();
    void laterStatementRefusedFailsTheChange();
    void modelKeepsEditsToItself();
    void recordRowsReadAsTheDriverReadsThem();
    void nullTextIsStoredAndMatchedAsEmpty();
    void readOnlyFileWithoutIndexesIsRead();
    void damagedFileGetsNothingMoreWritten();
    void refusedStatementFreedAfterRollback();
    void serverLocksOnePumpOnly();
    void unreachableServerNamedWithoutPassword();
    void serverDroppedConnectionComesBack();
    void tryConnectionChangesNothing_data();
    void tryConnectionChangesNothing();
};

void PumpDatabaseTest::initTestCase()
{
    // A skip raised in initTestCase leaves all the test functions unrun, so this one line covers
    // the whole class.
    SKIP_WITHOUT_TEST_SERVER();
}

void PumpDatabaseTest::firstOpenRegistersOnce()
{
    SKIP_ON_TEST_SERVER();
    TestStore store;
    PumpDatabase first(TestStore::store());
    first.open();
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList{"db"});
    QCOMPARE(first.handle().databaseName(), "db.mdb");
    QVERIFY(!first.handle().isOpen()); // open() only registers
    first.handle().setDatabaseName("elsewhere.mdb");
    PumpDatabase second(TestStore::store());
    second.open();
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList{"db"});
    QCOMPARE(second.handle().databaseName(), "elsewhere.mdb");
}

void PumpDatabaseTest::freshFolderGetsSchema()
{
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        auto query = db.query(PumpStatements::selectAllParameters());
        QVERIFY(query);
    }
    QCOMPARE(QFile::exists(store.path()), !TestStore::onServer());
    for (const auto &table : PumpTables::all()) {
        QStringList names, types;
        for (const QStringList &column : store.columns(table.name)) {
            names << column.at(0);
            types << column.at(1);
        }
        QCOMPARE(names, table.columns);
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(types.at(i), names.at(i) == "序号" ? "INTEGER" : "TEXT");
        QCOMPARE(store.indexedColumns(table.name), QStringList{"机身码"});
    }
    QCOMPARE(PumpTables::all().size(), 7);
}

void PumpDatabaseTest::existingRowsSurvive()
{
    TestStore store;
    QVERIFY(TestStore::run(store.path(), "create table 仪器登记 (机身码 TEXT, 性别 TEXT, 身高 TEXT, 年龄 TEXT, "
                                         "体重 TEXT, 下载时间 TEXT, 使用者 TEXT)"));
    QVERIFY(TestStore::run(store.path(), "insert into 仪器登记 values('p1','男','170','40','70','t','张三')"));
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(db.unusableReason().isEmpty());
    QCOMPARE(store.rows("仪器登记"), (QList<QStringList>{{"p1", "男", "170", "40", "70", "t", "张三"}}));
    // The seven pump tables and the two logs.
    QCOMPARE(store.tableCount(), 10);
}

void PumpDatabaseTest::foreignFileUntouched_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The explicit length is needed because the literal contains zero bytes, at which a plain C
    // string would end. 4 leading bytes, 15 of text and 1 closing zero make 20, and the 4076 bytes
    // of filling bring the file to 4096.
    QByteArray jet("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    jet += QByteArray(4076, '\x5A');
    QByteArray ace("\x00\x01\x00\x00Standard ACE DB\x00", 20);
    ace += QByteArray(4076, '\x11');
    QTest::newRow("Jet file") << jet << "Access";
    QTest::newRow("ACE file") << ace << "Access";
    // Nothing here marks an Access file, so the reason expected is SQLite's own message and not
    // the one that names Access.
    QTest::newRow("garbage") << QByteArray(8192, '\x7F') << "file is not a database";
}

void PumpDatabaseTest::foreignFileUntouched()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    SKIP_ON_TEST_SERVER();
    TestStore store;
    writeFile(store.path(), bytes);
    PumpDatabase db(TestStore::store());
    db.open();
    const QString problem = db.unusableReason();
    QVERIFY2(problem.contains(store.path()), qPrintable(problem));
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    QVERIFY(problem.contains("无法打开数据库文件"));
    QVERIFY(!db.query(PumpStatements::selectAllParameters()));
    QVERIFY(!db.exec(PumpStatements::deleteFrom(PumpTables::parameters), {"x"}));
    RecordRows rows;
    QVERIFY(!readRecordRows(db, PumpTables::alarmRecords, "x", &rows));
    QCOMPARE(rows.rowCount(), 0);
    QCOMPARE(readAll(store.path()), bytes);
    QCOMPARE(QDir(QFileInfo(store.path()).path()).entryList(QDir::Files), QStringList{"db.mdb"});
}

void PumpDatabaseTest::folderMissing()
{
    SKIP_ON_TEST_SERVER();
#ifdef Q_OS_WIN
    QSKIP("removes the working folder while in it, which Windows does not allow");
#endif
    TestStore store;
    QDir().mkdir(store.path("gone"));
    QDir::setCurrent(store.path("gone"));
    QDir().rmdir(store.path("gone"));
    PumpDatabase db(TestStore::store());
    db.open();
    const QString problem = db.unusableReason();
    QVERIFY2(problem.contains("db.mdb") && problem.contains("原因"), qPrintable(problem));
    QVERIFY(!db.query(PumpStatements::selectAllParameters()));
}

void PumpDatabaseTest::failingQueryIsNull()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(!db.query("select * from no_such_table"));
    QVERIFY(db.lastError().contains("no_such_table"));
    PumpDatabase neverOpened(TestStore::store());
    QVERIFY(!neverOpened.query(PumpStatements::selectAllParameters()));
    QVERIFY(!neverOpened.exec(PumpStatements::deleteFrom(PumpTables::parameters), {"x"}));
}

void PumpDatabaseTest::execRunsOnce()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVariantList row{"p1"};
    for (int i = 1; i < 17; ++i)
        row << QString::number(i);
    QVERIFY(db.exec(PumpStatements::insertInto(PumpTables::parameters), row));
    QCOMPARE(store.count(PumpTables::parameters), 1);
    int changed = -1;
    QVERIFY(db.exec(PumpStatements::updateRegistration(), {"女", "1", "2", "3", "u", "p1"}, &changed));
    QCOMPARE(changed, 0);
}

void PumpDatabaseTest::quoteInBodyCode()
{
    TestStore store;
    TestStore::createSchema();
    PumpDatabase db(TestStore::store());
    db.open();
    const QStringList codes{"a'b", "a", "b", "a'b' or '1'='1"};
    for (const QString &code : codes)
        for (const QString &table : PumpTables::deleteOrder())
            QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into \"%1\" (机身码) values('%2')")
                                                     .arg(table, QString(code).replace("'", "''"))));
    auto query = db.query(PumpStatements::selectParameters(), {"a'b"});
    QCOMPARE(rowsOf(query.get()), 1);

    RecordRows rows;
    QVERIFY(readRecordRows(db, PumpTables::alarmRecords, "a'b", &rows));
    QCOMPARE(rows.rowCount(), 1);

    QVERIFY(deletePump(db, "a'b"));
    for (const QString &table : PumpTables::deleteOrder()) {
        QCOMPARE(store.count(table, "机身码='a''b'"), 0);
        QCOMPARE(store.count(table), 3);
    }
}

void PumpDatabaseTest::failedTransactionChangesNothing()
{
    TestStore store;
    TestStore::createSchema();
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(TestStore::run(store.path(), "insert into 报警记录 values('p1', 1, 'd', 't', 'v')"));
    const bool ok = db.inTransaction([&] {
        return db.exec(PumpStatements::deleteFrom(PumpTables::alarmRecords), {"p1"})
            && db.exec("insert into missing_table values(1)");
    });
    QVERIFY(!ok);
    QVERIFY(db.lastError().contains("missing_table"));
    QCOMPARE(store.count(PumpTables::alarmRecords), 1);
    // The connection is usable again afterwards.
    QVERIFY(deletePump(db, "p1"));
    QCOMPARE(store.count(PumpTables::alarmRecords), 0);
}

void PumpDatabaseTest::ignoredFailureFailsTheChange_data()
{
    QTest::addColumn<bool>("read");
    QTest::newRow("a failed read taken for no rows") << true;
    QTest::newRow("a failed statement gone past") << false;
}

// Work that goes on after a failure and returns true: the change still fails whole, naming the
// first failure, and the next change works.
void PumpDatabaseTest::ignoredFailureFailsTheChange()
{
    QFETCH(bool, read);
    TestStore store;
    TestStore::createSchema();
    PumpDatabase db(TestStore::store());
    db.open();
    const QString insert = QStringLiteral("insert into 报警记录 values('p1', 1, 'd', 't', 'v')");
    const bool ok = db.inTransaction([&] {
        if (read)
            db.query("select * from missing_table");
        else
            db.exec("insert into missing_table values(1)");
        return db.exec(insert);
    });
    QVERIFY(!ok);
    QVERIFY2(db.lastError().contains("missing_table"), qPrintable(db.lastError()));
    QCOMPARE(store.count(PumpTables::alarmRecords), 0);
    QVERIFY2(db.inTransaction([&] { return db.exec(insert); }), qPrintable(db.lastError()));
    QCOMPARE(store.count(PumpTables::alarmRecords), 1);
}

void PumpDatabaseTest::laterStatementRefusedFailsTheChange_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("the second row of a batch") << true;
    QTest::newRow("the second of two statements") << false;
}

// On a server the change's writes travel together, several statements in one message: the
// refusal of one after the first fails the change whole and names its reason, never a COMMIT
// that only rolled back.
void PumpDatabaseTest::laterStatementRefusedFailsTheChange()
{
    QFETCH(bool, batch);
    TestStore store;
    TestStore::createSchema();
    QVERIFY(TestStore::run(store.path(), "create table limited (v integer check (v < 2))"));
    PumpDatabase db(TestStore::store());
    db.open();
    const QString insert = QStringLiteral("insert into limited values(?)");
    const bool ok = db.inTransaction([&] {
        if (batch)
            return db.execEach(insert, {{1}, {5}});
        return db.exec(insert, {1}) && db.exec(insert, {5});
    });
    QVERIFY(!ok);
    QVERIFY2(db.lastError().contains("check", Qt::CaseInsensitive), qPrintable(db.lastError()));
    QCOMPARE(store.count(QStringLiteral("limited")), 0);
    QVERIFY2(db.inTransaction([&] { return db.execEach(insert, {{0}, {1}}); }), qPrintable(db.lastError()));
    QCOMPARE(store.count(QStringLiteral("limited")), 2);
}

void PumpDatabaseTest::modelKeepsEditsToItself()
{
    TestStore store;
    TestStore::createSchema();
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(TestStore::run(store.path(), "insert into 报警记录 values('p1', 1, 'd', 't', 'v')"));
    RecordRowsModel model(PumpTables::alarmRecords);
    RecordRows rows;
    QVERIFY(readRecordRows(db, PumpTables::alarmRecords, "p1", &rows));
    model.setRows(rows);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.setData(model.index(0, 4), "edited"));
    QCOMPARE(model.index(0, 4).data().toString(), "edited");
    QVERIFY(readRecordRows(db, PumpTables::alarmRecords, "p1", &rows));
    model.setRows(rows);
    QCOMPARE(model.index(0, 4).data().toString(), "v");
    QCOMPARE(store.rows(PumpTables::alarmRecords).first().at(4), "v");
}

// The panel reads its rows past the SQL driver on a file; every kind of cell must come out as the
// driver gives it, in the same order, and only the chosen pump's rows.
void PumpDatabaseTest::recordRowsReadAsTheDriverReadsThem()
{
    TestStore store;
    TestStore::createSchema();
    PumpDatabase db(TestStore::store());
    db.open();
    for (const char *row : {"('p1', 2, '25-01-05', NULL, '堵塞报警')", "('p2', 1, 'x', 'y', 'z')",
                            "('p1', 1, '', '23:59', 4.5)", "('p1', 3, 'd', 't', 12)"})
        QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into 报警记录 values%1").arg(QString::fromUtf8(row))));
    // Twice: the first read opens the connection through the driver, the second steps the file.
    for (int pass = 0; pass < 2; ++pass) {
        RecordRows rows;
        QVERIFY(readRecordRows(db, PumpTables::alarmRecords, "p1", &rows));
        QList<QVariantList> expected;
        QVERIFY(readPumpRows(db, PumpStatements::selectInRowOrder(PumpTables::alarmRecords, db.backend()), "p1", &expected));
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.columnCount(), expected.first().size());
        for (int row = 0; row < rows.rowCount(); ++row)
            for (int column = 0; column < rows.columnCount(); ++column) {
                const QVariant cell = rows.value(row, column);
                const QVariant want = expected.at(row).at(column);
                QVERIFY2(cell.isNull() == want.isNull() && cell.toString() == want.toString()
                             && rows.text(row, column) == want.toString(),
                         qPrintable(QStringLiteral("row %1 column %2: %3, not %4").arg(row).arg(column).arg(cell.toString(), want.toString())));
            }
    }
}

// An empty field or an empty selector hands the store a null string; the tables must hold '' and
// find '' with it, never NULL that no comparison matches.
void PumpDatabaseTest::nullTextIsStoredAndMatchedAsEmpty()
{
    TestStore store;
    TestStore::createSchema();
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(db.exec(PumpStatements::insertInto(PumpTables::registration),
                    {QString(), QString(), QString(), QString(), QString(), QString(), QString()}));
    QVERIFY(db.execEach(PumpStatements::insertInto(PumpTables::alarmRecords), {{QString(), 1, QString(), QString(), QString()}}));
    QCOMPARE(store.count(PumpTables::registration, textIn("机身码") + " and " + textIn("性别") + " and " + textIn("使用者")), 1);
    QCOMPARE(store.count(PumpTables::alarmRecords, textIn("报警内容")), 1);

    QVERIFY(TestStore::run(store.path(), "insert into 仪器参数 (机身码) values('')"));
    auto query = db.query(PumpStatements::selectParameters(), {QString()});
    QCOMPARE(rowsOf(query.get()), 1);
    query.reset();
    QVERIFY(deletePump(db, QString()));
    QCOMPARE(store.count(PumpTables::parameters), 0);
    QCOMPARE(store.count(PumpTables::registration), 0);
}

// An index only speeds reading up: a file that may not be written and lacks one is still shown.
void PumpDatabaseTest::readOnlyFileWithoutIndexesIsRead()
{
    SKIP_ON_TEST_SERVER();
    TestStore store;
    for (const auto &table : PumpTables::all())
        QVERIFY(TestStore::run(store.path(), PumpStatements::createTable(table.name)));
    QVERIFY(TestStore::run(store.path(), "insert into 仪器参数 (机身码) values('p1')"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), PumpDatabase::connectionName);
        db.setDatabaseName(PumpDatabase::fileName);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY2(db.unusableReason().isEmpty(), qPrintable(db.unusableReason()));
    auto query = db.query(PumpStatements::selectAllParameters());
    QCOMPARE(rowsOf(query.get()), 1);
    query.reset();
    // Such an old file lacks the operation log too, which a change may not go without.
    QVERIFY(!deletePump(db, "p1"));
    QVERIFY2(db.lastError().contains("操作日志"), qPrintable(db.lastError()));
    QCOMPARE(store.count(PumpTables::parameters), 1);
}

// SQLite finds one table's page damaged: the failing save says so, and the failure's log line,
// which would land on pages still intact, is not written either.
void PumpDatabaseTest::damagedFileGetsNothingMoreWritten()
{
    SKIP_ON_TEST_SERVER();
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(db.unusableReason().isEmpty());
    }
    int rootPage = 0;
    int pageSize = 0;
    {
        QSqlDatabase db = TestStore::addSeparateConnection(store.path(), QStringLiteral("pages"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("select rootpage from sqlite_master where name = '报警记录'") && query.next());
        rootPage = query.value(0).toInt();
        QVERIFY(query.exec("pragma page_size") && query.next());
        pageSize = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pages"));
    TestStore::forgetConnection();
    {
        QFile file(store.path());
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(qint64(rootPage - 1) * pageSize));
        file.write(QByteArray(1, '\x01')); // no b-tree page has this kind
    }
    const int logRows = store.count("下载记录");

    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(!db.inTransaction([&] { return db.exec(PumpStatements::insertInto("报警记录"), {"p1", 1, "", "", ""}); }, "p1"));
    QVERIFY2(db.lastError().contains("数据库文件已损坏，请从备份恢复；本次数据未保存"), qPrintable(db.lastError()));
    QVERIFY(!db.inTransaction([&] { return db.exec("insert into 下载记录 (结果) values ('保存失败')"); }));
    QCOMPARE(db.lastError(), "数据库文件已损坏，请从备份恢复；本次数据未保存");
    QCOMPARE(store.count("下载记录"), logRows);
}

// The server refuses a prepared insert: the transaction is rolled back before the statement is
// freed, so the driver's DEALLOCATE does not fail inside it and nothing is said on stderr.
void PumpDatabaseTest::refusedStatementFreedAfterRollback()
{
    if (!TestStore::onServer())
        QSKIP("prepared statements are a server's");
    TestStore store;
    TestStore::createSchema();
    QVERIFY(TestStore::refuse("insert", PumpTables::alarmRecords));
    QTest::failOnWarning(QRegularExpression("Unable to free statement"));
    PumpDatabase db(TestStore::store());
    db.open();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QVERIFY(!db.inTransaction([&] {
            return db.exec(PumpStatements::insertInto(PumpTables::alarmRecords), {"p1", 1, "d", "t", "v"});
        }));
        QVERIFY2(db.lastError().contains("test refuses"), qPrintable(db.lastError()));
    }
}

// Another workstation in the middle of writing pump p1: p2's writes go ahead, p1's wait a bounded
// time and then fail, changing nothing.
void PumpDatabaseTest::serverLocksOnePumpOnly()
{
    if (!TestStore::onServer())
        QSKIP("the server's per-pump lock");
    TestStore store;
    TestStore::createSchema();
    QVERIFY(TestStore::run({}, "insert into 报警记录 values('p1', 1, 'd', 't', 'v'), ('p2', 1, 'd', 't', 'v')"));
    const QString otherName = "other workstation";
    {
        QSqlDatabase other = TestStore::addSeparateConnection({}, otherName);
        QVERIFY(other.open());
        QSqlQuery holder(other);
        QVERIFY(holder.exec("BEGIN"));
        QVERIFY(holder.exec("select pg_advisory_xact_lock(hashtext('p1'))"));

        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY2(deletePump(db, "p2"), qPrintable(db.lastError()));
        QVERIFY(!deletePump(db, "p1"));
        QVERIFY2(db.lastError().contains("lock timeout"), qPrintable(db.lastError()));
        QCOMPARE(store.count(PumpTables::alarmRecords), 1);
        QVERIFY(holder.exec("ROLLBACK"));
        QVERIFY2(deletePump(db, "p1"), qPrintable(db.lastError()));
        QCOMPARE(store.count(PumpTables::alarmRecords), 0);
    }
    QSqlDatabase::removeDatabase(otherName);
}

// Nothing listens on port 1: the start-up warning names the server and the cause, and every
// statement fails instead of waiting.
void PumpDatabaseTest::unreachableServerNamedWithoutPassword()
{
    TestStore store;
    const DatabaseUrlParse parsed = parseDatabaseUrl("postgresql://nurse@127.0.0.1:1/pumps?connect_timeout=2");
    QVERIFY(parsed.ok);
    // A test server's own password must come back afterwards.
    const bool hadPassword = qEnvironmentVariableIsSet("PGPASSWORD");
    const QByteArray password = qgetenv("PGPASSWORD");
    qputenv("PGPASSWORD", "s3cret");
    PumpDatabase db(std::make_shared<PumpStore>(parsed.url));
    db.open();
    const QString problem = db.unusableReason();
    if (hadPassword)
        qputenv("PGPASSWORD", password);
    else
        qunsetenv("PGPASSWORD");
    QVERIFY2(problem.contains("主机 127.0.0.1，端口 1，数据库 pumps") && problem.contains("原因："), qPrintable(problem));
    QVERIFY2(problem.contains("127.0.0.1") && !problem.contains("s3cret"), qPrintable(problem));
    QVERIFY(!db.query(PumpStatements::selectAllParameters()));
    QVERIFY(!deletePump(db, "p1"));
}

// The server ends the program's session (as a restart or a dropped network would): the next
// action may fail with the server's reason, the one after connects again and works, and no save
// is left half done. (Qt's driver reports a lost connection as closed, so the store reconnects.)
void PumpDatabaseTest::serverDroppedConnectionComesBack()
{
    if (!TestStore::onServer())
        QSKIP("a server's session");
    TestStore store;
    TestStore::createSchema();
    PumpDatabase db(TestStore::store());
    db.open();
    const QVariantList alarm{"p1", 1, "d", "t", "v"};
    for (int round = 0; round < 2; ++round) {
        QVERIFY(TestStore::run({}, "select pg_terminate_backend(pid) from pg_stat_activity "
                                   "where pid <> pg_backend_pid() and datname = current_database()"));
        const bool first = db.inTransaction([&] {
            return db.exec(PumpStatements::insertInto(PumpTables::alarmRecords), alarm);
        }, "p1");
        if (!first)
            QVERIFY2(!db.lastError().isEmpty(), "a failure says why");
        QCOMPARE(store.count(PumpTables::alarmRecords), round + (first ? 1 : 0));
        if (!first)
            QVERIFY2(db.inTransaction([&] { return db.exec(PumpStatements::insertInto(PumpTables::alarmRecords), alarm); },
                                      "p1"),
                     qPrintable(db.lastError()));
        QCOMPARE(store.count(PumpTables::alarmRecords), round + 1);
        auto query = db.query(PumpStatements::selectAllParameters());
        QVERIFY2(query, qPrintable(db.lastError()));
    }
}

void PumpDatabaseTest::tryConnectionChangesNothing_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("fileBytes"); // written to db.mdb first; empty: no file
    QTest::addColumn<QString>("reason");       // empty: the connection works
    QTest::newRow("file not there yet") << "sqlite:db.mdb" << QByteArray() << "";
    // SQLite would create a missing file but not the folder it belongs in, so this address fails
    // where the row above works.
    QTest::newRow("folder missing") << "sqlite:gone/db.mdb" << QByteArray() << "gone";
    // The address is a bare file name, which the parser must accept without a scheme.
    QTest::newRow("not a database") << "db.mdb" << QByteArray(8192, '\x7F') << "file is not a database";
    QTest::newRow("server not listening") << "postgresql://u@127.0.0.1:1/d?connect_timeout=2" << QByteArray() << "127.0.0.1";
    if (TestStore::onServer())
        QTest::newRow("the test server") << qEnvironmentVariable("PUMP_TEST_DATABASE") << QByteArray() << "";
}

void PumpDatabaseTest::tryConnectionChangesNothing()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, fileBytes);
    QFETCH(QString, reason);
    TestStore store;
    if (!fileBytes.isEmpty())
        writeFile(store.path(), fileBytes);
    const DatabaseUrlParse parsed = parseDatabaseUrl(url);
    QVERIFY(parsed.ok);
    const QString error = tryConnection(parsed.url).problem;
    QVERIFY2(reason.isEmpty() ? error.isEmpty() : error.contains(reason), qPrintable(error));
    // A file is there afterwards only if the test wrote one. For the first row this means that an
    // address can be reported as working without the database being created.
    QCOMPARE(QFile::exists(store.path()), !fileBytes.isEmpty());
    if (!fileBytes.isEmpty())
        QCOMPARE(readAll(store.path()), fileBytes);
    // The trial connection must be taken out of Qt's registry again, whether it worked or not.
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
}

// The SQL drivers are plugins and need an application object, but no window system.
QTEST_GUILESS_MAIN(PumpDatabaseTest)
#include "tst_pumpdatabase.moc"
