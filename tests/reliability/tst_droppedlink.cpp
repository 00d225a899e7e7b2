#include "changeactions.h"
#include "cuttingproxy.h"
#include "downloadsave.h"
#include "pumpdatabase.h"
#include "pumpremoval.h"
#include "pumpstore.h"
#include "pumprows.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QtTest>

using namespace ChangeActions;

namespace {

// Cut before the server had the COMMIT, and said so either at once or after looking.
const QStringList lostTexts{QStringLiteral("与数据库服务器的连接"), QStringLiteral("断开了")};
const QString notSavedText = QStringLiteral("未保存");
const QString notCopiedText = QStringLiteral("未复制");
const QString foundText = QStringLiteral("重新连接后查明：已保存");
const QString answerOfCommit = QStringLiteral("answer:COMMIT");

// What the server holds of the sample pump after the action did its work.
bool changeDone(Action action, const TestStore &store)
{
    const QString code = sampleCode();
    const auto pumps = StoredPumps::rowsByPump({});
    switch (action) {
    case Action::Save:
    case Action::Copy: return pumps.value(code) == StoredPumps::expectedRows(samplePump());
    case Action::Delete: return !pumps.contains(code);
    case Action::RegistrationUpdate:
        return store.count(QStringLiteral("仪器登记"), QStringLiteral("机身码='%1' and 年龄='41'").arg(code)) == 1;
    }
    return false;
}

} // namespace

// The link to the server cut at chosen points of a change: the server keeps all of it or none,
// the user is told which, and the same action then succeeds.
class DroppedLinkTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cutDuringChange_data();
    void cutDuringChange();
    void unknownOutcomeClaimsNoFailure();
};

void DroppedLinkTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (!TestStore::onServer())
        QSKIP("a link to a server");
}

void DroppedLinkTest::cutDuringChange_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("rule");
    const struct {
        const char *name;
        Action action;
        QString firstBatch;
    } actions[] = {
        {"save", Action::Save, QStringLiteral("answer:insert into")},
        {"delete", Action::Delete, QStringLiteral("answer:insert into")},
        {"registration update", Action::RegistrationUpdate, QStringLiteral("answer:update")},
        {"copy", Action::Copy, QStringLiteral("answer:insert into")},
    };
    for (const auto &action : actions) {
        QTest::addRow("%s, after the first batch", action.name) << action.action << action.firstBatch;
        QTest::addRow("%s, just before the commit", action.name) << action.action << QStringLiteral("before:COMMIT");
        QTest::addRow("%s, after the commit, its answer lost", action.name) << action.action << answerOfCommit;
    }
}

void DroppedLinkTest::cutDuringChange()
{
    QFETCH(Action, action);
    QFETCH(QString, rule);
    TestStore store;
    const QString workstationFile = store.path(QStringLiteral("workstation.mdb"));
    DatabaseUrl workstation;
    workstation.path = workstationFile;
    {
        PumpDatabase local(action == Action::Copy ? std::make_shared<PumpStore>(workstation) : TestStore::store());
        local.open();
        if (action != Action::Save)
            QVERIFY2(!storeSamplePump(local, samplePump(), QStringLiteral("张三")).isEmpty(), qPrintable(local.lastError()));
    }
    CuttingProxy proxy;
    QVERIFY2(proxy.problem().isEmpty(), qPrintable(proxy.problem()));
    const std::shared_ptr<PumpStore> program = proxy.routeProgram();
    {
        PumpDatabase db(program);
        QVERIFY2(db.unusableReason().isEmpty(), qPrintable(db.unusableReason()));
    }
    const auto before = PumpRows::everythingWithLogs(store);

    QVERIFY(proxy.arm(rule));
    const Result cut = run(program, action, workstationFile);
    QVERIFY2(proxy.fired(), "the link was not cut");
    if (rule == answerOfCommit) {
        // The server has the change; its lost answer is no failure, and the user is told it was found.
        QVERIFY2(cut.ok, qPrintable(cut.text));
        if (action != Action::Copy)
            QVERIFY2(cut.text.contains(foundText), qPrintable(cut.text));
        QVERIFY(changeDone(action, store));
        return;
    }
    QVERIFY(!cut.ok);
    for (const QString &text : lostTexts)
        QVERIFY2(cut.text.contains(text), qPrintable(cut.text));
    if (rule.startsWith(QStringLiteral("before:COMMIT")))
        QVERIFY2(cut.text.contains(notSavedText) || cut.text.contains(notCopiedText), qPrintable(cut.text));
    QCOMPARE(PumpRows::everythingWithLogs(store), before);

    const Result again = run(program, action, workstationFile);
    QVERIFY2(again.ok, qPrintable(again.text));
    QVERIFY(changeDone(action, store));
}

// A role of an older grant may not write the change id: a save whose COMMIT's answer is lost then
// cannot be looked up, and the user is told that nobody knows, not that it failed.
void DroppedLinkTest::unknownOutcomeClaimsNoFailure()
{
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        QVERIFY2(db.unusableReason().isEmpty(), qPrintable(db.unusableReason()));
    }
    const QString role = QStringLiteral("pump_older_grant");
    QVERIFY(TestStore::createRole(role));
    QStringList pumpTables;
    for (const auto &table : PumpTables::all())
        pumpTables << table.name;
    for (const QString &grant :
         {QStringLiteral("grant select, insert, update, delete on %1 to %2").arg(pumpTables.join(QStringLiteral(", ")), role),
          QStringLiteral("grant select on 操作日志, 下载记录 to %1").arg(role),
          QStringLiteral("grant insert (时间, 工作站, 系统用户, 数据库用户, 操作, 机身码, 说明) on 操作日志 to %1").arg(role)})
        QVERIFY(TestStore::run({}, grant));
    CuttingProxy proxy;
    QVERIFY2(proxy.problem().isEmpty(), qPrintable(proxy.problem()));
    const std::shared_ptr<PumpStore> program = proxy.routeProgram();
    TestStore::connectAsRole(role, program);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(proxy.arm(answerOfCommit));
    PumpDatabase db(program);
    db.open();
    QVERIFY(!saveDownload(db, decodedDownload(samplePump()), QStringLiteral("张三"), StoredPump::Absent,
                          QDateTime::currentDateTime()));
    QVERIFY(proxy.fired());
    QVERIFY(db.outcomeUnknown());
    const QString told = db.failureText(QStringLiteral("保存失败"));
    QVERIFY2(told.contains(QStringLiteral("无法确定改动是否已保存")) && !told.contains(QStringLiteral("保存失败")),
             qPrintable(told));
    QVERIFY(changeDone(Action::Save, store));
}

QTEST_MAIN(DroppedLinkTest)
#include "tst_droppedlink.moc"
