#include "downloadsave.h"
#include "logtables.h"
#include "messageboxanswer.h"
#include "operationlog.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "storebackend.h"
#include "pumpremoval.h"
#include "pumptables.h"
#include "registpump.h"
#include "samplepumps.h"
#include "teststore.h"
#include "workstation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QtTest>

namespace {

// None stands for no change after the first save; the values choose the action in apply().
enum class Change { None, Overwrite, Merge, Delete, Registration };

// Each save decodes this same pump, so a second save meets the one stored by the first.
const SimPump samplePump = PumpEncoder::samplePump(5, 7);

bool save(PumpDatabase &db, StoredPump mode)
{
    return saveDownload(db, decodedDownload(samplePump), QStringLiteral("王芳"), mode, QDateTime::currentDateTime());
}

// Through the real dialog, as the registration's own transaction is there; true when it said 更新成功.
bool updateRegistration(const QString &bodyCode)
{
    RegistPump dialog(TestStore::store());
    dialog.loadPump(bodyCode);
    const QList<std::pair<const char *, QString>> fields{
        {"editAge", QStringLiteral("30")}, {"editHeight", QStringLiteral("170")}, {"editWeight", QStringLiteral("60")}};
    for (const auto &[name, text] : fields)
        dialog.findChild<QLineEdit *>(name)->setText(text);
    MessageBoxAnswer answer(QMessageBox::Ok);
    dialog.findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
    return answer.seen() && answer.text() == QStringLiteral("更新成功");
}

bool apply(PumpDatabase &db, Change change, const QString &bodyCode)
{
    switch (change) {
    // True without doing anything, so that the row with only the first save can pass through the
    // same steps as the others.
    case Change::None: return true;
    case Change::Overwrite: return save(db, StoredPump::Overwrite);
    case Change::Merge: return save(db, StoredPump::KeepRecords);
    case Change::Delete: return deletePump(db, bodyCode);
    case Change::Registration: return updateRegistration(bodyCode);
    }
    return false;
}

QStringList operations(const QList<OperationLog::Line> &lines)
{
    QStringList words;
    for (const OperationLog::Line &line : lines)
        words << line.operation;
    return words;
}

} // namespace

// Needed before Change can be a column of test data. It specialises a Qt template and so has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Change)

// A line in the operation log exists exactly when the change it names does.
class OperationLogTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void oneLinePerChange_data();
    void oneLinePerChange();
    void refusedChangeWritesNoLine_data();
    void refusedChangeWritesNoLine();
    void missingLogThatCannotBeCreatedRefusesSave();
    void olderLogGainsChangeIds();
};

void OperationLogTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void OperationLogTest::oneLinePerChange_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("expected"); // newest first
    QTest::newRow("new pump") << Change::None << QStringList{"新泵保存"};
    QTest::newRow("overwrite") << Change::Overwrite << QStringList{"覆盖保存", "新泵保存"};
    QTest::newRow("merge") << Change::Merge << QStringList{"合并保存", "新泵保存"};
    QTest::newRow("delete") << Change::Delete << QStringList{"删除", "新泵保存"};
    QTest::newRow("registration update") << Change::Registration << QStringList{"登记更新", "新泵保存"};
}

