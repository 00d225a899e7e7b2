#include "cuttingproxy.h"
#include "databaseurl.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "storecopy.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QtTest>

namespace {

constexpr int pumpsInFile = 3;
constexpr int recordsInFile = 4;
const QString lostText = QStringLiteral("与数据库服务器的连接断开了");
const QString notCopiedText = QStringLiteral("未复制");

// Saves the pumps of seeds 1 to pumpsInFile into a workstation's file; their body codes in seed
// order, which is the order the copy takes them in.
QStringList fillWorkstationFile(const QString &path)
{
    TestStore::forgetConnection();
    QStringList codes;
    {
        PumpDatabase db(std::make_shared<PumpStore>(DatabaseUrl{DatabaseUrl::Backend::Sqlite, path}));
        db.open();
        codes = storeSamplePumps(db, pumpsInFile, recordsInFile);
    }
    TestStore::forgetConnection();
    return codes;
}

// The copy on target (the server straight, or through the proxy).
StoreCopy::Outcome copyInto(const QString &path, const std::shared_ptr<PumpStore> &target = TestStore::store())
{
    PumpDatabase db(target);
    db.open();
    return StoreCopy::copyFile(path, db);
}

// The pumps of codes the server holds exactly as the file does; a pump not in it at all is absent.
bool copiedWhole(const QString &path, const QStringList &codes)
{
    const auto inFile = StoredPumps::rowsByPump(path);
    const auto onServer = StoredPumps::rowsByPump({});
    for (const QString &code : codes)
        if (onServer.value(code) != inFile.value(code))
            return false;
    return true;
}

bool absent(const QStringList &codes)
{
    const auto onServer = StoredPumps::rowsByPump({});
    for (const QString &code : codes)
        if (onServer.contains(code))
            return false;
    return true;
}

} // namespace

// A copy of several pumps where each pump's COMMIT goes in one message with the next pump's BEGIN,
// lock and check: whatever becomes of that message, each pump is on the server whole or not at
// all, the copy says which, and a pump is never begun on a COMMIT that did not save.
class CopyCommitsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void linkCutInTheJoinedMessage_data();
    void linkCutInTheJoinedMessage();
    void refusedCommitStopsTheNextPump();
    void storedPumpAmongOthersLeftAlone_data();
    void storedPumpAmongOthersLeftAlone();
};

void CopyCommitsTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (!TestStore::onServer())
        QSKIP("a server, where a COMMIT goes with the next change's first message");
}

void CopyCommitsTest::linkCutInTheJoinedMessage_data()
{
    // The first COMMIT on the link is the first pump's, sent with the second pump's BEGIN.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("firstSaved");
    QTest::addRow("the message lost on the way") << QStringLiteral("before:COMMIT") << false;
    QTest::addRow("its answer lost") << QStringLiteral("answer:COMMIT") << true;
}

void CopyCommitsTest::linkCutInTheJoinedMessage()
{
    QFETCH(QString, rule);
    QFETCH(bool, firstSaved);
    TestStore store;
    const QString path = store.path(QStringLiteral("workstation.mdb"));
    const QStringList codes = fillWorkstationFile(path);
    QCOMPARE(codes.size(), pumpsInFile);
    CuttingProxy proxy;
    QVERIFY2(proxy.problem().isEmpty(), qPrintable(proxy.problem()));
    const std::shared_ptr<PumpStore> program = proxy.routeProgram();
    {
        PumpDatabase db(program);
        QVERIFY2(db.unusableReason().isEmpty(), qPrintable(db.unusableReason()));
    }

    QVERIFY(proxy.arm(rule));
    const StoreCopy::Outcome cut = copyInto(path, program);
    QVERIFY2(proxy.fired(), "the link was not cut");
    QVERIFY(!cut.ok);
    QVERIFY(!cut.counted);
    // Found saved after the loss, the first pump is copied; the second was on the lost link.
    const QString stoppedAt = firstSaved ? codes.at(1) : codes.first();
    QCOMPARE(cut.copiedPumps, firstSaved ? codes.mid(0, 1) : QStringList());
    QVERIFY2(cut.error.contains(stoppedAt) && cut.error.contains(lostText), qPrintable(cut.error));
    // Not found after the loss, the first pump is told as not copied, not as a plain failure.
    if (!firstSaved)
        QVERIFY2(cut.error.contains(notCopiedText), qPrintable(cut.error));
    QVERIFY(copiedWhole(path, cut.copiedPumps));
    QVERIFY(absent(codes.mid(cut.copiedPumps.size())));

    const StoreCopy::Outcome again = copyInto(path, program);
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.pumpsAlreadyThere, cut.copiedPumps);
    QCOMPARE(again.copiedPumps, codes.mid(cut.copiedPumps.size()));
    QVERIFY(copiedWhole(path, codes));
}

// A constraint checked at COMMIT refuses the second pump: its COMMIT went with the third pump's
// BEGIN, which therefore never ran; the first pump stays copied.
void CopyCommitsTest::refusedCommitStopsTheNextPump()
{
    TestStore store;
    const QString path = store.path(QStringLiteral("workstation.mdb"));
    const QStringList codes = fillWorkstationFile(path);
    QCOMPARE(codes.size(), pumpsInFile);
    TestStore::createSchema();
    QVERIFY(TestStore::run({}, QStringLiteral("create function refuse_at_commit() returns trigger language plpgsql as "
                                              "$$ begin raise exception 'test refuses %', new.机身码; end $$")));
    QVERIFY(TestStore::run({}, QStringLiteral("create constraint trigger refuse_at_commit after insert on %1 "
                                              "deferrable initially deferred for each row when (new.机身码 = '%2') "
                                              "execute function refuse_at_commit()")
                                   .arg(PumpTables::registration, codes.at(1))));

    const StoreCopy::Outcome refused = copyInto(path);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.copiedPumps, codes.mid(0, 1));
    QVERIFY2(refused.error.contains(codes.at(1)) && refused.error.contains(QStringLiteral("test refuses")),
             qPrintable(refused.error));
    QVERIFY2(!refused.error.contains(codes.at(2)), qPrintable(refused.error));
    QVERIFY(copiedWhole(path, codes.mid(0, 1)));
    QVERIFY(absent(codes.mid(1)));

    // Nothing of the refused pump or the one after it was left open on the session.
    QVERIFY(TestStore::run({}, QStringLiteral("drop trigger refuse_at_commit on %1").arg(PumpTables::registration)));
    const StoreCopy::Outcome again = copyInto(path);
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.copiedPumps, codes.mid(1));
    QVERIFY(copiedWhole(path, codes));
}

void CopyCommitsTest::storedPumpAmongOthersLeftAlone_data()
{
    QTest::addColumn<int>("stored");
    QTest::addRow("the first") << 0;
    QTest::addRow("one in the middle") << 1;
    QTest::addRow("the last") << pumpsInFile - 1;
}

// The pump already on the server is checked in the message that commits the pump before it; its
// own change rolls back, and the pumps around it are copied whole.
void CopyCommitsTest::storedPumpAmongOthersLeftAlone()
{
    QFETCH(int, stored);
    TestStore store;
    const QString path = store.path(QStringLiteral("workstation.mdb"));
    const QStringList codes = fillWorkstationFile(path);
    QCOMPARE(codes.size(), pumpsInFile);
    QMap<QString, StoredPumps::RowCounts> before;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        // Another workstation's download of the same pump, with fewer records.
        QCOMPARE(storeSamplePump(db, stored + 1, recordsInFile - 1), codes.at(stored));
        before = StoredPumps::rowsByPump({});
    }

    const StoreCopy::Outcome outcome = copyInto(path);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QCOMPARE(outcome.pumpsAlreadyThere, QStringList{codes.at(stored)});
    QStringList others = codes;
    others.removeAt(stored);
    QCOMPARE(outcome.copiedPumps, others);
    QCOMPARE(StoredPumps::rowsByPump({}).value(codes.at(stored)), before.value(codes.at(stored)));
    QVERIFY(copiedWhole(path, others));
}

QTEST_MAIN(CopyCommitsTest)
#include "tst_copycommits.moc"