void OperationLogTest::oneLinePerChange()
{
    QFETCH(Change, change);
    QFETCH(QStringList, expected);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY2(save(db, StoredPump::Absent), qPrintable(db.lastError()));
    const QString code = decodedDownload(samplePump).bodyCode;
    QVERIFY2(apply(db, change, code), qPrintable(db.lastError()));

    QList<OperationLog::Line> lines;
    QVERIFY2(OperationLog::read(db, code, &lines), qPrintable(db.lastError()));
    QCOMPARE(operations(lines), expected);
    for (const OperationLog::Line &line : lines) {
        QCOMPARE(line.bodyCode, code);
        QCOMPARE(line.workstation, Workstation::hostName());
        QCOMPARE(line.systemUser, Workstation::systemUser());
        QVERIFY(QDateTime::fromString(line.time, QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid());
        // A file has no users; the server names the role.
        QCOMPARE(line.databaseUser.isEmpty(), !TestStore::onServer());
    }
    QCOMPARE(lines.last().detail, QStringLiteral("使用者：王芳"));
    // Each change carries an id of its own, by which a lost commit's outcome is looked up.
    QCOMPARE(store.count(LogTables::operations, QStringLiteral("coalesce(变更号, '') <> ''")), expected.size());
    QCOMPARE(store.rows(QStringLiteral("(select distinct 变更号 from 操作日志)")).size(), expected.size());

    // Another pump's lines are not this pump's; no code reads them all.
    QVERIFY(OperationLog::read(db, QStringLiteral("00000000000"), &lines));
    QVERIFY(lines.isEmpty());
    QVERIFY(OperationLog::read(db, {}, &lines));
    QCOMPARE(lines.size(), expected.size());
}

void OperationLogTest::refusedChangeWritesNoLine_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("table");
    // Also decides whether the pump is saved beforehand: 0 leaves the store without it.
    QTest::addColumn<int>("linesBefore");
    QTest::newRow("new pump") << Change::None << "insert" << PumpTables::alarmRecords << 0;
    // The refused statement has to be one that the change really runs. If it were not, the change
    // would succeed and the test would fail at QVERIFY(!done).
    QTest::newRow("overwrite") << Change::Overwrite << "delete" << PumpTables::alarmRecords << 1;
    QTest::newRow("merge") << Change::Merge << "insert" << PumpTables::registration << 1;
    QTest::newRow("delete") << Change::Delete << "delete" << PumpTables::registration << 1;
    QTest::newRow("registration update") << Change::Registration << "update" << PumpTables::registration << 1;
}

void OperationLogTest::refusedChangeWritesNoLine()
{
    QFETCH(Change, change);
    QFETCH(QString, operation);
    QFETCH(QString, table);
    QFETCH(int, linesBefore);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = decodedDownload(samplePump).bodyCode;
    TestStore::createSchema();
    if (linesBefore > 0)
        QVERIFY2(save(db, StoredPump::Absent), qPrintable(db.lastError()));
    QVERIFY(TestStore::refuse(operation, table));
    const auto parametersBefore = store.rows(PumpTables::parameters);

    const bool done = change == Change::None ? save(db, StoredPump::Absent) : apply(db, change, code);
    QVERIFY(!done);
    QCOMPARE(store.count(LogTables::operations), linesBefore);
    QCOMPARE(store.rows(PumpTables::parameters), parametersBefore);
}

void OperationLogTest::missingLogThatCannotBeCreatedRefusesSave()
{
    SKIP_ON_TEST_SERVER();
    TestStore store;
    TestStore::readOnlyWithout(QStringLiteral("操作日志"));
    const int tablesBefore = store.tableCount();
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!save(db, StoredPump::Absent));
        QCOMPARE(db.lastError(), "数据库中没有数据表“操作日志”，且无权创建它；为使每次改动都有记录，未作任何改动");
        QVERIFY(!deletePump(db, decodedDownload(samplePump).bodyCode));
        QVERIFY2(db.lastError().contains(QStringLiteral("操作日志")), qPrintable(db.lastError()));
        // Reading goes on without the log, and says when the log itself is asked for.
        QList<OperationLog::Line> lines;
        QVERIFY(!OperationLog::read(db, {}, &lines));
        QVERIFY(db.lastError().contains(QStringLiteral("操作日志")));
    }
    QCOMPARE(store.count(PumpTables::parameters), 0);
    QCOMPARE(store.tableCount(), tablesBefore);
}


// A log made by an earlier version has no change id column: it is added on connect, and the
// lines already there stay as they were.
void OperationLogTest::olderLogGainsChangeIds()
{
    TestStore store;
    const QString older =
        TestStore::store()->backend().createLogTable(LogTables::operations).remove(QStringLiteral(", ") + LogTables::changeId + QStringLiteral(" TEXT"));
    QVERIFY(!older.contains(LogTables::changeId));
    QVERIFY(TestStore::run(PumpDatabase::fileName, older));
    QVERIFY(TestStore::run(PumpDatabase::fileName,
                           QStringLiteral("insert into 操作日志 (时间, 操作, 机身码) values ('2026-01-01 08:00:00', '删除', '00000000001')")));

    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY2(save(db, StoredPump::Absent), qPrintable(db.lastError()));
    QCOMPARE(store.count(LogTables::operations), 2);
    QCOMPARE(store.count(LogTables::operations, QStringLiteral("coalesce(变更号, '') <> ''")), 1);
    QCOMPARE(store.count(LogTables::operations, QStringLiteral("操作 = '删除' and 变更号 is null")), 1);
}

QTEST_MAIN(OperationLogTest)
#include "tst_operationlog.moc"
